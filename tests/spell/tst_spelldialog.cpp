#include "edit/spell/SpellCheckText.h"
#include "platform/spell/HunspellChecker.h"
#include "platform/spell/SpellCheckDialog.h"
#include "platform/spell/SpellCheckSession.h"
#include "platform/spell/WordApplication.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>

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

void typeChangeTo(QWidget* dialog, const QString& text) {
    auto* edit = control<QLineEdit>(dialog, "?CHANGETO");
    edit->clear();
    QTest::keyClicks(edit, text);
}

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
        SpellCheckDialog dialog(session, m_checker->language(), nullptr);
        dialog.show();
        QCOMPARE(control<QLabel>(&dialog, "?ISSUE")->text(), QStringLiteral("Not in Dictionary:"));
        QCOMPARE(control<QTextEdit>(&dialog, "?SENTENCE")->toPlainText(),
                 QStringLiteral("Ths is fine."));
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
        SpellCheckDialog dialog(session, m_checker->language(), nullptr);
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
        SpellCheckDialog dialog(session, m_checker->language(), nullptr);
        dialog.show();
        QCOMPARE(control<QTextEdit>(&dialog, "?SENTENCE")->toPlainText(),
                 QStringLiteral("Second ths here."));
    }

    void changeAllChangesEveryOccurrence() {
        SpellCheckSession session(
            *m_checker, QStringLiteral("The cat saw teh dog and teh bird.\rThen teh end."));
        SpellCheckDialog dialog(session, m_checker->language(), nullptr);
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
        SpellCheckDialog dialog(session, m_checker->language(), nullptr);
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
        SpellCheckDialog dialog(session, m_checker->language(), nullptr);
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
        SpellCheckDialog dialog(session, m_checker->language(), nullptr);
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
