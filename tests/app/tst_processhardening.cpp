#include "platform/core/ProcessHardening.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace notivar;

namespace {

// Gives this process (and so every child it starts) a core limit that is not
// 0, so a child that leaves it alone is told apart from one that lowers it.
bool allowCoreDumps() {
    rlimit lim{};
    if (::getrlimit(RLIMIT_CORE, &lim) != 0 || lim.rlim_max == 0)
        return false;
    lim.rlim_cur = lim.rlim_max == RLIM_INFINITY ? rlim_t(1) << 30 : lim.rlim_max;
    return ::setrlimit(RLIMIT_CORE, &lim) == 0;
}

// "Max core file size  0  0  bytes" from /proc/<pid>/limits, as soft/hard.
QByteArray coreLimitOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("Max core file size")) {
            const QList<QByteArray> words = line.mid(18).simplified().split(' ');
            return words.size() >= 2 ? words[0] + '/' + words[1] : QByteArray();
        }
    return {};
}

} // namespace

class TestProcessHardening : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!allowCoreDumps())
            QSKIP("core dumps are forbidden here already (hard limit 0)");
    }

    // In a child of our own, so this test process keeps its dumps.
    void functionTurnsDumpsOff() {
        int fds[2];
        QVERIFY(::pipe(fds) == 0);
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            ::close(fds[0]);
            const int before = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
            const bool ok = hardenProcess();
            rlimit lim{};
            ::getrlimit(RLIMIT_CORE, &lim);
            const long report[] = {before, ok ? 1 : 0, long(lim.rlim_cur), long(lim.rlim_max),
                                   ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0)};
            (void)!::write(fds[1], report, sizeof report);
            ::_exit(0);
        }
        ::close(fds[1]);
        long report[5] = {-1, -1, -1, -1, -1};
        const ssize_t n = ::read(fds[0], report, sizeof report);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        QCOMPARE(n, ssize_t(sizeof report));
        QCOMPARE(report[0], 1L); // dumpable before: the test shows a change
        QCOMPARE(report[1], 1L);
        QCOMPARE(report[2], 0L);
        QCOMPARE(report[3], 0L);
        QCOMPARE(report[4], 0L);
    }

    // The programs call it themselves: their core limit, read from outside
    // while they run, is 0 although they were started with dumps allowed.
    void programsStartWithDumpsOff_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("notivar") << QStringLiteral(NOTIVAR_PROGRAM) << QStringList{};
        QTest::newRow("notivar-gen")
            << QStringLiteral(NOTIVAR_GEN) << QStringList{"--entries", "100000000"};
        // The test helpers hold the owner password too.
        QTest::newRow("store_station")
            << QStringLiteral(STORE_STATION) << QStringList{"lock", "5000"};
    }

    void programsStartWithDumpsOff() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("NOTIVAR_OWNER_PASSWORD_FILE");
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("NOTIVAR_NO_SPELLCHECK", "1");
        env.insert("NOTIVAR_TEST_PASSWORD", "station pw");
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
        QByteArray limit;
        for (int i = 0; i < 200 && p.state() == QProcess::Running; ++i) {
            limit = coreLimitOf(p.processId());
            if (limit == "0/0")
                break;
            QTest::qWait(25);
        }
        p.kill();
        p.waitForFinished();
        QCOMPARE(limit, QByteArray("0/0"));
    }
};

QTEST_GUILESS_MAIN(TestProcessHardening)
#include "tst_processhardening.moc"
