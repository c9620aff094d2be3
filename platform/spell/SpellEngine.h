#pragma once

#include "platform/core/WordVersion.h"
#include "platform/spell/PersonalWordList.h"

#include <future>
#include <memory>

namespace notivar::spell {

class HunspellChecker;
class SuggestionWorker;

// One dictionary for the checks of a process: the checker of the GUI thread
// and the suggester over one Hunspell handle. The dictionary is loaded on
// the suggester's thread, so making an engine costs its caller nothing; the
// checker waits for the load.
class SpellEngine {
public:
    SpellEngine(const DictionaryInfo& dictionary, const PersonalWordList& personal);
    ~SpellEngine();
    SpellEngine(const SpellEngine&) = delete;
    SpellEngine& operator=(const SpellEngine&) = delete;

    // Waits for the load. The suggester's answers come from the same handle.
    const std::shared_ptr<HunspellChecker>& checker() const;
    const std::shared_ptr<SuggestionWorker>& suggester() const { return m_suggester; }

    // The engine of `dictionary` with `personal`, made on the first call and
    // kept, thread and handle alive, until the application ends: later checks
    // load nothing. GUI thread only.
    static std::shared_ptr<SpellEngine> kept(const DictionaryInfo& dictionary,
                                             const PersonalWordList& personal);

private:
    std::shared_future<std::shared_ptr<HunspellChecker>> m_checker;
    std::shared_ptr<SuggestionWorker> m_suggester;
};

} // namespace notivar::spell
