#include "PassageFinder.h"

#include "platform/spell/GrammarRules.h"
#include "platform/spell/HunspellChecker.h"
#include "platform/spell/TextScanner.h"

#include <algorithm>

namespace notivar::spell {

QList<FlaggedPassage> findFlaggedPassages(const QString& text, HunspellChecker& checker) {
    const QList<WordToken> tokens = scanWords(text);
    QList<FlaggedPassage> passages;
    for (const WordToken& t : tokens) {
        if (!t.checkable)
            continue;
        const QString word = text.mid(t.start, t.length);
        if (!checker.isCorrect(word))
            passages << FlaggedPassage{t.start, t.length, Flag::Spelling, word, {}};
    }
    // The grammar rules know English only; in another language they would
    // flag sound sentences ("an dem Bahnhof").
    if (isEnglish(checker.language())) {
        passages << findGrammarFlags(text, tokens,
                                     [&checker](const QString& w) { return checker.isCorrect(w); });
    }
    std::stable_sort(
        passages.begin(), passages.end(),
        [](const FlaggedPassage& a, const FlaggedPassage& b) { return a.start < b.start; });
    return passages;
}

} // namespace notivar::spell
