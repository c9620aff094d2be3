// An import in a process of its own: inout_station <file>. Prints "storing"
// once it is writing entries, then goes on slowly, so that a test can kill
// it inside the import's transaction, or write beside it.
// inout_station --add N: a station adding N entries as the entry form does,
// printing what it shows while it waits for the write lock. The owner
// password comes from NOTIVAR_TEST_PASSWORD.
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/MessagePresenter.h"
#include "platform/core/ProcessHardening.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/LockWaits.h"
#include "store/core/TableManager.h"
#include "store/inout/Importer.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

using namespace notivar;
using namespace notivar::store;

namespace {

// A station that meets any message gives up at once, saying which: no
// retrying past the wait limit.
class GivingUp : public MessagePresenter {
public:
    MessageButton ask(const MessageRequest& request) override {
        std::printf("message: %s: %s\n", request.title.toUtf8().constData(),
                    request.text.toUtf8().constData());
        std::fflush(stdout);
        std::exit(4);
    }
};

} // namespace

int main(int argc, char** argv) {
    hardenProcess(); // it holds the owner password, as the programs do
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    globals::setOwnerPassword(qgetenv("NOTIVAR_TEST_PASSWORD"));
    ErrorManager::instance().setFatalHandler([](Msg) { std::exit(3); });
    Context ctx;
    if (qstrcmp(argv[1], "--add") == 0 && argc > 2) {
        static GivingUp presenter;
        ErrorManager::instance().setPresenter(&presenter);
        lockwaits::setNoticeHandler([](const QString& text) {
            if (!text.isEmpty())
                std::printf("%s\n", text.toUtf8().constData());
            std::fflush(stdout);
        });
        TableManager& t = ctx.table(TableId::Tivet);
        t.open();
        for (int i = 0; i < std::atoi(argv[2]); ++i) {
            if (!t.primeRecord())
                return 1;
            setFieldText(ctx.tivet().title, QStringLiteral("beside the import %1").arg(i));
            if (!t.insert())
                return 1;
        }
        t.close();
        return 0;
    }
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
