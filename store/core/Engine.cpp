#include "store/core/Engine.h"

#include "store/core/Backend.h"
#include "store/core/FieldText.h"

namespace notivar::store {

QVariant Engine::fold(const QString& text) const {
    return foldKey(collator(), text);
}

QVariant Engine::foldPrefix(const QString& prefix) const {
    return store::foldPrefix(collator(), prefix);
}

QByteArray foldedBytes(const QVariant& folded) {
    return folded.typeId() == QMetaType::QByteArray ? folded.toByteArray()
                                                    : folded.toString().toUtf8();
}

EngineStatus Engine::readJournal(quint32 entry, JournalKind kind, RecordBuffer& scratch,
                                 const RecordVisitor& visit) {
    constexpr int kPage = 256;
    KeyTuple from;
    Seek seek = Seek::First;
    for (;;) {
        int read = 0;
        bool stopped = false;
        const EngineStatus st = readOrdered(
            Key::UpDateRecordNumber, seek, from, kPage, scratch,
            [&](const RecordBuffer& r, Position position, qint64 version) {
                ++read;
                from = keyTupleOf(Key::UpDateRecordNumber, r, position, *this);
                if ((entry == 0 || r.stamp().entry == entry) &&
                    (kind == JournalKind::Unknown || r.stamp().kind == kind) &&
                    !visit(r, position, version)) {
                    stopped = true;
                    return false;
                }
                return true;
            });
        if (!st.ok() || stopped || read < kPage)
            return st;
        seek = Seek::After;
    }
}

namespace {
EngineFactory g_factory;
} // namespace

void setEngineFactory(EngineFactory factory) {
    g_factory = std::move(factory);
}

std::unique_ptr<Engine> createEngine(FileId file) {
    if (g_factory)
        return g_factory(file);
    return backend().createEngine(file);
}

} // namespace notivar::store
