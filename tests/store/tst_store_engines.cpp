// Our statically linked SQLCipher and Qt's SQLite plugin in one process:
// each serves its own caller, and the program exports no sqlite3_ symbol.
#include "StoreFixture.h"

#include "store/core/Backend.h"
#include "store/core/Context.h"
#include "store/core/TableManager.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::StoreFixture;

namespace {
QStringList rows(sqlite3* db, const char* sql) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    return out;
}
} // namespace

class TestStoreEngines : public QObject {
    Q_OBJECT
private slots:
    void twoEnginesCoexist();
    void noSqliteSymbolExported();
    void backendIsChosenOnce();
};

// A connection named after the first use changes nothing: what was
// opened and what is opened next are on the same engine.
void TestStoreEngines::backendIsChosenOnce() {
    Backend& first = backend();
    const QByteArray before = serverConnection();
    setServerConnection(before.isEmpty() ? "host=/nonexistent dbname=notivar" : "");
    const auto back = qScopeGuard([&] { setServerConnection(before); });
    QCOMPARE(&backend(), &first);
}

void TestStoreEngines::twoEnginesCoexist() {
    StoreFixture f("pw");
    Context ctx;
    ctx.table(TableId::OpSys).open();
    QVERIFY(ctx.table(TableId::OpSys).primeRecord());

    {
        QSqlDatabase qt = QSqlDatabase::addDatabase("QSQLITE", "qt-side");
        qt.setDatabaseName(f.path("qt.sqlite"));
        QVERIFY(qt.open());
        QSqlQuery q(qt);
        QVERIFY(q.exec("SELECT sqlite_version()") && q.next());
        const QString qtVersion = q.value(0).toString();
        QVERIFY2(qtVersion != "3.15.2", qPrintable(qtVersion));
        QVERIFY(q.exec("PRAGMA cipher_version"));
        QVERIFY(!q.next());
        QVERIFY(q.exec("CREATE TABLE t(a)") && q.exec("INSERT INTO t VALUES (1)"));
        // Run the store again while Qt's connection is open.
        sqlite3* db = rawConnection(static_cast<SqlCipherEngine&>(ctx.engine(FileId::Notivar)));
        QCOMPARE(rows(db, "SELECT sqlite_version()"), QStringList{"3.15.2"});
        QCOMPARE(rows(db, "PRAGMA cipher_version").size(), 1);
        QVERIFY(ctx.table(TableId::OpSys).primeRecord());
        qt.close();
    }
    QSqlDatabase::removeDatabase("qt-side");
    QFile qtFile(f.path("qt.sqlite"));
    QVERIFY(qtFile.open(QIODevice::ReadOnly));
    QVERIFY(qtFile.read(16).startsWith("SQLite format 3")); // Qt's file stays plain
    QFile ours(f.path("Notivar.TPS"));
    QVERIFY(ours.open(QIODevice::ReadOnly));
    QVERIFY(!ours.read(16).startsWith("SQLite format 3"));
    ctx.table(TableId::OpSys).close();
}

void TestStoreEngines::noSqliteSymbolExported() {
    // The program itself, where Qt Help loads Qt's SQLite plugin, and this
    // test beside it: `nm -D` lists what each exports, and the statically
    // linked engine must stay inside.
    const QString program = QStringLiteral(NOTIVAR_PROGRAM);
    QVERIFY2(QFileInfo::exists(program), qPrintable(program));
    for (const QString& file : {program, QCoreApplication::applicationFilePath()}) {
        QProcess nm;
        nm.start("nm", {"-D", "--defined-only", file});
        QVERIFY2(nm.waitForFinished(30000) && nm.exitStatus() == QProcess::NormalExit &&
                     nm.exitCode() == 0,
                 "nm is needed (binutils)");
        const QString out = QString::fromLatin1(nm.readAllStandardOutput());
        QVERIFY2(!out.contains(" sqlite3_"), qPrintable(file + ": " + out.left(2000)));
    }
}

QTEST_GUILESS_MAIN(TestStoreEngines)
#include "tst_store_engines.moc"
