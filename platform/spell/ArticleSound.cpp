/*
 * Judges from spelling alone whether a word begins with a vowel or consonant sound. initialSound
 * goes by the first letter and its exceptions, leaving "u" to soundOfU. Unknown keeps the article
 * rule in GrammarRules.cpp from flagging anything.
 */
#include "ArticleSound.h"

#include <initializer_list>

namespace notivar::spell {

namespace {

// Case matters here, so callers pass lower-case words.
bool startsWithAny(const QString& w, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (w.startsWith(QLatin1String(p)))
            return true;
    return false;
}

bool isVowelLetter(QChar c) {
    return QStringView(u"aeiou").contains(c);
}

Sound soundOfU(const QString& w) {
    if (w.startsWith(QLatin1String("u-")))
        return Sound::Consonant; // U-turn, U-boat
    // "you"-sounding beginnings.
    if (startsWithAny(w, {"unim", "unin", "unid"}))
        return Sound::Unknown; // unimportant against unimodal, unidentified against unidirectional
    // This must follow the test above, or "uni" would claim "unimportant" too.
    if (startsWithAny(w, {"uni", "unan", "unar", "use", "usu", "usa", "usur", "uti", "uto", "ute",
                          "ura", "ure", "uri", "uro", "ubi", "uku", "uvu", "ufo"}))
        return Sound::Consonant;
    if (w.size() >= 3 && !isVowelLetter(w[1]) && !isVowelLetter(w[2]))
        return Sound::Vowel; // under, update, umbrella, usher, ultimate
    if (w.startsWith(QLatin1String("un")) && w.size() >= 3 && isVowelLetter(w[2]))
        return Sound::Vowel; // unable, uneven, unusual, unopened
    // "Uganda" ends here: "g" is followed by a vowel, and no prefix fits.
    return Sound::Unknown;
}

} // namespace

Sound initialSound(const QString& word) {
    const QString w = word.toLower();
    // The length test also makes reading w[1] below valid.
    if (w.size() < 2 || !w[0].isLetter())
        return Sound::Unknown;
    for (const QChar c : w)
        if (c.isDigit())
            return Sound::Unknown;

    switch (w[0].unicode()) {
    case 'a':
    case 'i':
        return Sound::Vowel;
    case 'e':
        return startsWithAny(w, {"eu", "ewe"}) ? Sound::Consonant : Sound::Vowel;
    case 'o':
        // "one" must match whole, so that "onerous" keeps its vowel sound.
        if (w == QLatin1String("one") || w == QLatin1String("ones") ||
            startsWithAny(w, {"one-", "once", "oneself", "onetime", "oneness", "ouija"}))
            return Sound::Consonant;
        return Sound::Vowel;
    case 'u':
        return soundOfU(w);
    case 'h':
        if (startsWithAny(w, {"hour", "honest", "honor", "honour", "heir"}))
            return Sound::Vowel;
        if (startsWithAny(w, {"herb", "histor", "homage"}))
            return Sound::Unknown;
        return Sound::Consonant;
    case 'x':
        // "xylophone" counts as a consonant; "x-ray" is left open.
        return w[1] == QLatin1Char('-') ? Sound::Unknown : Sound::Consonant; // x-ray
    default:
        // A first letter outside ASCII, as in "école", is not judged.
        return w[0].unicode() < 128 ? Sound::Consonant : Sound::Unknown;
    }
}

} // namespace notivar::spell
