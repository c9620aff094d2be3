// Where exports go: readable by the owner only whatever the umask, written
// whole or not at all over an earlier file, a failed write said as the
// system says it, and a pipe written as it is, never replaced by a file.
#include "InoutFixture.h"
#include "WriteConditions.h"

#include "store/inout/ExportFile.h"

#include <QDir>
#include <QtTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace notivar;
using namespace notivar::store;
using namespace notivar::store::inout;
using notivar::store::test::StoreFixture;

namespace {

constexpr QFile::Permissions kOwnerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Exports every entry to `file` and commits it; with `limit`, writes past
// that many bytes of a regular file fail (the store is opened before).
Outcome exportTo(Context& ctx, ExportFile& file, rlim_t limit = RLIM_INFINITY) {
    ExportReport report;
    OrderedEntries source(ctx, Key::TivetRecordNumber);
    QList<BrowseRow> rows;
    if (const auto st = source.nextPage(1, rows); !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    source.rewind();
    const test::FileSizeLimit writes(limit);
    const Outcome out = exportEntries(source, ExportFormat::Csv, file, report);
    return out.ok() && !file.commit() ? Outcome::failure(file.error()) : out;
}

} // namespace

class TestExportFile : public QObject {
    Q_OBJECT
private slots:
    void ownerOnlyUnderUmask022();
    void failedWriteKeepsTheEarlierFile();
    void pipeIsWrittenDirectly();
};

void TestExportFile::ownerOnlyUnderUmask022() {
    StoreFixture fx;
    Context ctx;
    test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("secret"), "plaintext"});
    const test::Umask mask(022);
    // A new file, one over an earlier file anyone could read, and one
    // through a link (the file it names is replaced, the link stays).
    test::writeFile(fx.path("earlier.csv"), "old");
    QVERIFY(QFile::setPermissions(fx.path("earlier.csv"),
                                  kOwnerOnly | QFile::ReadOther | QFile::ReadGroup));
    test::writeFile(fx.path("linked.csv"), "old");
    QVERIFY(QFile::link(fx.path("linked.csv"), fx.path("link.csv")));
    for (const char* name : {"new.csv", "earlier.csv", "link.csv"}) {
        ExportFile file(fx.path(name));
        QVERIFY(file.open());
        QCOMPARE(QFileInfo(file.writingName()).permissions(), kOwnerOnly);
        QVERIFY(exportTo(ctx, file).ok());
        QCOMPARE(QFileInfo(fx.path(name)).permissions(), kOwnerOnly);
        QVERIFY(readFile(fx.path(name)).contains("plaintext"));
    }
    QVERIFY(QFileInfo(fx.path("link.csv")).isSymLink());
    QVERIFY(readFile(fx.path("linked.csv")).contains("plaintext"));
}

void TestExportFile::failedWriteKeepsTheEarlierFile() {
    StoreFixture fx;
    Context ctx;
    test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("long"), QByteArray(4000, 'x')});
    const QByteArray earlier = "an earlier export the user kept";
    const QString target = fx.path("out.csv");
    test::writeFile(target, earlier);
    ExportFile file(target);
    QVERIFY(file.open());
    const Outcome out = exportTo(ctx, file, 1000);
    QVERIFY(!out.ok());
    QCOMPARE(out.error.text, QStringLiteral("File too large"));
    QCOMPARE(out.error.code, EFBIG);
    QVERIFY(!file.commit());
    QCOMPARE(readFile(target), earlier);
    QCOMPARE(QDir(fx.path(QString())).entryList({"out.csv*"}, QDir::Files), QStringList{"out.csv"});
}

// A named pipe (like a terminal or /dev/stdout) has no earlier file to keep:
// it gets the entries itself and stays a pipe.
void TestExportFile::pipeIsWrittenDirectly() {
    StoreFixture fx;
    Context ctx;
    test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("piped"), "through"});
    const QByteArray fifo = QFile::encodeName(fx.path("pipe"));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    // Read end first, so opening the write end does not wait.
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    ExportFile file(fx.path("pipe"));
    QVERIFY(file.open());
    QVERIFY(exportTo(ctx, file).ok());
    QByteArray got(1 << 16, '\0');
    const ssize_t n = ::read(reader, got.data(), size_t(got.size()));
    ::close(reader);
    QVERIFY(n > 0);
    got.resize(n);
    QCOMPARE(got, test::exportAll(ctx, ExportFormat::Csv));
    struct stat st;
    QCOMPARE(::stat(fifo.constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    QCOMPARE(QDir(fx.path(QString())).entryList({"pipe*"}, QDir::Files | QDir::System),
             QStringList{"pipe"});
}

QTEST_GUILESS_MAIN(TestExportFile)
#include "tst_exportfile.moc"
