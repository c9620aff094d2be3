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
