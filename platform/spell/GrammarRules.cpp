#include "GrammarRules.h"

#include "platform/spell/ArticleSound.h"

#include <QSet>

#include <optional>

#include <algorithm>

namespace notivar::spell {

namespace {

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool onlyBlanks(const QString& text, int from, int to) {
    for (int i = from; i < to; ++i)
        if (text[i] != QLatin1Char(' ') && text[i] != QLatin1Char('\t'))
            return false;
    return true;
}

bool hasLineBreak(const QString& text, int from, int to) {
    for (int i = from; i < to; ++i)
        if (isLineBreak(text[i]))
            return true;
    return false;
}

QString wordOf(const QString& text, const WordToken& t) {
    return text.mid(t.start, t.length);
}

bool standalone(const WordToken& t) {
    return t.start == t.chunkStart && t.end() == t.chunkEnd;
}

// Doubled on purpose: "he had had enough", "she said that that was all".
const QSet<QString>& legitimateRepeats() {
    static const QSet<QString> words{QStringLiteral("had"), QStringLiteral("that")};
    return words;
}

// After these a word that follows a full stop need not start a sentence.
const QSet<QString>& abbreviations() {
    static const QSet<QString> words{
        QStringLiteral("e.g"), QStringLiteral("i.e"),  QStringLiteral("etc"),
        QStringLiteral("vs"),  QStringLiteral("cf"),   QStringLiteral("approx"),
        QStringLiteral("no"),  QStringLiteral("fig"),  QStringLiteral("resp"),
        QStringLiteral("viz"), QStringLiteral("al"),   QStringLiteral("ca"),
        QStringLiteral("mr"),  QStringLiteral("mrs"),  QStringLiteral("dr"),
        QStringLiteral("st"),  QStringLiteral("incl"), QStringLiteral("esp")};
    return words;
}

// Words that show an "a" before them is a name or a letter ("options a and
// b"), not the article.
const QSet<QString>& notAfterArticle() {
    static const QSet<QString> words{
        QStringLiteral("a"),     QStringLiteral("an"),     QStringLiteral("and"),
        QStringLiteral("or"),    QStringLiteral("nor"),    QStringLiteral("is"),
        QStringLiteral("are"),   QStringLiteral("am"),     QStringLiteral("was"),
        QStringLiteral("were"),  QStringLiteral("as"),     QStringLiteral("at"),
        QStringLiteral("if"),    QStringLiteral("in"),     QStringLiteral("into"),
        QStringLiteral("it"),    QStringLiteral("its"),    QStringLiteral("of"),
        QStringLiteral("on"),    QStringLiteral("onto"),   QStringLiteral("our"),
        QStringLiteral("us"),    QStringLiteral("upon"),   QStringLiteral("unless"),
        QStringLiteral("until"), QStringLiteral("i"),      QStringLiteral("to"),
        QStringLiteral("the"),   QStringLiteral("be"),     QStringLiteral("by"),
        QStringLiteral("for"),   QStringLiteral("from"),   QStringLiteral("with"),
        QStringLiteral("but"),   QStringLiteral("not"),    QStringLiteral("so"),
        QStringLiteral("than"),  QStringLiteral("then"),   QStringLiteral("that"),
        QStringLiteral("this"),  QStringLiteral("which"),  QStringLiteral("who"),
        QStringLiteral("will"),  QStringLiteral("can"),    QStringLiteral("may"),
        QStringLiteral("must"),  QStringLiteral("should"), QStringLiteral("would")};
    return words;
}

QString capitalised(const QString& word) {
    return word.left(1).toUpper() + word.mid(1);
}

void repeatedWords(const QString& text, const QList<WordToken>& tokens,
                   QList<FlaggedPassage>& out) {
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        const WordToken& a = tokens[i];
        const WordToken& b = tokens[i + 1];
        if (!a.checkable || !b.checkable || a.end() != a.chunkEnd || b.start != b.chunkStart ||
            !onlyBlanks(text, a.chunkEnd, b.chunkStart))
            continue;
        const QString first = wordOf(text, a);
        if (first.compare(wordOf(text, b), Qt::CaseInsensitive) != 0 ||
            legitimateRepeats().contains(first.toLower()))
            continue;
        out << FlaggedPassage{a.start, b.end() - a.start, Flag::RepeatedWord,
                              text.mid(a.start, b.end() - a.start), first};
    }
}

// A paragraph written as prose: it ends with a full stop, question or
// exclamation mark, and its first sentence has at least three words and no
// command, option, path or code in it. Lines of commands are not sentences.
bool paragraphIsProse(const QString& text, const QList<WordToken>& tokens, qsizetype first) {
    int lineEnd = tokens[first].chunkStart;
    while (lineEnd < text.size() && !isLineBreak(text[lineEnd]))
        ++lineEnd;
    int last = lineEnd;
    while (last > 0 && text[last - 1].isSpace())
        --last;
    if (last == 0 || !QStringView(u".!?").contains(text[last - 1]))
        return false;

    int words = 0;
    for (qsizetype i = first; i < tokens.size() && tokens[i].chunkStart < lineEnd; ++i) {
        if (!tokens[i].checkable)
            return false;
        ++words;
        const QChar after = tokens[i].end() < tokens[i].chunkEnd ? text[tokens[i].end()] : QChar();
        if (QStringView(u".!?").contains(after))
            break;
    }
    return words >= 3;
}

// Whether the word before ends a sentence: a full stop, question or
// exclamation mark (closing quotes may follow), not an ellipsis, not after an
// abbreviation, a list marker ("1.", "a.") or a name with dots.
bool endsSentence(const QString& text, const WordToken& before) {
    const QString trail = text.mid(before.end(), before.chunkEnd - before.end());
    if (trail.isEmpty() || !QStringView(u".!?").contains(trail[0]) ||
        trail.contains(QLatin1String("..")))
        return false;
    for (qsizetype i = 1; i < trail.size(); ++i)
        if (!QStringView(u"\"')]\u201D\u2019").contains(trail[i]))
            return false;
    const QString word = wordOf(text, before).toLower();
    if (trail[0] == QLatin1Char('.')) {
        if (abbreviations().contains(word) || word.size() == 1 || word.contains(QLatin1Char('.')))
            return false;
        if (std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); }))
            return false;
    }
    return true;
}

