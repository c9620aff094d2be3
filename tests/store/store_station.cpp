// Another station on the same record files, for the multi-process tests.
//   store_station insert <count> <tag> [<stop-file>]
//                                        adds entries, prints each number; stops
//                                        early once <stop-file> exists
//   store_station change <number> <title> [<description>]
//                                        changes an entry's title (and description)
//   store_station updates <count>        adds entries to UpDate.TPS
//   store_station prime <go-file>        holds a number as the entry form does
//                                        (prints "held <n>"), then saves the
//                                        entry once <go-file> exists
//   store_station delete <number>        deletes an entry
//   store_station lock <ms>              holds Notivar.TPS locked, prints "locked"
//   store_station hold <ms> <times>      takes its turn to write <times> times,
//                                        each held <ms>, prints "holding" once
// The owner password comes from NOTIVAR_TEST_PASSWORD.
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/ProcessHardening.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

using namespace notivar;
using namespace notivar::store;

namespace {

// Every message to stderr; a question is answered No, so a failure ends the
// station instead of retrying for ever.
class StderrPresenter : public MessagePresenter {
public:
    MessageButton ask(const MessageRequest& r) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.title), qPrintable(r.text));
        return (r.buttons & No) ? No : r.defaultButton;
    }
};

} // namespace

int main(int argc, char** argv) {
    hardenProcess(); // it holds the owner password, as the programs do
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    globals::setOwnerPassword(qgetenv("NOTIVAR_TEST_PASSWORD"));
    ErrorManager::instance().setFatalHandler([](Msg) { std::exit(3); });
    static StderrPresenter presenter;
    ErrorManager::instance().setPresenter(&presenter);

    Context ctx;
    RelationManager& rel = ctx.relation(TableId::Tivet);
    TableManager& t = ctx.table(TableId::Tivet);
    rel.open();
    const QString& command = args[1];
    int status = 0;
    if (command == "insert") {
        const int count = args[2].toInt();
        const QString stop = args.value(4);
        for (int i = 0; i < count && (stop.isEmpty() || !QFileInfo::exists(stop)); ++i) {
            if (!t.primeRecord())
                return 4;
            setFieldText(ctx.tivet().title, QStringLiteral("%1 %2").arg(args.value(3)).arg(i));
            if (!t.insert())
                return 5;
            std::printf("%u\n", ctx.tivet().recordNumber);
            std::fflush(stdout); // committed: a station killed next must not lose the line
        }
    } else if (command == "updates") {
        RelationManager& updates = ctx.relation(TableId::UpDate);
        TableManager& u = ctx.table(TableId::UpDate);
        updates.open();
        for (int i = 0; i < args[2].toInt(); ++i) {
            if (!u.primeRecord())
                return 4;
            setFieldText(ctx.upDate().title, QStringLiteral("update %1").arg(i));
            if (!u.insert())
                return 5;
        }
        updates.close();
    } else if (command == "prime") {
        if (!t.primeRecord())
            return 4;
        std::printf("held %u\n", ctx.tivet().recordNumber);
        std::fflush(stdout);
        while (!QFileInfo::exists(args[2]))
            QThread::msleep(10);
        setFieldText(ctx.tivet().title, QStringLiteral("held entry"));
        if (!t.insert())
            return 5;
    } else if (command == "change") {
        t.watch();
        if (!t.fetchByPosition(args[2].toLongLong()).ok())
            return 6;
        setFieldText(ctx.tivet().title, args.value(3));
        if (args.size() > 4)
            t.buffer().setMemoText(args[4]);
        status = rel.update(false) == UpdateResult::Ok ? 0 : 7;
    } else if (command == "delete") {
        t.watch();
        if (!t.fetchByPosition(args[2].toLongLong()).ok())
            return 6;
        status = rel.deleteRecord() == DeleteResult::Ok ? 0 : 7;
    } else if (command == "hold") {
        // A writer whose commits are slow (a loaded disk) and that asks again
        // at once: SQLite's lock is free only for a moment between them.
        if (!t.ensureOpen())
            return 8;
        Engine& e = ctx.engine(FileId::Notivar);
        for (int i = 0; i < args.value(3).toInt(); ++i) {
            if (!e.begin(true).ok())
                return 10;
            if (i == 0) {
                std::printf("holding\n");
                std::fflush(stdout);
            }
            QThread::msleep(args[2].toULong());
            if (!e.commit().ok())
                return 11;
        }
    } else if (command == "lock") {
        if (!t.ensureOpen())
            return 8;
        sqlite3* db = rawConnection(static_cast<SqlCipherEngine&>(ctx.engine(FileId::Notivar)));
        if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 9;
        std::printf("locked\n");
        std::fflush(stdout);
        QThread::msleep(args[2].toULong());
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    std::fflush(stdout);
    rel.close();
    return status;
}
