// An import in a process of its own: inout_station <file>. Prints "storing"
// once it is writing entries, then goes on slowly, so that a test can kill
// it inside the import's transaction. The owner password comes from
// NOTIVAR_TEST_PASSWORD.
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/ProcessHardening.h"
#include "store/core/Context.h"
#include "store/inout/Importer.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

using namespace notivar;
using namespace notivar::store;

int main(int argc, char** argv) {
    hardenProcess(); // it holds the owner password, as the programs do
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    globals::setOwnerPassword(qgetenv("NOTIVAR_TEST_PASSWORD"));
    ErrorManager::instance().setFatalHandler([](Msg) { std::exit(3); });
    Context ctx;
    const QString path = QString::fromLocal8Bit(argv[1]);
    inout::Importer importer(ctx, path, *inout::importFormatOf(path));
    inout::ImportSummary summary;
    bool told = false;
    const Outcome out = importer.run(summary, {}, [&](qint64 done, qint64 total) {
        if (done > total / 2) {
            if (!told)
                std::printf("storing\n");
            std::fflush(stdout);
            told = true;
            QThread::msleep(50);
        }
        return true;
    });
    return out.ok() && summary.written ? 0 : 1;
}
