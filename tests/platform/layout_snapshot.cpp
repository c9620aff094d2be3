// Renders a window layout to a PNG, to look at fonts and proportions:
//   xvfb-run -a layout_snapshot <name or path.json> out.png
// Lists get a few sample rows so their columns show.
#include "platform/core/ListFormat.h"
#include "platform/core/Pictures.h"
#include "platform/widgets/ListColumns.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <cstdio>

using namespace notivar;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: layout_snapshot <layout> <out.png>\n");
        return 2;
    }
    QString error;
    const auto layout = WindowLayout::load(QString::fromLocal8Bit(argv[1]), &error);
    if (!layout) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QWidget window;
    WindowControls* controls = WindowControls::build(*layout, &window);
    for (const ControlDef& def : layout->controls) {
        // Only a control that is a table view and whose format string parses gets sample rows; the
        // rest keep what the layout gave them.
        auto* list = controls->get<QTableView>(def.label);
        const auto format = ListFormat::parse(def.format);
        if (!list || !format)
            continue;
        // The list is the model's parent, so the model lives exactly as long as the view that
        // shows it.
        auto* model = new QStandardItemModel(0, format->count(), list);
        for (int c = 0; c < format->count(); ++c)
            model->setHeaderData(c, Qt::Horizontal, format->column(c).header);
        for (int r = 1; r <= 4; ++r) {
            QList<QStandardItem*> row;
            for (int c = 0; c < format->count(); ++c) {
                const Picture p = Picture::parse(format->column(c).picture);
                QString text = QStringLiteral("Sample text %1").arg(r);
                // The column's picture chooses the sample. Row 3 shows 3702 in a number column, 5
                // March 2006 in a date column and "Sample text 3" in the rest.
                if (p.kind() == Picture::Kind::Number)
                    text = p.format(r * 1234);
                else if (p.kind() == Picture::Kind::Date)
                    text = p.format(pictures::dayNumberFromDate(QDate(2006, r, 5)));
                row.append(new QStandardItem(text));
            }
            model->appendRow(row);
        }
        list->setModel(model);
        // Comes after setModel because a table view has no columns to format until its model
        // supplies them.
        applyListFormat(list, *format, controls->units());
    }
    window.show();
    const QString out = QString::fromLocal8Bit(argv[2]);
    // Runs inside app.exec(), so the window has 300 ms of event handling to be laid out and
    // painted before the grab. The captured locals of main outlive the callback, since exec
    // returns only after quit.
    QTimer::singleShot(300, [&] {
        window.grab().save(out);
        std::printf("%s: %dx%d px, unit %.3f x %.3f px, font %s\n", qPrintable(out), window.width(),
                    window.height(), controls->units().horizontalUnit(),
                    controls->units().verticalUnit(), qPrintable(window.font().family()));
        app.quit();
    });
    return app.exec();
}
