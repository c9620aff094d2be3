#pragma once

#include <QString>

namespace notivar::spell {

enum class Sound { Vowel, Consonant, Unknown };

// The sound a word begins with, as far as "a" or "an" before it depends on
// it: "hour" and "update" begin with a vowel sound, "university", "one-time"
// and "euro" with a consonant sound. Unknown where both articles are in use
// ("herb", "historic") or the spelling does not tell ("unidirectional"
// against "unidentified", single letters, words with digits).
Sound initialSound(const QString& word);

} // namespace notivar::spell
