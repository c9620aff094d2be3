/*
 * Loads a dictionary on the suggester's thread and hands the finished checker back through a
 * shared future, so the constructor returns at once and checker() blocks until the load is done. A
 * process-wide table keeps one engine for each combination of dictionary files and personal list,
 * until a Qt post routine empties it.
 */
#include "SpellEngine.h"

#include "platform/spell/HunspellChecker.h"
#include "platform/spell/SuggestionWorker.h"

#include <QCoreApplication>
#include <QHash>

namespace notivar::spell {

SpellEngine::SpellEngine(const DictionaryInfo& dictionary, const PersonalWordList& personal) {
    // Held by a shared pointer because the maker is a std::function, which must be copyable, and a
    // promise can only be moved.
    auto loaded = std::make_shared<std::promise<std::shared_ptr<HunspellChecker>>>();
    m_checker = loaded->get_future().share();
    m_suggester = std::make_shared<SuggestionWorker>([loaded, dictionary, personal] {
        auto checker = std::make_shared<HunspellChecker>(dictionary, personal);
        std::unique_ptr<SuggestionWorker::Engine> engine =
            SuggestionWorker::engineSharing(*checker);
        loaded->set_value(std::move(checker));
        return engine;
    });
}

// The suggester goes first: its thread may still be loading.
SpellEngine::~SpellEngine() {
    m_suggester.reset();
}

const std::shared_ptr<HunspellChecker>& SpellEngine::checker() const {
    return m_checker.get();
}

namespace {

using Kept = QHash<QString, std::shared_ptr<SpellEngine>>;

Kept& keptEngines() {
    static Kept engines;
    return engines;
}

// Before the application object goes: a suggester announces through it.
void dropKeptEngines() {
    keptEngines().clear();
}

} // namespace

std::shared_ptr<SpellEngine> SpellEngine::kept(const DictionaryInfo& dictionary,
                                               const PersonalWordList& personal) {
    Kept& engines = keptEngines();
    if (engines.isEmpty())
        qAddPostRoutine(dropKeptEngines);
    // The null character keeps neighbouring paths apart: "a" with "bc" and "ab" with "c" would
    // otherwise give the same key.
    const QString key =
        QStringList{dictionary.affPath, dictionary.dicPath, personal.path()}.join(QChar(0));
    std::shared_ptr<SpellEngine>& engine = engines[key];
    if (!engine)
        engine = std::make_shared<SpellEngine>(dictionary, personal);
    return engine;
}

} // namespace notivar::spell
