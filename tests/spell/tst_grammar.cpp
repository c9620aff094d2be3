/*
 * Runs sample texts and words through the passage finder, the slip classifier, the suggestion
 * ranking and the article sound rule, and compares the answers with tables. Slots ending in _data
 * fill the rows for the slot of the same name without that ending, which Qt Test then runs once a
 * row. One checker, loaded in initTestCase, serves the passage and ranking tests; the slip and
 * sound tests need no dictionary. Flagged passages are turned into short strings first, so that a
 * row can state kind, passage and suggestion in one readable list.
 */
#include "platform/spell/ArticleSound.h"
#include "platform/spell/HunspellChecker.h"
#include "platform/spell/PassageFinder.h"
#include "platform/spell/SuggestionRank.h"

#include <QTemporaryDir>
#include <QTest>

using namespace notivar;
using namespace notivar::spell;

namespace {

// These names are the prefixes of the expected strings in passages_data, so renaming one means
// changing its rows too. The switch has no default, which lets a compiler that warns about
// unhandled enumerators point out a newly added flag.
QString flagName(Flag flag) {
    switch (flag) {
    case Flag::Spelling:
        return QStringLiteral("spelling");
    case Flag::RepeatedWord:
        return QStringLiteral("repeated");
    case Flag::LowerCaseStart:
        return QStringLiteral("capital");
    case Flag::Article:
        return QStringLiteral("article");
    case Flag::DoubledSpace:
        return QStringLiteral("space");
    case Flag::Agreement:
        return QStringLiteral("agreement");
    }
    // Reached by a value outside the cases above; the null name leaves the label starting with a
    // colon, which matches no row.
    return {};
}

// "kind:passage>suggestion" for grammar, "spelling:word" for spelling.
QStringList describe(const QString& text, const QList<FlaggedPassage>& passages) {
    QStringList out;
    for (const FlaggedPassage& p : passages) {
        // Checks the offsets as well as the words: in "Put the the file here." the passage must
        // start at 4 and be 7 long to read "the the". A wrong offset adds an entry of its own, so
        // the list can no longer equal the expected one.
        if (text.mid(p.start, p.length) != p.text)
            out << QStringLiteral("misplaced:%1").arg(p.text);
        // For "Take a apple." this gives "article:a apple>an apple". A spelling passage is listed
        // without a suggestion, since what is offered for it depends on the installed dictionary.
        out << (p.isGrammar()
                    ? QStringLiteral("%1:%2>%3").arg(flagName(p.flag), p.text, p.suggestion)
                    : QStringLiteral("spelling:%1").arg(p.text));
    }
    return out;
}

} // namespace

class TestGrammar : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    // Stays null when no dictionary is found. The skip in initTestCase then skips the whole class,
    // so the tests can use the pointer without checking it.
    std::unique_ptr<HunspellChecker> m_checker;

