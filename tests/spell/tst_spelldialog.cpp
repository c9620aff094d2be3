#include "edit/spell/SpellCheckText.h"
#include "platform/spell/HunspellChecker.h"
#include "platform/spell/SpellCheckDialog.h"
#include "platform/spell/SpellCheckSession.h"
#include "platform/spell/SuggestionWorker.h"
#include "platform/spell/WordApplication.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMutex>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <functional>
#include <thread>

#include <sys/stat.h>

using namespace notivar;
using namespace notivar::spell;

namespace {

template <typename T> T* control(QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

void click(QWidget* dialog, const char* name) {
    auto* button = control<QPushButton>(dialog, name);
    QVERIFY2(button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The Change-to box opens when the current flag's suggestions are in.
bool suggestionsShown(QWidget* dialog) {
    return !control<QLineEdit>(dialog, "?CHANGETO")->isReadOnly();
}

QStringList listed(QWidget* dialog) {
    QStringList out;
    auto* list = control<QListWidget>(dialog, "?SUGGESTIONS");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void typeChangeTo(QWidget* dialog, const QString& text) {
    QTRY_VERIFY(suggestionsShown(dialog));
    auto* edit = control<QLineEdit>(dialog, "?CHANGETO");
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Suggestions the test hands out one at a time: each look-up waits for
// release(). A word's only suggestion is the word in capitals, then every
// word accepted into the dictionary so far, so an answer shown for the wrong
// word, or one found before an accept, is told apart.
struct Gate {
    QSemaphore answers;
    QMutex mutex;
    QStringList asked;
    QStringList accepted;

    QStringList askedSoFar() {
        QMutexLocker lock(&mutex);
        return asked;
    }
};

class GatedEngine : public SuggestionWorker::Engine {
public:
    explicit GatedEngine(Gate& gate) : m_gate(gate) {}
    QStringList suggestions(const QString& word) override {
        {
            QMutexLocker lock(&m_gate.mutex);
            m_gate.asked << word;
        }
        m_gate.answers.acquire();
        return QStringList{word.toUpper()} + m_accepted;
    }
    void accept(const QString& word) override { m_accepted << word; }

private:
    Gate& m_gate;
    QStringList m_accepted; // the worker thread's alone
};

// A suggester over a gate; at its end the gate opens, so that a test that
// fails with a look-up in hand ends rather than waits for it.
struct Gated {
    Gate gate;
    std::unique_ptr<SuggestionWorker> suggester =
        std::make_unique<SuggestionWorker>([this] { return std::make_unique<GatedEngine>(gate); });
    ~Gated() {
        gate.answers.release(1000);
        suggester.reset();
    }
};

// Runs `act` on the check dialog as soon as it is open and modal.
QTimer* whenDialogOpens(std::function<void(SpellCheckDialog*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<SpellCheckDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
    return timer;
}

} // namespace

class TestSpellDialog : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    std::unique_ptr<HunspellChecker> m_checker;

    std::unique_ptr<SuggestionWorker> realSuggester() const {
        return SuggestionWorker::sharing(*m_checker);
    }

    QString personalFile() const {
        return m_config.filePath(
            QStringLiteral("notivar/personal-%1.dic").arg(m_checker->language()));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        ::umask(022);
        m_checker = HunspellChecker::create();
        if (!m_checker)
            QSKIP("no Hunspell dictionary installed");
        registerWordApplication();
    }

    void changeToASuggestion() {
        SpellCheckSession session(*m_checker, QStringLiteral("Ths is fine."));
        auto suggester = realSuggester();
        SpellCheckDialog dialog(session, *suggester, m_checker->language(), nullptr);
        dialog.show();
        QCOMPARE(control<QLabel>(&dialog, "?ISSUE")->text(), QStringLiteral("Not in Dictionary:"));
        QCOMPARE(control<QTextEdit>(&dialog, "?SENTENCE")->toPlainText(),
                 QStringLiteral("Ths is fine."));
        QTRY_VERIFY(suggestionsShown(&dialog));
        auto* list = control<QListWidget>(&dialog, "?SUGGESTIONS");
        const auto found = list->findItems(QStringLiteral("This"), Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        list->setCurrentItem(found.first());
        QCOMPARE(control<QLineEdit>(&dialog, "?CHANGETO")->text(), QStringLiteral("This"));
        click(&dialog, "?CHANGE");
        QCOMPARE(session.text(), QStringLiteral("This is fine."));
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Repeated clicks land on the same button: none moves or resizes
    // between a spelling fault and a grammar fault.
    void buttonsKeepTheirPlaces() {
        SpellCheckSession session(*m_checker, QStringLiteral("Ths is fine. it starts low."));
        auto suggester = realSuggester();
        SpellCheckDialog dialog(session, *suggester, m_checker->language(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto places = [&] {
            QMap<QString, QRect> out;
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                out[b->objectName()] = QRect(b->mapTo(&dialog, QPoint()), b->size());
            return out;
        };
        QCOMPARE(control<QLabel>(&dialog, "?ISSUE")->text(), QStringLiteral("Not in Dictionary:"));
        const QMap<QString, QRect> spelling = places();
        QCOMPARE(spelling.size(), 6);
        click(&dialog, "?IGNOREONCE");
        QCOMPARE(control<QLabel>(&dialog, "?ISSUE")->text(), QStringLiteral("Capitalization:"));
        QApplication::processEvents();
        QCOMPARE(places(), spelling);
    }

    void sentenceAroundThePassage() {
        SpellCheckSession session(*m_checker,
                                  QStringLiteral("First one is fine. Second ths here. Third one."));
        auto suggester = realSuggester();
        SpellCheckDialog dialog(session, *suggester, m_checker->language(), nullptr);
        dialog.show();
        QCOMPARE(control<QTextEdit>(&dialog, "?SENTENCE")->toPlainText(),
                 QStringLiteral("Second ths here."));
    }

    void changeAllChangesEveryOccurrence() {
        SpellCheckSession session(
            *m_checker, QStringLiteral("The cat saw teh dog and teh bird.\rThen teh end."));
        auto suggester = realSuggester();
        SpellCheckDialog dialog(session, *suggester, m_checker->language(), nullptr);
        dialog.show();
        typeChangeTo(&dialog, QStringLiteral("the"));
        click(&dialog, "?CHANGEALL");
        QCOMPARE(session.text(),
                 QStringLiteral("The cat saw the dog and the bird.\rThen the end."));
        QCOMPARE(session.changeCount(), 3);
        QTRY_VERIFY(!dialog.isVisible());
    }

    void ignoreOnceThenAll() {
        const QString text = QStringLiteral("Zorblax one. Zorblax two. Zorblax three.");
        SpellCheckSession session(*m_checker, text);
        auto suggester = realSuggester();
        SpellCheckDialog dialog(session, *suggester, m_checker->language(), nullptr);
        dialog.show();
        QCOMPARE(session.current().start, 0);
        click(&dialog, "?IGNOREONCE");
        QVERIFY(dialog.isVisible());
        QVERIFY(!session.atEnd());
        QCOMPARE(session.current().start, 13); // the second one
        click(&dialog, "?IGNOREALL");
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(session.text(), text);
    }

    void addedWordSurvivesANewChecker() {
        SpellCheckSession session(*m_checker,
                                  QStringLiteral("Qwertyish is here. Qwertyish again."));
        auto suggester = realSuggester();
        SpellCheckDialog dialog(session, *suggester, m_checker->language(), nullptr);
        dialog.show();
        click(&dialog, "?ADDTODICTIONARY");
        QTRY_VERIFY(!dialog.isVisible()); // the second one is known now

        QFile file(personalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Qwertyish\n"));
        // Created for the owner alone under the usual umask (022, see initTestCase).
        QCOMPARE(file.permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        auto fresh = HunspellChecker::create();
        QVERIFY(fresh->isCorrect(QStringLiteral("Qwertyish")));
        QVERIFY(!fresh->isCorrect(QStringLiteral("Qwertyishes")));
    }

    void grammarPassage() {
        SpellCheckSession session(*m_checker, QStringLiteral("The the end."));
        auto suggester = realSuggester();
        SpellCheckDialog dialog(session, *suggester, m_checker->language(), nullptr);
        dialog.show();
        QCOMPARE(control<QLabel>(&dialog, "?ISSUE")->text(), QStringLiteral("Repeated Word:"));
        QVERIFY(!control<QPushButton>(&dialog, "?ADDTODICTIONARY")->isEnabled());
        QVERIFY(!control<QPushButton>(&dialog, "?CHANGEALL")->isEnabled());
        QCOMPARE(control<QPushButton>(&dialog, "?IGNOREALL")->text(),
                 QStringLiteral("Ignore &Rule"));
        QCOMPARE(control<QLineEdit>(&dialog, "?CHANGETO")->text(), QStringLiteral("The"));
        click(&dialog, "?CHANGE");
        QCOMPARE(session.text(), QStringLiteral("The end."));
    }

    // The flag shows while its suggestions are still being looked for, and
    // nothing that needs one acts until it is in.
    void flagShowsBeforeItsSuggestions() {
        Gated gated;
        Gate& gate = gated.gate;
        auto& suggester = gated.suggester;
        SpellCheckSession session(*m_checker, QStringLiteral("Ths is fine."));
        SpellCheckDialog dialog(session, *suggester, m_checker->language(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(gate.askedSoFar(), QStringList{"Ths"});

        QCOMPARE(control<QLabel>(&dialog, "?ISSUE")->text(), QStringLiteral("Not in Dictionary:"));
        QCOMPARE(control<QTextEdit>(&dialog, "?SENTENCE")->toPlainText(),
                 QStringLiteral("Ths is fine."));
        QCOMPARE(listed(&dialog), QStringList{"(looking for suggestions…)"});
        auto* changeTo = control<QLineEdit>(&dialog, "?CHANGETO");
        QVERIFY(changeTo->text().isEmpty());
        QVERIFY(!control<QPushButton>(&dialog, "?CHANGE")->isEnabled());
        QVERIFY(!control<QPushButton>(&dialog, "?CHANGEALL")->isEnabled());
        for (const char* name : {"?IGNOREONCE", "?IGNOREALL", "?ADDTODICTIONARY", "?CANCEL"})
            QVERIFY2(control<QPushButton>(&dialog, name)->isEnabled(), name);
        // Typing, Return and Enter change nothing while the box is closed.
        QTest::keyClicks(changeTo, QStringLiteral("Oops"));
        QTest::keyClick(changeTo, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_Enter);
        QCOMPARE(session.text(), QStringLiteral("Ths is fine."));
        QVERIFY(dialog.isVisible());

        gate.answers.release();
        QTRY_VERIFY(suggestionsShown(&dialog));
        QCOMPARE(listed(&dialog), QStringList{"THS"});
        QCOMPARE(changeTo->text(), QStringLiteral("THS"));
        QVERIFY(control<QPushButton>(&dialog, "?CHANGEALL")->isEnabled());
        click(&dialog, "?CHANGE");
        QCOMPARE(session.text(), QStringLiteral("THS is fine."));
        QTRY_VERIFY(!dialog.isVisible());
    }

    // Answers that come in after the user moved on wait for their own flag:
    // Ignore Once and Ignore All while the first word is looked for, and
    // Add to Dictionary, which makes answers found before it stale.
    void answersArriveForTheirOwnWord() {
        Gated gated;
        Gate& gate = gated.gate;
        auto& suggester = gated.suggester;
        SpellCheckSession session(
            *m_checker, QStringLiteral("Xqzt one. Qwe two. Xqzt three. Zzy four. Vvq five."));
        SpellCheckDialog dialog(session, *suggester, m_checker->language(), nullptr);
        dialog.show();
        QTRY_COMPARE(gate.askedSoFar(), QStringList{"Xqzt"});
        click(&dialog, "?IGNOREONCE");
        QCOMPARE(session.current().text, QStringLiteral("Qwe"));
        gate.answers.release(); // "Xqzt", no longer shown
        QTRY_COMPARE(gate.askedSoFar(), (QStringList{"Xqzt", "Qwe"}));
        QApplication::processEvents();
        QVERIFY(!suggestionsShown(&dialog));
        QCOMPARE(listed(&dialog), QStringList{"(looking for suggestions…)"});

        click(&dialog, "?IGNOREALL"); // "Qwe" still in hand
        QCOMPARE(session.current().text, QStringLiteral("Xqzt"));
        // Found before: shown at once.
        QVERIFY(suggestionsShown(&dialog));
        QCOMPARE(listed(&dialog), QStringList{"XQZT"});

        gate.answers.release(); // "Qwe"
        gate.answers.release(); // "Zzy"; "Vvq" stays in hand
        QTRY_COMPARE(gate.askedSoFar(), (QStringList{"Xqzt", "Qwe", "Zzy", "Vvq"}));
        QTRY_VERIFY(suggester->suggestions(QStringLiteral("Zzy")).has_value());
        // Both answers predate the added word: neither is offered.
        click(&dialog, "?ADDTODICTIONARY");
        QCOMPARE(session.current().text, QStringLiteral("Zzy"));
        QVERIFY(!suggestionsShown(&dialog));
        click(&dialog, "?IGNOREONCE");
        QCOMPARE(session.current().text, QStringLiteral("Vvq"));
        gate.answers.release(); // "Vvq", thrown away and looked for again
        QTRY_COMPARE(gate.askedSoFar(), (QStringList{"Xqzt", "Qwe", "Zzy", "Vvq", "Vvq"}));
        QVERIFY(!suggestionsShown(&dialog));
        gate.answers.release();
        QTRY_VERIFY(suggestionsShown(&dialog));
        QCOMPARE(listed(&dialog), (QStringList{"VVQ", "Xqzt"}));
        click(&dialog, "?CHANGE");
        QCOMPARE(session.text(),
                 QStringLiteral("Xqzt one. Qwe two. Xqzt three. Zzy four. VVQ five."));
        QTRY_VERIFY(!dialog.isVisible());
    }

    // The dialog goes while a look-up is in hand: the answer finds no one,
    // the words queued for the dialog are dropped, and the suggester still
    // ends cleanly.
    void closingMidSuggestion() {
        Gated gated;
        Gate& gate = gated.gate;
        auto& suggester = gated.suggester;
        {
            SpellCheckSession session(*m_checker, QStringLiteral("Ths one. Qwe two. Zzy three."));
            SpellCheckDialog dialog(session, *suggester, m_checker->language(), nullptr);
            dialog.show();
            QTRY_COMPARE(gate.askedSoFar(), QStringList{"Ths"});
            // On to "Qwe": the text is checked, and "Qwe" and "Zzy" queued.
            click(&dialog, "?IGNOREONCE");
            QCOMPARE(session.current().text, QStringLiteral("Qwe"));
            click(&dialog, "?CANCEL");
            QTRY_VERIFY(!dialog.isVisible());
        }
        gate.answers.release(3);
        QTRY_VERIFY(suggester->suggestions(QStringLiteral("Ths")).has_value());
        QApplication::processEvents(); // its announcement, to no dialog
        QTest::qWait(50);
        QCOMPARE(gate.askedSoFar(), QStringList{"Ths"});
        suggester.reset();

        // And a suggester that goes with a look-up in hand waits for it.
        Gated busy;
        busy.suggester->request(QStringLiteral("Ths"), {QStringLiteral("Qwe")});
        QTRY_COMPARE(busy.gate.askedSoFar(), QStringList{"Ths"});
        std::thread opener([&busy] {
            QThread::msleep(40);
            busy.gate.answers.release(5);
        });
        busy.suggester.reset(); // returns once "Ths" is answered; "Qwe" is never asked
        opener.join();
        QCOMPARE(busy.gate.askedSoFar(), QStringList{"Ths"});
    }

    // The suggester answers from the checker's handle: a word the checker
    // accepts is offered from then on, and a checker for another thread over
    // the same handle knows it too.
    void suggesterSharesTheCheckersWords() {
        QTemporaryDir lists;
        HunspellChecker checker(m_checker->dictionary(),
                                PersonalWordList(lists.filePath(QStringLiteral("words.dic"))));
        const auto suggester = SuggestionWorker::sharing(checker);
        const auto suggestionsFor = [&](const QString& word) {
            suggester->request(word);
            if (!QTest::qWaitFor([&] { return suggester->suggestions(word).has_value(); }))
                return QStringList{QStringLiteral("(no answer)")};
            return suggester->suggestions(word).value_or(QStringList{});
        };
        const QString word = QStringLiteral("Zorblaxian");
        QVERIFY(!suggestionsFor(QStringLiteral("Zorblaxiann")).contains(word));
        QVERIFY(!checker.sharingHandle()->isCorrect(word));
        checker.accept(word);
        suggester->accept(word);
        QVERIFY(suggestionsFor(QStringLiteral("Zorblaxiann")).contains(word));
        QVERIFY(checker.sharingHandle()->isCorrect(word));
        QVERIFY(!m_checker->isCorrect(word)); // a handle of its own
    }

    // A change moves the passages after it; one it overlapped is dropped.
    void changeShiftsLaterPassages() {
        SpellCheckSession session(*m_checker, QStringLiteral("Ths is a apple. Thiss too."));
        for (const auto& [flagged, replacement] :
             {std::pair{"Ths", "This"}, {"a apple", "an apple"}, {"Thiss", "This"}}) {
            QVERIFY(!session.atEnd());
            QCOMPARE(session.current().text, QString::fromLatin1(flagged));
            session.change(QString::fromLatin1(replacement));
        }
        QVERIFY(session.atEnd());
        QCOMPARE(session.text(), QStringLiteral("This is an apple. This too."));
    }

    // The whole round trip through SpellCheckText: one word changed, then
    // Cancel. The change made before Cancel stays, as in the word processor.
    void cancelKeepsChangesMadeBefore() {
        QWidget form;
        form.show();
        QString text = QStringLiteral("Ths is one.\r\nThiss is two.");
        bool reached = false;
        whenDialogOpens([&](SpellCheckDialog* dialog) {
            reached = true;
            typeChangeTo(dialog, QStringLiteral("This"));
            click(dialog, "?CHANGE");
            QCOMPARE(control<QTextEdit>(dialog, "?SENTENCE")->toPlainText(),
                     QStringLiteral("Thiss is two."));
            click(dialog, "?CANCEL");
        });
        SpellCheckText(text, &form);
        QVERIFY(reached);
        QCOMPARE(text, QStringLiteral("This is one.\r\nThiss is two."));
    }

    // The dictionary stays loaded between checks; a word another copy of
    // the program adds to the personal list meanwhile is known at the next.
    void wordAddedElsewhereIsKnownAtTheNextCheck() {
        QWidget form;
        form.show();
        const auto dialogShown = [&form](QString text) {
            bool shown = false;
            QTimer* watch = whenDialogOpens([&](SpellCheckDialog* dialog) {
                shown = true;
                dialog->reject();
            });
            SpellCheckText(text, &form);
            if (!shown)
                delete watch;
            return shown;
        };
        const QString text = QStringLiteral("Blorptastic is a word.");
        QVERIFY(dialogShown(text));
        QVERIFY(PersonalWordList(personalFile()).add(QStringLiteral("Blorptastic")));
        QVERIFY(!dialogShown(text));
    }

    void cleanTextShowsNoDialog() {
        QWidget form;
        form.show();
        bool shown = false;
        QTimer* watch = whenDialogOpens([&](SpellCheckDialog* dialog) {
            shown = true;
            dialog->reject();
        });
        QString text = QStringLiteral("Nothing is wrong here.\r\nNor on this line.   ");
        SpellCheckText(text, &form);
        if (!shown)
            delete watch;
        QVERIFY(!shown);
        QCOMPARE(text, QStringLiteral("Nothing is wrong here.\r\nNor on this line."));
    }
};

QTEST_MAIN(TestSpellDialog)
#include "tst_spelldialog.moc"
