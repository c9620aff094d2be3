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
    QList<Msg> m_fatal;

private slots:
    void init() {
        m_presenter.clear();
        m_fatal.clear();
        ErrorManager::instance().setPresenter(&m_presenter);
        ErrorManager::instance().setFatalHandler([this](Msg id) { m_fatal << id; });
        globals::setOwnerPassword("left over");
    }

    void cleanup() {
        qunsetenv("NOTIVAR_OWNER_PASSWORD_FILE");
        qunsetenv("XDG_CONFIG_HOME");
        ErrorManager::instance().setPresenter(nullptr);
        ErrorManager::instance().resetFatalHandler();
        globals::wipeOwnerPassword();
    }

    void load_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("password");

        QTest::newRow("first line only")
            << QByteArray("s3cret pass\nsecond\n") << 0600 << QByteArray("s3cret pass");
        QTest::newRow("CRLF") << QByteArray("s3cret\r\n") << 0600 << QByteArray("s3cret");
        QTest::newRow("no newline") << QByteArray("abc") << 0400 << QByteArray("abc");
        QTest::newRow("blank line") << QByteArray("   \nnot this\n") << 0600 << QByteArray();
        QTest::newRow("empty file") << QByteArray() << 0600 << QByteArray();
        QTest::newRow("longer than 32") << QByteArray(40, 'x') + "\n"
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
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        qputenv("NOTIVAR_OWNER_PASSWORD_FILE", QFile::encodeName(path));

        QVERIFY(loadOwnerPasswordSetting());
        QCOMPARE(globals::ownerPassword(), password);
        QVERIFY(m_presenter.asked().isEmpty());
    }

    void refused_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("directory");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<int>("message");
        QTest::newRow("group may read") << 0640 << false << false << int(Msg::OwnerPasswordUnsafe);
        QTest::newRow("others may read") << 0604 << false << false << int(Msg::OwnerPasswordUnsafe);
        QTest::newRow("not a file") << 0700 << true << false << int(Msg::OwnerPasswordUnreadable);
        // A named file that is not there must not silently mean "no password".
        QTest::newRow("named but missing") << 0600 << false << true << int(Msg::OwnerPasswordUnreadable);
    }

    void refused() {
        QFETCH(int, mode);
        QFETCH(bool, directory);
        QFETCH(bool, missing);
        QFETCH(int, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("pw");
        if (missing) {
            // nothing at that path
        } else if (directory) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("secret-value\n");
        }
        if (!missing)
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        qputenv("NOTIVAR_OWNER_PASSWORD_FILE", QFile::encodeName(path));

        QVERIFY(!loadOwnerPasswordSetting());
        QCOMPARE(m_fatal, QList<Msg>{Msg(message)});
        QCOMPARE(m_presenter.count("Owner Password Error"), 1);
        const QString text = m_presenter.asked().first().text;
        QVERIFY(text.contains(path));
        // The message names the file, never what it holds.
        QVERIFY(!text.contains("secret-value"));
        QVERIFY(globals::ownerPassword() != "secret-value");
    }

    void absentFileInConfigFolderIsBlank() {
        QTemporaryDir dir;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        QCOMPARE(ownerPasswordFilePath(), dir.filePath("notivar/owner-password"));
        QVERIFY(loadOwnerPasswordSetting());
        QVERIFY(globals::ownerPasswordBlank());
        QVERIFY(m_presenter.asked().isEmpty());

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