private slots:
    void initTestCase() {
        // Has to come before the checker is created: personal word lists are kept below this
        // directory, and a word on the user's own list could hide a mistake that a row expects.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_checker = HunspellChecker::create();
        if (!m_checker)
            QSKIP("no Hunspell dictionary installed");
    }

    void passages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // An empty list demands complete silence, so a row with it also fails on a spelling flag;
        // its ordinary words must be in the dictionary.
        const QStringList none;

        // Mistakes each rule is there for.
        QTest::newRow("repeated word")
            << "Put the the file here." << QStringList{"repeated:the the>the"};
        // The comparison ignores case, and the first of the two words is the one kept, capital
        // included.
        QTest::newRow("repeated, case differs")
            << "The the end." << QStringList{"repeated:The the>The"};
        QTest::newRow("lower case after a stop")
            << "It works. then it stops." << QStringList{"capital:then>Then"};
        QTest::newRow("lower case after a question")
            << "Is it on? check the cable." << QStringList{"capital:check>Check"};
        QTest::newRow("prose paragraph in lower case")
            << "make sure the service is running." << QStringList{"capital:make>Make"};
        // A lone CR ends a paragraph here, as in the text of a word processor, and the next
        // paragraph is judged as a new start.
        QTest::newRow("second paragraph in lower case")
            << "First line.\rsecond line is prose too." << QStringList{"capital:second>Second"};
        QTest::newRow("a before a vowel")
            << "Take a apple." << QStringList{"article:a apple>an apple"};
        QTest::newRow("A before a vowel")
            << "A orange is here." << QStringList{"article:A orange>An orange"};
        QTest::newRow("a before silent h")
            << "It took a hour." << QStringList{"article:a hour>an hour"};
        QTest::newRow("an before a consonant")
            << "It is an book." << QStringList{"article:an book>a book"};
        QTest::newRow("an before you-sound")
            << "It is an university." << QStringList{"article:an university>a university"};
        QTest::newRow("an before one-")
            << "Pay an one-time fee." << QStringList{"article:an one-time>a one-time"};
        QTest::newRow("an before eu")
            << "It cost an euro." << QStringList{"article:an euro>a euro"};
        QTest::newRow("a before un-")
            << "It is a unusual case." << QStringList{"article:a unusual>an unusual"};
        QTest::newRow("It are") << "It are broken." << QStringList{"agreement:It are>It is"};
        QTest::newRow("They is") << "They is here." << QStringList{"agreement:They is>They are"};
        QTest::newRow("He have") << "He have a key." << QStringList{"agreement:He have>He has"};
        QTest::newRow("I has") << "I has a disk." << QStringList{"agreement:I has>I have"};
        QTest::newRow("we was, mid-sentence")
            << "Then we was done." << QStringList{"agreement:we was>we were"};
        // The comma comes before the pronoun, so "you is" is still a pair. The later row "another
        // clause after a comma" has the comma between pronoun and verb, and must stay quiet.
        QTest::newRow("you is, after a comma")
            << "If so, you is right." << QStringList{"agreement:you is>you are"};
        QTest::newRow("she am") << "Now she am ready." << QStringList{"agreement:she am>she is"};
        // The label reads oddly because the passage is the two blanks themselves and the
        // suggestion is one blank.
        QTest::newRow("doubled space") << "Two  blanks here." << QStringList{"space:  > "};
        QTest::newRow("spelling") << "This is speling." << QStringList{"spelling:speling"};
        // Flags come in the order of the text, not grouped by rule: they start at 0, 7, 15 and 17.
        // The doubled blank after the stop must not keep "the" from being seen as a sentence
        // start.
        QTest::newRow("two rules in one text")
            << "Ths is a apple.  the end."
            << QStringList{"spelling:Ths", "article:a apple>an apple", "space:  > ",
                           "capital:the>The"};

        // Ordinary text stays quiet.
        QTest::newRow("ordinary prose")
            << "Ordinary text. It has sentences, commas, and the usual words! Does it? Yes."
            << none;
        // "had had" and "that that" are repeated words too, but correct English, so the
        // repeated-word rule must let them pass.
        QTest::newRow("legitimate doubles")
            << "He had had enough. She knew that that was all." << none;
        QTest::newRow("articles right")
            << "An hour. An honest man. A university. A one-time fee. A user. An update. A "
               "European. An umbrella. A unique key. An x-ray. A union. An heir. A hotel."
            << none;
        QTest::newRow("agreement right")
            << "I am here. I was there. I have it. You are, we were, they have. He is, she "
               "was, it has."
            << none;
        QTest::newRow("subjunctive were") << "If it were on, I were glad. As if he were." << none;
        // In these sentences "have" and "be" follow a helping verb or a verb such as "let" or
        // "help", so "it have" is right although the same two words would be wrong in a plain
        // statement.
        QTest::newRow("questions and bare infinitives")
            << "Does it have a disk? Should he have one? Let it be. Did they have it? Why "
               "doesn't it have one? Make sure it has power. Help them have it. It needs to "
               "have power."
            << none;
        // "I" is a numeral after "Part" and "Chapter", and "IT" in capitals is a noun, while "It
        // are" above is flagged. The agreement rule therefore has to look at case and at the word
        // before.
        QTest::newRow("numerals and acronyms")
            << "Part I is short. Chapter I has notes. IT are the staff." << none;
        QTest::newRow("another clause after a comma")
            << "Use it, are you sure? Keep what you have, is that all?" << none;
        // Matches the sound table below, where "herb" is Unknown: without a definite sound neither
        // article is flagged.
        QTest::newRow("either article with herb") << "Add a herb. Add an herb." << none;
        // "a or" and "a and" look like a wrong article before a vowel, but here the letter is a
        // name.
        QTest::newRow("a as a letter") << "Choose options a or b. Use drive a and c." << none;
        QTest::newRow("acronym after an") << "Run an SQL query on a FAT32 disk, an MRI." << none;
        // The stops inside "e.g." and after "etc." do not end a sentence, so the lower-case words
        // behind them are right.
        QTest::newRow("abbreviations") << "Use tools, e.g. this one. Files etc. are kept." << none;
        QTest::newRow("ellipsis") << "Wait... then go." << none;
        QTest::newRow("numbered list") << "Steps: 1. install the package. 2. run it." << none;
        // Starts in lower case like "make sure the service is running." above, which is flagged.
        // The two rows together hold the line between prose and a command.
        QTest::newRow("command line") << "ls -la shows hidden files." << none;
        QTest::newRow("indented code") << "Example:\r\n    make install\r\n" << none;
        QTest::newRow("aligned columns") << "Options:\r\nname  value\r\nsize  bytes" << none;
        // Differs from "Two  blanks here." in having more than one wide gap, which marks the line
        // as columns rather than a slip of the space bar.
        QTest::newRow("wide gaps are a table") << "Key   Meaning  Notes" << none;
        QTest::newRow("indentation") << "List:\r\n  one item here." << none;

        // Technical words are not looked up.
        QTest::newRow("urls and mail")
            << "Visit http://exmaple.com/pathh or www.exmaple.org, mail bob@exmaple.com now."
            << none;
        // The names are misspelt on purpose: were a path split up and its parts looked up,
        // "fstabb" or "Windwos" would be flagged and the row would fail.
        QTest::newRow("paths") << "Edit /etc/fstabb and ~/.bashrcc or C:\\Windwos\\systm32 files."
                               << none;
        QTest::newRow("digits and versions") << "Version 1.2.3 of abc123 on x86_64." << none;
        QTest::newRow("acronyms") << "The NTFS and XYZZY formats." << none;
        QTest::newRow("code names") << "Call getValuee() or set_valuee or --verbos." << none;
        QTest::newRow("file names") << "Open notivar.INI and confg.xml now." << none;
        // Covers the straight apostrophe, the typographic one (U+2019) and the one that ends a
        // plural possessive; none may cut a word into pieces that fail the look-up.
        QTest::newRow("apostrophes")
            << "Don't use it; it's the users' choice, isn\u2019t it?" << none;
    }

    void passages() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(text, findFlaggedPassages(text, *m_checker)), expected);
        // Found a little at a time, as the dialog finds them: the same, in
        // the same order.
        PassageFinder finder(text, *m_checker);
        QList<FlaggedPassage> stepwise;
        // The list is both the output and the count of passages already held, so each round asks
        // for one beyond those found so far. The loop ends when the finder reports nothing
        // further.
        while (finder.findPast(stepwise.size(), stepwise)) {
        }
        QCOMPARE(describe(text, stepwise), expected);
    }

    // NearKey covers a doubled or dropped double letter, two letters swapped, a neighbouring key
    // and a wrong case. Single is one wrong, extra or missing letter without such an excuse:
    // "tesr" for "test" is near, "tesp" is not. Other takes the rest, including two equal words,
    // which hold no slip at all.
    void slips_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<int>("slip");
        const int near = int(Slip::NearKey), single = int(Slip::Single), other = int(Slip::Other);
        const std::tuple<const char*, const char*, int> rows[] = {
            {"Thiss", "This", near},                                 // a letter doubled
            {"Thiss", "Hiss", other},                                // two slips
            {"speling", "spelling", near},                           // a doubled letter left out
            {"speling", "spieling", single}, {"teh", "the", near},   // two swapped
            {"recieve", "receive", near},    {"tesr", "test", near}, // r beside t
            {"tesp", "test", single},        {"wprk", "work", near},
            {"acess", "access", near},       {"filez", "files", near},
            {"filex", "files", near}, // x beside s
            {"filep", "files", single},      {"fiels", "files", near},
            {"tthe", "the", near},                                         // struck twice
            {"thre", "the", near},                                         // r struck with e
            {"thpe", "the", single},         {"english", "English", near}, // the same key
            {"cat", "cat", other},           {"abc", "xyz", other},
            {"cat", "cart", single},
        };
        // The row name holds both words because some typed words, such as "Thiss" and "speling",
        // appear with two suggestions.
        for (const auto& [typed, suggestion, slip] : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1>%2").arg(typed, suggestion)))
                << QString(typed) << QString(suggestion) << slip;
    }
    void slips() {
        QFETCH(QString, typed);
        QFETCH(QString, suggestion);
        QFETCH(int, slip);
        QCOMPARE(int(slipBetween(typed, suggestion)), slip);
    }

    // With the installed dictionary: the typist's slip is offered first.
    void suggestionsRankedBySlip_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::newRow("Thiss") << "Thiss"
                               << "This";
        QTest::newRow("speling") << "speling"
                                 << "spelling";
        QTest::newRow("teh") << "teh"
                             << "the";
        QTest::newRow("recieve") << "recieve"
                                 << "receive";
    }
    void suggestionsRankedBySlip() {
        QFETCH(QString, typed);
        QFETCH(QString, first);
        const QStringList offered = m_checker->suggestions(typed);
        QVERIFY2(!offered.isEmpty(), qPrintable(typed));
        // Only the first suggestion is fixed; the rest of the list may differ from one installed
        // dictionary to another.
        QCOMPARE(offered.first(), first);
        // The order never goes back to a nearer slip.
        int last = 0;
        // Relies on the numeric order of the Slip values, nearest first. For "Thiss", offering
        // "Hiss" (Other) ahead of "This" (NearKey) would make the number fall and fail here. Equal
        // values may follow each other.
        for (const QString& s : offered) {
            const int slip = int(slipBetween(typed, s));
            QVERIFY2(slip >= last, qPrintable(offered.join(',')));
            last = slip;
        }
    }

    // The sound decides, not the letter: "hour" counts as a vowel, "user" and "one" as consonants.
    // Close spellings are paired to catch a rule that is too broad, such as "unable" with
    // "unanimous" and "onerous" with "one". Unknown is a valid answer, for words where the rule
    // gives no verdict.
    void initialSound_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("sound");
        const int v = int(Sound::Vowel), c = int(Sound::Consonant), u = int(Sound::Unknown);
        const std::pair<const char*, int> rows[] = {
            {"apple", v},        {"hour", v},   {"Honest", v},    {"heir", v},    {"update", v},
            {"under", v},        {"unable", v}, {"email", v},     {"onerous", v}, {"house", c},
            {"university", c},   {"unary", c},  {"unanimous", c}, {"user", c},    {"usual", c},
            {"utility", c},      {"one", c},    {"one-time", c},  {"once", c},    {"euro", c},
            {"ewe", c},          {"U-turn", c}, {"year", c},      {"herb", u},    {"historic", u},
            {"unidentified", u}, {"upon", u},   {"x-ray", u},     {"b", u},       {"8-bit", u},
        };
        for (const auto& [word, sound] : rows)
            QTest::newRow(word) << QString::fromLatin1(word) << sound;
    }

    void initialSound() {
        QFETCH(QString, word);
        QFETCH(int, sound);
        // The namespace is needed: inside the class the plain name would find this test slot
        // instead of the function under test.
        QCOMPARE(int(spell::initialSound(word)), sound);
    }
};

// Supplies main(), which runs the slots in the order they are declared. The moc file has to be
// included after the class because the class is defined in a .cpp file.
QTEST_MAIN(TestGrammar)
#include "tst_grammar.moc"
