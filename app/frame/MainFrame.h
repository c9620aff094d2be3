#pragma once

#include "app/forms/WindowHost.h"
#include "platform/widgets/StatusSink.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;

namespace notivar {
class StatusBarZones;
class WindowControls;
namespace forms {
class FormWindow;
class WindowProcedure;
} // namespace forms
namespace help {
class HelpEngine;
}
namespace store {
class Context;
namespace inout {
class EntryListProvider;
}
} // namespace store
namespace inoutwindows {
class EntryCommands;
}
} // namespace notivar

namespace notivar::frame {

class WindowMenu;

struct FrameOptions {
    QString helpFile;       // empty: the help collection built with the program
    HelpRequester help;     // keyword requests (F1); empty: the frame's help engine
    bool showSplash = true; // the banner before the browse starts
    int splashLifetime = 10000;
};

// The frame window "Main" built from its layout: an MDI client area as the
// central widget, the menu bar, four status zones, fixed size, centred.
//
// While it exists it is the program's frame for every other window:
//   - Procedures::documentArea() is its client area (document windows open there);
//   - WindowBehaviour's default status sink is its first status zone, and its
//     default help requester is the frame's help (F1 in every window);
//   - postCloseDown() (CloseDown.h) posts the close-down event to it.
// When it has opened it runs the splash and then, once, the starter
// registered as "BrowseTivet".
class MainFrame : public QMainWindow, public forms::WindowHost {
    Q_OBJECT
public:
    // Runs in `context` (its PASSEDREQUEST and PASSEDRESPONSE); a context of
    // its own when none is given.
    explicit MainFrame(FrameOptions options = {}, store::Context* context = nullptr);
    ~MainFrame() override;

    // The frame that exists now, or nullptr.
    static MainFrame* current();

    // The procedure's start: pushes "Main", takes the request, loads the owner
    // password and opens the window. False when the window was not opened.
    bool open();
    // The procedure's end: pops "Main" and writes the answer to PASSEDRESPONSE.
    uint8_t finish();
    // open(), the frame's events until it has closed, finish().
    int run();

    QMdiArea* documentArea() const { return m_area; }
    StatusSink& statusSink();
    StatusBarZones& statusZones() { return *m_zones; }
    help::HelpEngine& helpEngine() { return *m_help; }
    WindowControls* controls() const { return m_controls; }
    WindowMenu* windowMenu() const { return m_windowMenu; }
    QAction* action(const QString& label) const; // menu command or menu by label
    QMenu* menu(const QString& label) const;
    bool browseStarted() const { return m_browseStarted; }
    // The browse's document window, or nullptr when it is not open.
    QMdiSubWindow* browseWindow() const;
    // Brings the browse forward, or starts it when it is not open.
    void showBrowse();
    bool isClosed() const { return m_closed; }
    // The page set up with Print Setup, used by every print and PDF.
    QPrinter& printer();
    // What the File menu prints and exports: the active window's entry
    // list, else the browse's; nullptr when none is open.
    store::inout::EntryListProvider* entryList() const;

    // A help keyword: "~Topic" opens that topic, anything else the index.
    void requestHelp(const QString& keyword);

    // WindowHost
    void openWindow() override;
    void setTitle(const QString& title) override { setWindowTitle(title); }
    void focusControl(const QString&) override {}
    void closeWindow() override { close(); }
    void redisplay(const QString&) override {}

signals:
    void closed();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static forms::FormWindow* visibleForm();
    void updateEmptyNote();
    void applyFrame();
    void connectCommands();
    void windowOpened();
    void printSetup();

    std::unique_ptr<store::Context> m_ownContext;
    store::Context& m_context;
    FrameOptions m_options;
    std::unique_ptr<forms::WindowProcedure> m_procedure;
    std::unique_ptr<help::HelpEngine> m_help;
    std::unique_ptr<StatusBarZones> m_zones;
    std::unique_ptr<QPrinter> m_printer;
    WindowControls* m_controls = nullptr;
    WindowMenu* m_windowMenu = nullptr;
    inoutwindows::EntryCommands* m_entryCommands = nullptr;
    QMdiArea* m_area = nullptr;
    QLabel* m_emptyNote = nullptr;
    QList<QAction*> m_actions;
    bool m_shown = false;
    bool m_browseStarted = false;
    bool m_closed = false;
};

} // namespace notivar::frame
