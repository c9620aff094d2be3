/*
 * Checks loadOwnerPasswordSetting() from both sides: the files it accepts and the bytes it then
 * leaves in the globals, and the cases it refuses with one fatal message. The tests write real
 * files in temporary folders and point NOTIVAR_OWNER_PASSWORD_FILE or XDG_CONFIG_HOME at them
 * before calling the loader. The error manager and the globals are shared by the whole process, so
 * init() installs a presenter and a handler that record what happens, and cleanup() takes them out
 * again and clears both variables.
 */
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/ScriptedPresenter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace notivar;

class TestOwnerPassword : public QObject {
    Q_OBJECT

    ScriptedPresenter m_presenter;
    // Message ids passed to the fatal handler during the current test; refused() expects exactly
    // one.
    QList<Msg> m_fatal;

private slots:
    void init() {
        m_presenter.clear();
        m_fatal.clear();
        ErrorManager::instance().setPresenter(&m_presenter);
        ErrorManager::instance().setFatalHandler([this](Msg id) { m_fatal << id; });
        // A password that no file here holds. If the global started out blank, the rows that
        // expect a blank result would pass without any load.
        globals::setOwnerPassword("left over");
    }

    void cleanup() {
        qunsetenv("NOTIVAR_OWNER_PASSWORD_FILE");
        qunsetenv("XDG_CONFIG_HOME");
        // The presenter is a member and the handler captures this, so the error manager must not
        // keep either beyond the test object.
        ErrorManager::instance().setPresenter(nullptr);
        ErrorManager::instance().resetFatalHandler();
        globals::wipeOwnerPassword();
    }

    void load_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("password");

        // The password ends at the first line break, while a blank inside it stays.
        QTest::newRow("first line only")
            << QByteArray("s3cret pass\nsecond\n") << 0600 << QByteArray("s3cret pass");
        QTest::newRow("CRLF") << QByteArray("s3cret\r\n") << 0600 << QByteArray("s3cret");
        // 0400 shows that the owner's write bit is not required.
        QTest::newRow("no newline") << QByteArray("abc") << 0400 << QByteArray("abc");
        // A first line of blanks gives an empty password; the loader does not go on to the second
        // line.
        QTest::newRow("blank line") << QByteArray("   \nnot this\n") << 0600 << QByteArray();
        QTest::newRow("empty file") << QByteArray() << 0600 << QByteArray();
        // Trailing blanks are padding, so they do not count towards the 32.
        QTest::newRow("32 and blanks") << QByteArray(32, 'x') + "    \n"
                                       << 0600 << QByteArray(32, 'x');
    }

    void load() {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(QByteArray, password);
        QTemporaryDir dir;
        const QString path = dir.filePath("pw");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // chmod() sets the exact bits, whereas the mode a new file gets depends on the umask.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        qputenv("NOTIVAR_OWNER_PASSWORD_FILE", QFile::encodeName(path));

        QVERIFY(loadOwnerPasswordSetting());
        QCOMPARE(globals::ownerPassword(), password);
        QVERIFY(m_presenter.asked().isEmpty());
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("content"); // what the file holds, if it is one
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("kind"); // file, folder, missing, unset (variable empty)
        QTest::addColumn<int>("message");
        const QByteArray secret("secret-value\n");
        // One read bit beyond the owner's is enough for a refusal: 0640 adds only the group's to
        // 0600, and 0604 only that of the others.
        QTest::newRow("group may read")
            << secret << 0640 << "file" << int(Msg::OwnerPasswordUnsafe);
        QTest::newRow("others may read")
            << secret << 0604 << "file" << int(Msg::OwnerPasswordUnsafe);
        // A folder's usual mode lets others read it: that is not what is wrong.
        QTest::newRow("folder") << secret << 0755 << "folder" << int(Msg::OwnerPasswordNotAFile);
        QTest::newRow("private folder")
            << secret << 0700 << "folder" << int(Msg::OwnerPasswordNotAFile);
        // A named file that is not there must not silently mean "no password".
        QTest::newRow("named but missing")
            << secret << 0600 << "missing" << int(Msg::OwnerPasswordUnreadable);
        // An empty variable is an error, unlike an unset one, which selects the file in the config
        // folder.
        QTest::newRow("variable set but empty")
            << secret << 0600 << "unset" << int(Msg::OwnerPasswordNotNamed);
        // Cutting it would key the files differently from the sqlcipher shell.
        QTest::newRow("33 characters") << QByteArray("secret-value") + QByteArray(21, 'x') + "\n"
                                       << 0600 << "file" << int(Msg::OwnerPasswordTooLong);
        // The limit counts bytes: 12 ASCII characters and seven of three bytes each make 12 + 21 =
        // 33, although that is only 19 characters.
        QTest::newRow("33 bytes of UTF-8") // 11 characters of three bytes each
            << QByteArray("secret-value") + QString(7, QChar(0x20AC)).toUtf8() + "\n"
            << 0600 << "file" << int(Msg::OwnerPasswordTooLong);
    }

    void refused() {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(QString, kind);
        QFETCH(int, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("pw");
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "file") {
            // f closes at the end of this block, so its content is written out before the loader
            // reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        if (kind == "file" || kind == "folder")
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        // With the variable empty, the default place holds a good file: it
        // must not be taken instead.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        // The fallback file is made for every row, so a loader that turned to it would succeed and
        // fail the first check after the call.
        QVERIFY(QDir().mkpath(dir.filePath("notivar")));
        QFile fallback(dir.filePath("notivar/owner-password"));
        QVERIFY(fallback.open(QIODevice::WriteOnly));
        fallback.write("secret-value\n");
        fallback.close();
        QVERIFY(fallback.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        qputenv("NOTIVAR_OWNER_PASSWORD_FILE",
                kind == "unset" ? QByteArray("") : QFile::encodeName(path));

        QVERIFY(!loadOwnerPasswordSetting());
        QCOMPARE(m_fatal, QList<Msg>{Msg(message)});
        QCOMPARE(m_presenter.count("Owner Password Error"), 1);
        const QString text = m_presenter.asked().first().text;
        // With an empty variable there is no named path to show, so the text must give the default
        // one.
        QVERIFY(text.contains(kind == "unset" ? fallback.fileName() : path));
        // The message names the file, never what it holds.
        QVERIFY(!text.contains("secret-value"));
        // Only the file's content is ruled out; the check holds whether the loader clears the old
        // value or keeps it.
        QVERIFY(!globals::ownerPassword().contains("secret-value"));
    }

    void absentFileInConfigFolderIsBlank() {
        QTemporaryDir dir;
        // The file variable stays unset here; if it were set, even to nothing, the config folder
        // would not be used.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        QCOMPARE(ownerPasswordFilePath(), dir.filePath("notivar/owner-password"));
        QVERIFY(loadOwnerPasswordSetting());
        QVERIFY(globals::ownerPasswordBlank());
        QVERIFY(m_presenter.asked().isEmpty());

        // The second load runs in the same process and must see the file made since the first, so
        // a remembered blank result would fail.
        QVERIFY(QDir().mkpath(dir.filePath("notivar")));
        QFile f(dir.filePath("notivar/owner-password"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("from config\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(loadOwnerPasswordSetting());
        QCOMPARE(globals::ownerPassword(), QByteArray("from config"));
    }
};

QTEST_GUILESS_MAIN(TestOwnerPassword)
#include "tst_ownerpassword.moc"
