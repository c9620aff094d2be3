#include "app/startup/FirstStartWindow.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordChoice.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/ScriptedPresenter.h"
#include "platform/widgets/WindowControls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

using namespace notivar;
using startup::FirstStartWindow;

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void touch(const QString& path, const QByteArray& content = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class TestFirstStart : public QObject {
    Q_OBJECT

    ScriptedPresenter m_presenter;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_start = QDir::currentPath();

    QString setting() const { return m_dir->filePath("config/notivar/owner-password"); }
    QString data() const { return m_dir->filePath("data"); }

    QLineEdit* entry(FirstStartWindow& w, const char* label) {
        return w.controls()->get<QLineEdit>(label);
    }
    // Key by key, as typed (keyClicks takes ASCII only).
    static void typeInto(QLineEdit* field, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void type(FirstStartWindow& w, const QString& first, const QString& second) {
        typeInto(entry(w, "?PASSWORD"), first);
        typeInto(entry(w, "?CONFIRM"), second);
    }
    void press(FirstStartWindow& w, const char* label) {
        QTest::mouseClick(w.controls()->get<QPushButton>(label), Qt::LeftButton);
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(data());
        qunsetenv("NOTIVAR_OWNER_PASSWORD_FILE");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath("config")));
        m_presenter.clear();
        ErrorManager::instance().setPresenter(&m_presenter);
    }

    void cleanup() {
        QDir::setCurrent(m_start);
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("NOTIVAR_OWNER_PASSWORD_FILE");
        ErrorManager::instance().setPresenter(nullptr);
        ErrorManager::instance().resetFatalHandler();
        globals::wipeOwnerPassword();
    }

    void questionIsDueOnlyWithoutSettingAndData_data() {
        QTest::addColumn<QString>("present"); // a file made before, relative to the test folder
        QTest::addColumn<QString>("named");   // NOTIVAR_OWNER_PASSWORD_FILE, when not null
        QTest::addColumn<bool>("due");
        const QString none;
        QTest::newRow("fresh") << "" << none << true;
        QTest::newRow("blank setting") << "config/notivar/owner-password" << none << false;
        QTest::newRow("setting named elsewhere") << ""
                                                 << "elsewhere" << false;
        QTest::newRow("setting named blank") << ""
                                             << "" << false;
        QTest::newRow("data file") << "data/Notivar.TPS" << none << false;
        QTest::newRow("journal only") << "data/UpDate.TPS" << none << false;
        QTest::newRow("other files") << "data/notes.txt" << none << true;
    }

    void questionIsDueOnlyWithoutSettingAndData() {
        QFETCH(QString, present);
        QFETCH(QString, named);
        QFETCH(bool, due);
        if (!present.isEmpty())
            touch(m_dir->filePath(present));
        if (!named.isNull())
            qputenv("NOTIVAR_OWNER_PASSWORD_FILE",
                    named.isEmpty() ? QByteArray() : QFile::encodeName(m_dir->filePath(named)));
        QCOMPARE(ownerPasswordQuestionDue(data()), due);
    }

    void newPasswordRules_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<int>("problem");
        const int ok = int(Msg::Count);
        QTest::newRow("good") << "open sesame"
                              << "open sesame" << ok;
        QTest::newRow("blank") << ""
                               << "" << int(Msg::NewPasswordBlank);
        QTest::newRow("blanks only") << "   "
                                     << "   " << int(Msg::NewPasswordBlank);
        QTest::newRow("not the same") << "open sesame"
                                      << "open sesam" << int(Msg::NewPasswordMismatch);
        QTest::newRow("32 bytes") << QString(32, 'x') << QString(32, 'x') << ok;
        QTest::newRow("33 bytes") << QString(33, 'x') << QString(33, 'x')
                                  << int(Msg::NewPasswordTooLong);
        // 16 characters of two bytes each fit, 17 do not: the limit is in bytes.
        QTest::newRow("32 bytes of 16 letters") << QString(16, u'é') << QString(16, u'é') << ok;
        QTest::newRow("34 bytes of 17 letters")
            << QString(17, u'é') << QString(17, u'é') << int(Msg::NewPasswordTooLong);
        QTest::newRow("trailing blank") << "sesame "
                                        << "sesame " << int(Msg::NewPasswordTrailingBlank);
        QTest::newRow("leading blank") << " sesame"
                                       << " sesame" << ok;
        QTest::newRow("line break") << "a\nb"
                                    << "a\nb" << int(Msg::NewPasswordLineBreak);
    }

    void newPasswordRules() {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(int, problem);
        QCOMPARE(int(checkNewOwnerPassword(password.toUtf8(), again.toUtf8())), problem);
    }

    // Written for the user only whatever the umask, read back by the loader,
    // never over an existing setting or through a planted link.
    void storedSettingIsPrivateAndNeverReplaced() {
        const mode_t old = ::umask(0);
        const bool stored = storeOwnerPasswordSetting("open sesame");
        ::umask(old);
        QVERIFY(stored);
        QCOMPARE(modeOf(setting()), mode_t(0600));
        QCOMPARE(modeOf(QFileInfo(setting()).absolutePath()), mode_t(0700));
        QCOMPARE(contentOf(setting()), QByteArray("open sesame\n"));
        QVERIFY(loadOwnerPasswordSetting());
        QCOMPARE(globals::ownerPassword(), QByteArray("open sesame"));

        QString text;
        int code = 0;
        QVERIFY(!storeOwnerPasswordSetting("another", &text, &code));
        QCOMPARE(code, EEXIST);
        QVERIFY(!text.isEmpty());
        QCOMPARE(contentOf(setting()), QByteArray("open sesame\n"));

        QVERIFY(QFile::remove(setting()));
        const QString target = m_dir->filePath("target");
        touch(target, "untouched");
        QVERIFY(QFile::link(target, setting()));
        QVERIFY(!storeOwnerPasswordSetting("via a link", &text, &code));
        QCOMPARE(contentOf(target), QByteArray("untouched"));
    }

    void passwordTypedTwiceIsStored() {
        FirstStartWindow w(data());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.controls()->get<QLineEdit>("?DATAFOLDER")->text(), data());
        QCOMPARE(entry(w, "?PASSWORD")->echoMode(), QLineEdit::Password);
        QCOMPARE(entry(w, "?CONFIRM")->echoMode(), QLineEdit::Password);
        QTRY_VERIFY(entry(w, "?PASSWORD")->hasFocus());
        // The limit is said beside the fields.
        auto* limit = w.controls()->get<QLabel>("?LIMIT");
        QVERIFY(limit && limit->isVisible());
        QVERIFY(limit->text().startsWith("At most 32 bytes"));
        QCOMPARE(limit->x(), entry(w, "?CONFIRM")->x());
        QVERIFY(limit->y() >= entry(w, "?CONFIRM")->geometry().bottom());

        type(w, "open sesame", "open sesame");
        press(w, "?SETPASSWORD");
        QCOMPARE(w.choice(), FirstStartWindow::Choice::Password);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QVERIFY(entry(w, "?PASSWORD")->text().isEmpty());
        QVERIFY(entry(w, "?CONFIRM")->text().isEmpty());
        QCOMPARE(contentOf(setting()), QByteArray("open sesame\n"));
        QCOMPARE(modeOf(setting()), mode_t(0600));
        QVERIFY(m_presenter.asked().isEmpty());
    }

    void refusedPasswordKeepsTheWindowOpen_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::newRow("not the same") << "open sesame"
                                      << "open sesam"
                                      << "The two passwords are not the same.";
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "Type the owner password, the same twice.";
        QTest::newRow("trailing blank") << "sesame "
                                        << "sesame "
                                        << "The owner password ends in a blank";
        // Typed whole into the fields, so the length check sees all of it.
        QTest::newRow("33 bytes") << QString(33, 'a') << QString(33, 'a')
                                  << "The owner password is longer than 32 bytes.";
        QTest::newRow("34 bytes of 17 letters") << QString(17, u'é') << QString(17, u'é')
                                                << "The owner password is longer than 32 bytes.";
    }

    void refusedPasswordKeepsTheWindowOpen() {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, message);
        FirstStartWindow w(data());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        type(w, password, again);
        // Enter presses the default button, Set Password.
        QTest::keyClick(entry(w, "?CONFIRM"), Qt::Key_Return);
        QCOMPARE(m_presenter.titles(), QStringList{"Owner Password"});
        QVERIFY2(m_presenter.asked().first().text.startsWith(message),
                 qPrintable(m_presenter.asked().first().text));
        QVERIFY(w.isVisible());
        QCOMPARE(w.choice(), FirstStartWindow::Choice::None);
        QVERIFY(entry(w, "?PASSWORD")->text().isEmpty());
        QVERIFY(entry(w, "?CONFIRM")->text().isEmpty());
        QVERIFY(!QFile::exists(setting()));

        // Typed right the second time.
        type(w, "open sesame", "open sesame");
        press(w, "?SETPASSWORD");
        QCOMPARE(w.choice(), FirstStartWindow::Choice::Password);
        QCOMPARE(contentOf(setting()), QByteArray("open sesame\n"));
    }

    void goingOnWithoutIsRemembered_data() {
        QTest::addColumn<bool>("escape"); // else the Go On Without button
        QTest::newRow("button") << false;
        QTest::newRow("Esc") << true;
    }

    void goingOnWithoutIsRemembered() {
        QFETCH(bool, escape);
        FirstStartWindow w(data());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        type(w, "half typed", "");
        if (escape)
            QTest::keyClick(entry(w, "?PASSWORD"), Qt::Key_Escape);
        else
            press(w, "?WITHOUT");
        QVERIFY(!w.isVisible());
        QCOMPARE(w.choice(), FirstStartWindow::Choice::Without);
        QCOMPARE(contentOf(setting()), QByteArray("\n"));
        QVERIFY(!ownerPasswordQuestionDue(data()));
        QVERIFY(loadOwnerPasswordSetting());
        QVERIFY(globals::ownerPasswordBlank());
    }

    void settingThatCannotBeWrittenIsShown() {
        // The configuration folder's place is taken by a file.
        touch(m_dir->filePath("config"));
        FirstStartWindow w(data());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        type(w, "open sesame", "open sesame");
        press(w, "?SETPASSWORD");
        QCOMPARE(m_presenter.titles(), QStringList{"Owner Password Error"});
        QVERIFY(m_presenter.asked().first().text.contains(setting()));
        QVERIFY(w.isVisible());
        QCOMPARE(w.choice(), FirstStartWindow::Choice::None);
        w.done(QDialog::Accepted);
    }

    // Two copies started at once both ask; the one answered second keeps the
    // first one's setting instead of standing open on "File exists".
    void settingStoredMeanwhileByAnotherCopyStands_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("set password") << "?SETPASSWORD";
        QTest::newRow("go on without") << "?WITHOUT";
    }

    void settingStoredMeanwhileByAnotherCopyStands() {
        QFETCH(QString, button);
        FirstStartWindow w(data());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(storeOwnerPasswordSetting("the other copy's"));
        type(w, "open sesame", "open sesame");
        press(w, qPrintable(button));
        QVERIFY(!w.isVisible());
        QCOMPARE(w.choice(), FirstStartWindow::Choice::Meanwhile);
        QCOMPARE(m_presenter.titles(), QStringList{"Owner Password"});
        QVERIFY(m_presenter.asked().first().text.startsWith("Another copy of Notivar"));
        QCOMPARE(contentOf(setting()), QByteArray("the other copy's\n"));
    }

    // The program's own call: asked in a fresh data folder, once.
    void askedOnceInTheWorkingDirectory() {
        QVERIFY(QDir::setCurrent(data()));
        int shown = 0;
        QString folderShown;
        const auto answer = [&] {
            auto* w = qobject_cast<FirstStartWindow*>(QApplication::activeModalWidget());
            if (!w)
                return;
            ++shown;
            folderShown = w->controls()->get<QLineEdit>("?DATAFOLDER")->text();
            QTest::mouseClick(w->controls()->get<QPushButton>("?WITHOUT"), Qt::LeftButton);
        };
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, answer);
        timer.start(20);
        startup::askOnFirstStart();
        QCOMPARE(shown, 1);
        QCOMPARE(folderShown, data());
        QCOMPARE(contentOf(setting()), QByteArray("\n"));
        startup::askOnFirstStart(); // returns at once: the setting exists
        QCOMPARE(shown, 1);
    }
};

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
