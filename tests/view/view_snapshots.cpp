// Renders the view window and the two small forms with sample data to PNGs,
// to look at them (not a test):
//   xvfb-run -a view_snapshots <out-folder>
// Works in a temporary folder; the data files are made there.
#include "app/forms/FormRequest.h"
#include "browse/view/ViewTivet.h"
#include "browse/view/ViewTivetWindow.h"
#include "edit/category/CategoryForm.h"
#include "edit/opsys/OpSysForm.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/MessagePresenter.h"
#include "platform/core/Pictures.h"
#include "platform/core/Procedures.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace notivar;
using store::TableId;

namespace {

// Builds one sample entry in a temporary folder and saves three PNGs: the view window and the
// category and operating system forms. storeName adds the two lookup records first, because the
// entry holds their numbers. main then opens the view on that entry and arms a timer; everything
// after that runs inside app.exec(), where the timer grabs the view and calls the two forms in
// turn. snapForm has to be called before each form, since its own timer grabs and cancels the form
// while that is open.
int storeName(TableId table, const QString& name) {
    store::Context ctx;
    ctx.relation(table).open();
    ctx.table(table).primeRecord();
    ctx.buffer(table).setFieldValue(2, name);
    ctx.table(table).insert();
    // Field 1 is read from the same buffer after the insert; it is the number by which the sample
    // entry refers to this record.
    return int(ctx.buffer(table).fieldValue(1).toLongLong());
}

// Grabs the form once it shows, then cancels it.
void snapForm(const QString& name, const QString& out) {
    // The strings are captured by value because the timer fires after snapForm has returned. If no
    // visible top-level widget has this object name after 300 ms, nothing is grabbed or cancelled.
    QTimer::singleShot(300, [name, out] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) {
                w->grab().save(out);
                std::printf("%s: %dx%d\n", qPrintable(out), w->width(), w->height());
                w->findChild<QWidget*>("?CANCEL")->setFocus();
                // The click is invoked by name, so the button's class need not be known here.
                QMetaObject::invokeMethod(w->findChild<QObject*>("?CANCEL"), "click");
            }
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: view_snapshots <out-folder>\n");
        return 2;
    }
    // Made absolute before setCurrent below; a relative folder would otherwise be looked for
    // inside the temporary folder, which is removed at the end.
    const QString outDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    // Every question is answered No and shown on stderr.
    struct : MessagePresenter {
        MessageButton ask(const MessageRequest& request) override {
            std::fprintf(stderr, "message: %s: %s\n", qPrintable(request.title),
                         qPrintable(request.text));
            // A message that offers no No button gets Ok.
            return request.buttons & No ? No : Ok;
        }
    } presenter;
    ErrorManager::instance().setPresenter(&presenter);
    ErrorManager::instance().setFatalHandler([](Msg) {});

    const int cat = storeName(TableId::Category, "Networking");
    const int os = storeName(TableId::OpSys, "Windows XP");
    int number = 0;
    {
        store::Context ctx;
        ctx.relation(TableId::Tivet).open();
        ctx.table(TableId::Tivet).primeRecord();
        store::TivetRecord& r = ctx.tivet();
        r.category = cat;
        r.os = os;
        r.dateOfRecord = pictures::dayNumberFromDate(QDate(2006, 1, 5));
        store::setFieldText(r.title, "Mapping a network drive from the command line");
        QString body;
        for (int i = 1; i <= 40; ++i)
            body +=
                QStringLiteral("Step %1: net use Z: \\\\server\\share /persistent:yes\n").arg(i);
        ctx.buffer(TableId::Tivet).setMemoText(body);
        ctx.table(TableId::Tivet).insert();
        number = int(r.recordNumber);
    }

    QMdiArea area;
    area.resize(760, 560);
    area.show();
    Procedures::setDocumentArea(&area);
    // The number is passed through a global, so it has to be set before openViewTivet, as does the
    // document area.
    globals::setPassedRecordNumber(number);
    browse::openViewTivet();
    // The lambda may hold main's locals by reference: it runs within app.exec(), while they still
    // exist.
    QTimer::singleShot(400, [&] {
        area.grab().save(outDir + "/ViewTivet.png");
        std::printf("%s\n", qPrintable(outDir + "/ViewTivet.png"));

        store::Context ctx;
        ctx.relation(TableId::Category).open();
        ctx.table(TableId::Category).primeRecord();
        store::setFieldText(ctx.category().description, "Network tools");
        ctx.passedRequest() = forms::REQ_INSERT;
        snapForm("UpdateCategory", outDir + "/UpdateCategory.png");
        edit::UpdateCategory(ctx);

        ctx.relation(TableId::OpSys).open();
        ctx.table(TableId::OpSys).primeRecord();
        store::setFieldText(ctx.opSys().name, "Windows 2000");
        ctx.passedRequest() = forms::REQ_INSERT;
        snapForm("UpdateOpSys", outDir + "/UpdateOpSys.png");
        edit::UpdateOpSys(ctx);
        app.quit();
    });
    return app.exec();
}