void lowerCaseStarts(const QString& text, const QList<WordToken>& tokens, const KnownWord& known,
                     QList<FlaggedPassage>& out) {
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const WordToken& t = tokens[i];
        if (!t.checkable || !text[t.start].isLower())
            continue;
        bool start = false;
        if (i == 0 || hasLineBreak(text, tokens[i - 1].chunkEnd, t.chunkStart)) {
            const bool atLineStart = t.chunkStart == 0 || isLineBreak(text[t.chunkStart - 1]);
            start = atLineStart && paragraphIsProse(text, tokens, i);
        } else {
            start = endsSentence(text, tokens[i - 1]);
        }
        const QString word = wordOf(text, t);
        if (start && known(word))
            out << FlaggedPassage{t.start, t.length, Flag::LowerCaseStart, word, capitalised(word)};
    }
}

void articles(const QString& text, const QList<WordToken>& tokens, const KnownWord& known,
              QList<FlaggedPassage>& out) {
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        const WordToken& a = tokens[i];
        const QString article = wordOf(text, a);
        const QString lower = article.toLower();
        if ((lower != QLatin1String("a") && lower != QLatin1String("an")) ||
            article == QLatin1String("AN") || !standalone(a))
            continue;
        const WordToken& b = tokens[i + 1];
        if (!b.checkable || b.start != b.chunkStart || !onlyBlanks(text, a.chunkEnd, b.chunkStart))
            continue;
        const QString next = wordOf(text, b);
        if (notAfterArticle().contains(next.toLower()) || !known(next))
            continue;
        const Sound sound = initialSound(next);
        QString replacement;
        if (lower == QLatin1String("a") && sound == Sound::Vowel)
            replacement = article + QLatin1Char('n');
        else if (lower == QLatin1String("an") && sound == Sound::Consonant)
            replacement = article.left(1);
        else
            continue;
        const QString gap = text.mid(a.end(), b.start - a.end());
        out << FlaggedPassage{a.start, b.end() - a.start, Flag::Article,
                              text.mid(a.start, b.end() - a.start), replacement + gap + next};
    }
}

