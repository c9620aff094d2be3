// Another copy of the program on the same record files, for the end-to-end
// tests. It runs in the working directory it is started in and loads the
// owner password from the same setting as the program.
//   integration_station title <number> <title>  changes an entry's title
//   integration_station lock                    holds Notivar.TPS locked (prints
//                                               "locked") until a line arrives on stdin
#include "platform/core/ErrorManager.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/ProcessHardening.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace notivar;
using namespace notivar::store;

int main(int argc, char** argv) {
    hardenProcess(); // it holds the owner password, as the programs do
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    ErrorManager::instance().setFatalHandler([](Msg) { std::exit(3); });
    if (!loadOwnerPasswordSetting())
        return 3;

    Context ctx;
    RelationManager& relation = ctx.relation(TableId::Tivet);
    TableManager& tivet = ctx.table(TableId::Tivet);
    relation.open();
    int status = 0;
    if (args[1] == QLatin1String("title") && args.size() == 4) {
        tivet.watch();
        if (!tivet.fetchByPosition(args[2].toLongLong()).ok())
            return 4;
        setFieldText(ctx.tivet().title, args[3]);
        status = relation.update(false) == UpdateResult::Ok ? 0 : 5;
    } else if (args[1] == QLatin1String("lock")) {
        if (!tivet.ensureOpen())
            return 6;
        sqlite3* db = rawConnection(static_cast<SqlCipherEngine&>(ctx.engine(FileId::Notivar)));
        if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 7;
        std::printf("locked\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            status = 8;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        status = 2;
    }
    relation.close();
    return status;
}
