#pragma once

#include <QString>

namespace notivar::spell {

enum class Flag {
    Spelling,       // a word the dictionary does not know
    RepeatedWord,   // "the the"
    LowerCaseStart, // a sentence that begins with a small letter
    Article,        // "a" before a vowel sound, "an" before a consonant sound
    DoubledSpace,   // two blanks between words
    Agreement,      // a pronoun and a form of "be" or "have" that does not agree: "it are"
};

// A passage of a text that the check stops at.
struct FlaggedPassage {
    int start = 0;
    int length = 0;
    Flag flag = Flag::Spelling;
    QString text;       // the passage as found; a change elsewhere must not alter it
    QString suggestion; // grammar flags: the replacement

    bool isGrammar() const { return flag != Flag::Spelling; }
    int end() const { return start + length; }
};

} // namespace notivar::spell
