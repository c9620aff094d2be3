/*
 * Holds the key handling that engines share, and a default journal scan built on their virtual
 * readOrdered(). Text components go through the engine's own folding, so a tuple made from a
 * record has the form that engine orders by. boundTuple() gives the two ends of a key and
 * keyTupleOf() the place of one record, which readJournal() uses to resume between pages.
 * createEngine() prefers a factory that was set over the backend.
 */
#include "store/core/Engine.h"

#include "store/core/Backend.h"
#include "store/core/FieldText.h"

#include <limits>

namespace notivar::store {

QVariant Engine::fold(const QString& text) const {
    return foldKey(collator(), text);
}

QVariant Engine::foldPrefix(const QString& prefix) const {
    // Qualified because the member of the same name hides the namespace's two-argument function.
    return store::foldPrefix(collator(), prefix);
}

QByteArray foldedBytes(const QVariant& folded) {
    return folded.typeId() == QMetaType::QByteArray ? folded.toByteArray()
                                                    : folded.toString().toUtf8();
}

// Reads the journal in pages of 256 and filters here, each page resuming after the last row read.
// With 600 rows the reads give 256, 256 and 88, and the short page ends the loop.
EngineStatus Engine::readJournal(quint32 entry, JournalKind kind, RecordBuffer& scratch,
                                 const RecordVisitor& visit) {
    constexpr int kPage = 256;
    KeyTuple from;
    Seek seek = Seek::First;
    for (;;) {
        int read = 0;
        bool stopped = false;
        const EngineStatus st =
            readOrdered(Key::UpDateRecordNumber, seek, from, kPage, scratch,
                        [&](const RecordBuffer& r, Position position, qint64 version) {
                            // Rows the filter rejects count too; otherwise a full page with few
                            // matches would look short and end the scan early.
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

void boundTuple(Key key, bool highest, KeyTuple& tuple) {
    const KeyDef& def = keyDef(key);
    const qint64 lowInt = std::numeric_limits<qint64>::min();
    const qint64 highInt = std::numeric_limits<qint64>::max();
    // A blank component is '' and sorts below every sort key (a blob). No
    // sort key of a field reaches 256 bytes of 0xff: only U+FFFF weighs
    // 0xff 0xff, and a field of 100 bytes holds at most 33 of them.
    const QVariant lowText = QString(QLatin1String(""));
    const QVariant highText = QByteArray(256, '\xff');
    tuple = {};
    if (def.primary) {
        tuple.parts[0] = highest ? highInt : lowInt;
        tuple.count = 1;
        return;
    }
    for (int i = 0; i < def.componentCount; ++i) {
        // Components are field numbers counted from 1, hence the - 1.
        const bool text =
            tableInfo(def.table).fields[def.components[i] - 1].type == FieldType::String;
        tuple.parts[i] =
            text ? (highest ? highText : lowText) : QVariant(highest ? highInt : lowInt);
    }
    // The position takes the same extreme, so the bound covers ties as well; a key of two
    // components gives count 3.
    tuple.parts[def.componentCount] = highest ? highInt : lowInt;
    tuple.count = def.componentCount + 1;
}

KeyTuple keyTupleOf(Key key, const RecordBuffer& record, Position position, const Engine& engine) {
    const KeyDef& def = keyDef(key);
    KeyTuple t;
    if (def.primary) {
        // At position 0 the record's first field supplies the number instead.
        t.parts[0] = position ? position : record.fieldValue(1).toLongLong();
        t.count = 1;
        return t;
    }
    const auto fields = record.info().fields;
    for (int i = 0; i < def.componentCount; ++i) {
        const FieldDescriptor& f = fields[def.components[i] - 1];
        const QVariant v = record.fieldValue(f.number);
        t.parts[i] =
            f.type == FieldType::String ? engine.fold(v.toString()) : QVariant(v.toLongLong());
    }
    t.parts[def.componentCount] = position;
    t.count = def.componentCount + 1;
    return t;
}

} // namespace notivar::store