// The subject pronouns and the forms of "be" and "have" that agree with them.
enum class Person { First, Plural, Third }; // I; you, we, they; he, she, it

bool is(QStringView word, QStringView lower) {
    return word.compare(lower, Qt::CaseInsensitive) == 0;
}

std::optional<Person> personOf(QStringView word) {
    if (is(word, u"i"))
        return Person::First;
    if (is(word, u"you") || is(word, u"we") || is(word, u"they"))
        return Person::Plural;
    if (is(word, u"he") || is(word, u"she") || is(word, u"it"))
        return Person::Third;
    return std::nullopt;
}

// The form of the verb that agrees with `person`, or empty when `verb` is
// not a form this rule knows or already agrees. "Were" after I, he, she or
// it is left alone: "if it were" is right.
QString agreeingForm(Person person, QStringView verb) {
    const bool present = is(verb, u"am") || is(verb, u"is") || is(verb, u"are");
    const bool past = is(verb, u"was") || is(verb, u"were");
    const bool have = is(verb, u"has") || is(verb, u"have");
    QString right;
    if (present)
        right = person == Person::First    ? QStringLiteral("am")
                : person == Person::Plural ? QStringLiteral("are")
                                           : QStringLiteral("is");
    else if (past)
        right = person == Person::Plural ? QStringLiteral("were") : QStringLiteral("was");
    else if (have)
        right = person == Person::Third ? QStringLiteral("has") : QStringLiteral("have");
    if (right.isEmpty() || is(verb, right) || (person != Person::Plural && is(verb, u"were")))
        return {};
    return right;
}

// Before the pronoun these make it the object of a question or of a bare
// infinitive, where the verb's plain form is right: "does it have",
// "should he have", "let it be", "help them have".
const QSet<QString>& beforeObjectPronoun() {
    static const QSet<QString> words{
        QStringLiteral("do"),     QStringLiteral("does"),   QStringLiteral("did"),
        QStringLiteral("will"),   QStringLiteral("would"),  QStringLiteral("shall"),
        QStringLiteral("should"), QStringLiteral("can"),    QStringLiteral("could"),
        QStringLiteral("may"),    QStringLiteral("might"),  QStringLiteral("must"),
        QStringLiteral("let"),    QStringLiteral("lets"),   QStringLiteral("make"),
        QStringLiteral("makes"),  QStringLiteral("made"),   QStringLiteral("help"),
        QStringLiteral("helps"),  QStringLiteral("helped"), QStringLiteral("see"),
        QStringLiteral("saw"),    QStringLiteral("watch"),  QStringLiteral("hear"),
        QStringLiteral("heard"),  QStringLiteral("had"),    QStringLiteral("has"),
        QStringLiteral("have"),   QStringLiteral("to")};
    return words;
}

bool questionOrInfinitiveBefore(const QString& text, const QList<WordToken>& tokens, qsizetype i) {
    if (i == 0)
        return false;
    const WordToken& before = tokens[i - 1];
    if (before.end() != before.chunkEnd || !onlyBlanks(text, before.chunkEnd, tokens[i].chunkStart))
        return false; // punctuation between: another clause
    QString word = wordOf(text, before).toLower();
    word.replace(QChar(0x2019), QLatin1Char('\''));
    return beforeObjectPronoun().contains(word) || word.endsWith(QLatin1String("n't"));
}

