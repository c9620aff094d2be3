// Screenshots of the entry form adding and changing an entry, for looking
// at positions, colours and the icon: run under xvfb-run with an output folder.
#include "tivetform/TivetFormFixture.h"

#include "platform/core/Pictures.h"
#include "platform/core/WordVersion.h"
#include "platform/widgets/Picker.h"

#include <cstdio>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

using namespace notivar;
using notivar::test::TivetFormFixture;
using store::TableId;

namespace {

// Pending events are handled first, so that the form is laid out and painted before it is grabbed.
// Each call writes two pictures, the form alone and the whole screen: insert.png is joined by
// insert-screen.png.
void shoot(QWidget* form, const QString& path) {
    QApplication::processEvents();
    form->grab().save(path);
    QApplication::primaryScreen()->grabWindow(0).save(QString(path).replace(".png", "-screen.png"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    globals::setWordVersion(lookUpWordVersion());
    TivetFormFixture fx;
    // Set again because the fixture's constructor blanks the version; with a blank one the form
    // hides its spell-check button and the pictures would lack it.
    globals::setWordVersion(lookUpWordVersion());
    for (const char* name : {"Networking", "Printing", "apple hardware", "Shell"})
        fx.add(TableId::Category, name);
    for (const char* name : {"Linux", "Windows 95", "MS-DOS", "OS/2"})
        fx.add(TableId::OpSys, name);

    fx.primeInsert();
    fx.run(forms::REQ_INSERT, [&](forms::FormWindow* form) {
        shoot(form, out + "/insert.png");
        auto* picker = form->findChild<Picker*>("?CTGR:DESCRIPTION");
        picker->showPopup();
        QApplication::processEvents();
        shoot(form, out + "/insert-list.png");
        picker->hidePopup();
        // Cancel closes the form, which lets run return; the entry pictured here is not stored.
        form->findChild<QPushButton*>("?CANCEL")->click();
    });

    const int n = fx.addEntry("Printing a man page", 2, "Printing", 1, "Linux",
                              "man -t ls | lpr\nprints the page of ls.");
    // The entry just inserted is still in the buffer, so its date is set there and written back;
    // readForChange then reads the dated entry from the table.
    fx.context.tivet().dateOfRecord = pictures::dayNumberFromDate(QDate(2006, 1, 5));
    if (fx.context.relation(TableId::Tivet).update(false) != notivar::store::UpdateResult::Ok) {
        std::fprintf(stderr, "the entry could not be changed\n");
        return 1;
    }
    fx.readForChange(n);
    fx.run(forms::REQ_CHANGE, [&](forms::FormWindow* form) {
        shoot(form, out + "/change.png");
        form->findChild<QPushButton*>("?CANCEL")->click();
    });
    return 0;
}
