// Which dictionary the check uses: the user's choice among the installed
// ones, remembered in notivar.INI; the grammar rules only with an English
// one; and a personal word list for each language.
#include "platform/core/IniFile.h"
#include "platform/core/UserSettings.h"
#include "platform/core/WordVersion.h"
#include "platform/spell/HunspellChecker.h"
#include "platform/spell/PassageFinder.h"
#include "platform/spell/SpellCheckDialog.h"
#include "platform/spell/SpellCheckSession.h"
#include "platform/spell/WordApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace notivar;
using namespace notivar::spell;

namespace {

// The installed English dictionary under other languages' names: what the
// check does depends on the name, not on the words.
bool linkDictionary(const QString& dir, const QString& language) {
    const auto english = findDictionary();
    return english && QFile::link(english->affPath, dir + "/" + language + ".aff") &&
           QFile::link(english->dicPath, dir + "/" + language + ".dic");
}

HunspellChecker checkerFor(const QString& dir, const QString& language) {
    return HunspellChecker(
        DictionaryInfo{dir + "/" + language + ".aff", dir + "/" + language + ".dic", language},
        PersonalWordList::forLanguage(language));
}

QList<Flag> flags(const QList<FlaggedPassage>& passages) {
    QList<Flag> out;
    for (const FlaggedPassage& p : passages)
        out << p.flag;
    return out;
}

} // namespace

class TestDictionaries : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    QTemporaryDir m_dicts;
    IniFile m_ini;

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid() && m_dicts.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        if (!findDictionary())
            QSKIP("no Hunspell dictionary installed");
        QVERIFY(linkDictionary(m_dicts.path(), "en_GB"));
        QVERIFY(linkDictionary(m_dicts.path(), "xx_YY"));
        qputenv("NOTIVAR_DICTIONARY_DIRS", m_dicts.path().toUtf8());
        m_ini.setPath(m_config.filePath("notivar/notivar.INI"));
        usersettings::install(&m_ini);
        registerWordApplication();
    }
    void cleanupTestCase() { usersettings::install(nullptr); }
    void init() { m_ini.setBytes("[__Dont_Touch_Me__]\r\nSectors=0\r\n"); }

    void grammarRulesOnlyInEnglish_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("grammar");
        QTest::newRow("en_GB") << "en_GB" << true;
        QTest::newRow("other") << "xx_YY" << false;
    }
    void grammarRulesOnlyInEnglish() {
        QFETCH(QString, language);
        QFETCH(bool, grammar);
        HunspellChecker checker = checkerFor(m_dicts.path(), language);
        // Every word is in the dictionary; only the rules can flag "an big"
        // and the lower-case start.
        const QList<Flag> found = flags(findFlaggedPassages("It is an big house. it is.", checker));
        if (grammar)
            QCOMPARE(found, (QList<Flag>{Flag::Article, Flag::LowerCaseStart}));
        else
            QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.size())));
    }

    void installedDictionariesAreListed() {
        QStringList languages;
        for (const DictionaryInfo& d : installedDictionaries())
            languages << d.language;
        QVERIFY2(languages.contains("en_GB") && languages.contains("xx_YY"),
                 qPrintable(languages.join(' ')));
        QCOMPARE(languages.count("en_GB"), 1);
        QVERIFY(std::is_sorted(languages.begin(), languages.end()));
    }

    // The chosen dictionary wins over the locale's and lands in notivar.INI
    // beside the bookkeeping, which stays as it was.
    void choiceIsRememberedAndUsed() {
        QVERIFY(chosenDictionary().isEmpty());
        setChosenDictionary("xx_YY");
        QCOMPARE(findDictionary()->language, QStringLiteral("xx_YY"));
        QCOMPARE(HunspellChecker::create()->language(), QStringLiteral("xx_YY"));
        QCOMPARE(
            m_ini.toBytes(),
            QByteArray("[__Dont_Touch_Me__]\r\nSectors=0\r\n[Spelling]\r\nDictionary=xx_YY\r\n"));
        // A choice no longer installed falls back to the usual order.
        setChosenDictionary("zz_ZZ");
        QVERIFY(findDictionary()->language != QStringLiteral("zz_ZZ"));
    }

    // Through the dialog: choosing another dictionary checks the text again
    // in it, without the grammar rules when it is not English.
    void dialogOffersTheDictionaries() {
        setChosenDictionary("en_GB");
        WordApplication word(HunspellChecker::create(), nullptr);
        QVERIFY(word.call("Application.Documents.Add").ok);
        QStringList titles;
        bool grammarAfter = true;
        int step = 0;
        auto* timer = new QTimer(this);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<SpellCheckDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || titles.size() > step)
                return;
            titles << dialog->windowTitle();
            auto* combo = dialog->findChild<QComboBox*>("?DICTIONARY");
            if (step++ == 0) {
                QCOMPARE(combo->currentData().toString(), QStringLiteral("en_GB"));
                combo->setCurrentIndex(combo->findData("xx_YY"));
                emit combo->activated(combo->currentIndex());
            } else {
                grammarAfter =
                    dialog->findChild<QPushButton*>("?IGNOREALL")->text().contains("Rule");
                dialog->findChild<QPushButton*>("?CANCEL")->click();
            }
        });
        timer->start();
        // "an big" is flagged in English; in xx_YY only the word no
        // dictionary has.
        QVERIFY(word.setProperty("Application.Selection.Text", "It is an big house. Qzxv.").ok);
        QVERIFY(word.call("Application.ActiveDocument.CheckGrammar").ok);
        timer->stop();
        QCOMPARE(titles.size(), 2);
        QVERIFY2(titles[0].endsWith("en_GB") || titles[0].contains("United Kingdom"),
                 qPrintable(titles[0]));
        QVERIFY2(titles[1].endsWith("xx_YY"), qPrintable(titles[1]));
        QVERIFY(!grammarAfter);
        QCOMPARE(chosenDictionary(), QStringLiteral("xx_YY"));
    }

    // Added words go to the language's own list; words of the list kept
    // before there were lists per language count for every language.
    void personalListPerLanguage() {
        QFile legacy(m_config.filePath("notivar/personal.dic"));
        QVERIFY(QDir().mkpath(m_config.filePath("notivar")));
        QVERIFY(legacy.open(QIODevice::WriteOnly));
        legacy.write("Notivarish\n");
        legacy.close();

        {
            HunspellChecker gb = checkerFor(m_dicts.path(), "en_GB");
            QVERIFY(!gb.isCorrect("Quuxable"));
            QVERIFY(gb.addToPersonal("Quuxable"));
        }
        QVERIFY(QFile::exists(m_config.filePath("notivar/personal-en_GB.dic")));
        HunspellChecker gb = checkerFor(m_dicts.path(), "en_GB");
        HunspellChecker xx = checkerFor(m_dicts.path(), "xx_YY");
        QVERIFY(gb.isCorrect("Quuxable"));
        QVERIFY(!xx.isCorrect("Quuxable"));
        QVERIFY(gb.isCorrect("Notivarish"));
        QVERIFY(xx.isCorrect("Notivarish"));
        QFile own(m_config.filePath("notivar/personal-en_GB.dic"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("Quuxable\n"));
    }
};

QTEST_MAIN(TestDictionaries)
#include "tst_dictionaries.moc"