void agreement(const QString& text, const QList<WordToken>& tokens, QList<FlaggedPassage>& out) {
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        const WordToken& a = tokens[i];
        const WordToken& b = tokens[i + 1];
        // Pronouns have at most four letters, the verbs at most four: most
        // words are passed over before any text is copied.
        if (a.length > 4 || b.length > 4 || b.length < 2 || !standalone(a) || !b.checkable ||
            b.start != b.chunkStart || !onlyBlanks(text, a.chunkEnd, b.chunkStart))
            continue;
        const QStringView pronoun = QStringView(text).mid(a.start, a.length);
        const std::optional<Person> person = personOf(pronoun);
        if (!person)
            continue;
        // "IT" is information technology; "I" after a capitalised word is a
        // numeral ("Part I is short").
        if (pronoun.size() > 1 && pronoun.toString() == pronoun.toString().toUpper())
            continue;
        if (*person == Person::First && i > 0 && text[tokens[i - 1].start].isUpper() &&
            !endsSentence(text, tokens[i - 1]))
            continue;
        const QStringView verb = QStringView(text).mid(b.start, b.length);
        QString right = agreeingForm(*person, verb);
        if (right.isEmpty() || questionOrInfinitiveBefore(text, tokens, i))
            continue;
        if (verb.size() > 1 && verb.toString() == verb.toString().toUpper())
            right = right.toUpper();
        else if (verb[0].isUpper())
            right = capitalised(right);
        const QString gap = text.mid(a.end(), b.start - a.end());
        out << FlaggedPassage{a.start, b.end() - a.start, Flag::Agreement,
                              text.mid(a.start, b.end() - a.start),
                              pronoun.toString() + gap + right};
    }
}

struct Line {
    int start;
    int end;
};

QList<Line> linesOf(const QString& text) {
    QList<Line> lines;
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isLineBreak(text[i])) {
            lines << Line{start, i};
            if (i + 1 < text.size() && text[i] == QLatin1Char('\r') &&
                text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    return lines;
}

// Whether a word in `line` starts at `column` after two or more blanks: the
// column lines up with the one being looked at.
bool alignedAt(const QString& text, const Line& line, int column) {
    const int pos = line.start + column;
    return column >= 2 && pos < line.end && text[pos] != QLatin1Char(' ') &&
           text[pos - 1] == QLatin1Char(' ') && text[pos - 2] == QLatin1Char(' ');
}

void doubledSpaces(const QString& text, QList<FlaggedPassage>& out) {
    const QList<Line> lines = linesOf(text);
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const QStringView content = QStringView(text).sliced(line.start, line.end - line.start);
        // Tabs and wider gaps mean a table or aligned columns.
        if (content.contains(QLatin1Char('\t')) || content.trimmed().contains(u"   "))
            continue;
        for (int p = line.start + 1; p + 2 < line.end; ++p) {
            if (text[p] != QLatin1Char(' ') || text[p + 1] != QLatin1Char(' ') ||
                text[p - 1] == QLatin1Char(' ') || text[p + 2] == QLatin1Char(' '))
                continue;
            const int column = p + 2 - line.start;
            if ((l > 0 && alignedAt(text, lines[l - 1], column)) ||
                (l + 1 < lines.size() && alignedAt(text, lines[l + 1], column)))
                continue;
            out << FlaggedPassage{p, 2, Flag::DoubledSpace, QStringLiteral("  "),
                                  QStringLiteral(" ")};
            ++p;
        }
    }
}

} // namespace

QList<FlaggedPassage> findGrammarFlags(const QString& text, const QList<WordToken>& tokens,
                                       const KnownWord& known) {
    QList<FlaggedPassage> out;
    repeatedWords(text, tokens, out);
    lowerCaseStarts(text, tokens, known, out);
    articles(text, tokens, known, out);
    agreement(text, tokens, out);
    doubledSpaces(text, out);
    std::stable_sort(out.begin(), out.end(), [](const FlaggedPassage& a, const FlaggedPassage& b) {
        return a.start < b.start;
    });
    return out;
}

} // namespace notivar::spell
