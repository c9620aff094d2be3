#include "MainFrame.h"

#include "AboutWindow.h"
#include "CloseDown.h"
#include "FrameCommands.h"
#include "WindowMenu.h"

#include "app/forms/FormWindow.h"
#include "app/forms/WindowProcedure.h"
#include "app/frame/StoreStatus.h"
#include "app/inout/EntryCommands.h"
#include "app/splash/Copyright.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/Procedures.h"
#include "platform/help/HelpEngine.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/StatusBarZones.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"
#include "platform/widgets/WindowMemory.h"
#include "store/core/Backend.h"
#include "store/core/Context.h"
#include "store/core/LockWaits.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QThread>
#include <QTimer>

namespace notivar::frame {

namespace {

MainFrame* g_current = nullptr;

// The frame's own initialisation step: the owner password is loaded before
// the window opens, so before any table can be opened.
class FrameProcedure : public forms::WindowProcedure {
public:
    using WindowProcedure::WindowProcedure;

protected:
    bool prime() override { return loadOwnerPasswordSetting(); }
};

WindowLayout frameLayout() {
    QString error;
    if (auto layout = WindowLayout::load(QStringLiteral("Main"), &error))
        return *layout;
    qWarning("Main layout: %s", qPrintable(error));
    WindowLayout fallback;
    fallback.name = QStringLiteral("Main");
    fallback.title = QStringLiteral("Notivar v1.000");
    fallback.width = 427;
    fallback.height = 269;
    fallback.help = QStringLiteral("~Contents");
    fallback.frame = WindowLayout::Frame::Fixed;
    fallback.minimizeBox = true;
    fallback.statusZones = {-1, 80, 120, 45};
    return fallback;
}

} // namespace

MainFrame::MainFrame(FrameOptions options, store::Context* context)
    : m_ownContext(context ? nullptr : std::make_unique<store::Context>()),
      m_context(context ? *context : *m_ownContext), m_options(std::move(options)) {
    g_current = this;
    setObjectName(QStringLiteral("Main"));
    m_procedure = std::make_unique<FrameProcedure>(
        m_context, forms::WindowSettings{QStringLiteral("Main"), {}, {}}, *this);
    m_help = std::make_unique<help::HelpEngine>(
        m_options.helpFile.isEmpty() ? help::HelpEngine::defaultHelpFile() : m_options.helpFile);

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("documentArea"));
    // Closing a window goes back to the one the user came from (a view
    // opened from the search returns to the search), not to the oldest.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // Windows beyond the client area (after Tile or Cascade) stay reachable.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);

    m_controls = WindowControls::build(frameLayout(), this);
    m_actions = m_controls->buildMenus(menuBar());
    m_zones = std::make_unique<StatusBarZones>(statusBar(), m_controls->layout().statusZones,
                                               m_controls->units());
    statusBar()->setSizeGripEnabled(false);
    // The count and the last save in the second and third zones.
    new frame::StoreStatus(m_zones->zone(1), m_zones->zone(2), this);
    if (QMenu* windows = menu(QStringLiteral("?WINDOWMENU")))
        m_windowMenu = new WindowMenu(windows, m_area);
    connectCommands();
    applyFrame();
    rememberPlace(this, QStringLiteral("Main"));

    // Once the list is closed the frame says how to open it again.
    m_emptyNote = new QLabel(tr("The list of entries is closed.\nOpen it again with Window "
                                "\u25B8 Entries, or press Ctrl+L."),
                             m_area->viewport());
    m_emptyNote->setObjectName(QStringLiteral("emptyFrameNote"));
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->setWordWrap(true);
    m_emptyNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyNote->hide();
    m_area->viewport()->installEventFilter(this);
    connect(m_area, &QMdiArea::subWindowActivated, this, &MainFrame::updateEmptyNote);

    Procedures::setDocumentArea(m_area);
    WindowBehaviour::setDefaultStatusSink(m_zones.get());
    WindowBehaviour::setDefaultHelpRequester([this](const QString& k) { requestHelp(k); });
    // A wait for another station's long write holds this thread: the notice
    // is painted at once, and cleared when the wait ends.
    store::lockwaits::setNoticeHandler([](const QString& text) {
        if (!g_current || QThread::currentThread() != g_current->thread())
            return;
        QStatusBar* bar = g_current->statusBar();
        if (text.isEmpty())
            bar->clearMessage();
        else
            bar->showMessage(text);
        bar->repaint();
    });
}

MainFrame::~MainFrame() {
    store::lockwaits::setNoticeHandler(nullptr);
    if (m_procedure->started() && !m_procedure->ended())
        finish();
    if (Procedures::documentArea() == m_area)
        Procedures::setDocumentArea(nullptr);
    if (WindowBehaviour::defaultStatusSink() == m_zones.get())
        WindowBehaviour::setDefaultStatusSink(nullptr);
    WindowBehaviour::setDefaultHelpRequester({});
    if (g_current == this)
        g_current = nullptr;
}

forms::FormWindow* MainFrame::visibleForm() {
    const QList<forms::FormWindow*> forms = forms::FormWindow::runningForms();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

void MainFrame::updateEmptyNote() {
    const bool empty = openDocuments(m_area).isEmpty();
    if (empty) {
        m_emptyNote->resize(m_area->viewport()->size());
        m_emptyNote->lower();
    }
    m_emptyNote->setVisible(empty && m_browseStarted && !m_closed);
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area->viewport()) {
        switch (event->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::Resize:
            // After the child has settled (a sub-window shows when added).
            QTimer::singleShot(0, this, &MainFrame::updateEmptyNote);
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

MainFrame* MainFrame::current() {
    return g_current;
}

void MainFrame::applyFrame() {
    const WindowLayout& layout = m_controls->layout();
    setWindowFlags(layout.windowFlags());
    if (!layout.icon.isEmpty())
        setWindowIcon(QIcon(QStringLiteral(":/icons/") + layout.icon));

    // The layout's size is the client area the document windows share; the
    // menu bar and the status bar come on top of it.
    const QSize client = m_controls->units().toPixels(QSize(layout.width, layout.height));
    if (layout.frame == WindowLayout::Frame::Fixed) {
        m_area->setFixedSize(client);
        setFixedSize(sizeHint());
    } else {
        m_area->setMinimumSize(client);
        resize(sizeHint());
    }
}

void MainFrame::connectCommands() {
    const auto on = [this](const char* label, auto slot) {
        if (QAction* a = action(QLatin1String(label)))
            connect(a, &QAction::triggered, this, slot);
    };
    const auto clipboard = [](ClipboardCommand command) {
        return [command] {
            QWidget* target = clipboardTarget();
            sendClipboardCommand(target, command);
            // The menu took the activation from a form: back to where the
            // user was typing.
            if (target && target->window() != QApplication::activeWindow()) {
                target->window()->activateWindow();
                target->setFocus(Qt::OtherFocusReason);
            }
        };
    };
    m_entryCommands = new inoutwindows::EntryCommands(
        this, [this] { return entryList(); }, printer());
    on("?PRINT", [this] { m_entryCommands->print(); });
    on("?PRINTPREVIEW", [this] { m_entryCommands->printPreview(); });
    on("?EXPORTPDF", [this] { m_entryCommands->exportPdf(); });
    on("?EXPORT", [this] { m_entryCommands->exportEntries(); });
    on("?IMPORT", [this] { m_entryCommands->importEntries(); });
    on("?PRINTSETUP", [this] { printSetup(); });
    on("?EXIT", [this] { close(); });
    on("?UNDO", clipboard(ClipboardCommand::Undo));
    on("?REDO", clipboard(ClipboardCommand::Redo));
    on("?CUT", clipboard(ClipboardCommand::Cut));
    on("?COPY", clipboard(ClipboardCommand::Copy));
    on("?PASTE", clipboard(ClipboardCommand::Paste));
    on("?SELECTALL", clipboard(ClipboardCommand::SelectAll));
    // The platform's keys, shown in the menu. A focused entry takes them
    // itself (it overrides the shortcuts), so they act the same either way.
    const std::pair<const char*, QKeySequence::StandardKey> editKeys[] = {
        {"?UNDO", QKeySequence::Undo},   {"?REDO", QKeySequence::Redo},
        {"?CUT", QKeySequence::Cut},     {"?COPY", QKeySequence::Copy},
        {"?PASTE", QKeySequence::Paste}, {"?SELECTALL", QKeySequence::SelectAll}};
    for (const auto& [label, key] : editKeys)
        if (QAction* a = action(QLatin1String(label)))
            a->setShortcuts(key);
    if (QAction* entries = action(QStringLiteral("?ENTRIES")))
        entries->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_L));
    // F10 opens the menu bar from anywhere in the frame, also where a
    // document window's own button has taken the menu's Alt key.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        const QList<QAction*> menus = menuBar()->actions();
        if (!menus.isEmpty())
            menuBar()->setActiveAction(menus.first());
    });
    on("?TILE", [this] { tileSideBySide(m_area); });
    on("?CASCADE", [this] { cascade(m_area); });
    on("?ENTRIES", [this] { showBrowse(); });
    on("?FIND", [] {
        if (WindowStarter search = Procedures::starter(QStringLiteral("SearchTivet")))
            search();
    });
    on("?HISTORY", [] {
        if (WindowStarter history = Procedures::starter(QStringLiteral("History")))
            history();
    });
    on("?JOURNAL", [] {
        if (WindowStarter journal = Procedures::starter(QStringLiteral("Journal")))
            journal();
    });
    on("?DELETED", [] {
        if (WindowStarter deleted = Procedures::starter(QStringLiteral("DeletedEntries")))
            deleted();
    });
    // Ctrl+H, as Ctrl+F, from the browse and the view windows.
    if (QAction* history = action(QStringLiteral("?HISTORY")))
        history->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_H));
    // Ctrl+F from any document window of the frame.
    if (QAction* find = action(QStringLiteral("?FIND")))
        find->setShortcut(QKeySequence::Find);
    on("?ARRANGE", [this] { arrangeIcons(m_area); });
    on("?HELPINDEX", [this] { m_help->showContents(); });
    on("?HELPSEARCH", [this] { m_help->showSearch(); });
    on("?HELPONHELP", [this] { m_help->showHowToUseHelp(); });
    on("?ABOUT", [this] { (new AboutWindow(m_help->helpFile(), this))->show(); });
}

QAction* MainFrame::action(const QString& label) const {
    for (QAction* a : m_actions) {
        if (a->objectName() == label)
            return a;
    }
    return nullptr;
}

QMenu* MainFrame::menu(const QString& label) const {
    QAction* a = action(label);
    return a ? a->menu() : nullptr;
}

StatusSink& MainFrame::statusSink() {
    return *m_zones;
}

bool MainFrame::open() {
    return m_procedure->start();
}

uint8_t MainFrame::finish() {
    return m_procedure->end();
}

int MainFrame::run() {
    QPointer<MainFrame> self(this);
    if (open() && isVisible() && !m_closed) {
        QEventLoop loop;
        connect(this, &MainFrame::closed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (self)
        finish();
    return 0;
}

void MainFrame::openWindow() {
    // Where the user left it, else in the middle of the screen.
    if (!hasRememberedPlace(QStringLiteral("Main")))
        centreOnScreen(this);
    show();
}

void MainFrame::requestHelp(const QString& keyword) {
    if (keyword.isEmpty())
        return; // a window without a help keyword (the splash)
    if (m_options.help)
        m_options.help(keyword);
    else
        m_help->showKeyword(keyword);
}

void MainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The window frame's size is known only now.
    if (!hasRememberedPlace(QStringLiteral("Main")))
        centreOnScreen(this);
    // The splash runs a loop of its own; let the show finish first.
    QMetaObject::invokeMethod(this, &MainFrame::windowOpened, Qt::QueuedConnection);
}

void MainFrame::windowOpened() {
    QPointer<MainFrame> self(this);
    // The key derivation the browse's first open needs runs beside the splash.
    store::backend().prepareOpen();
    if (m_options.showSplash)
        splash::Copyright(m_context, {m_options.splashLifetime});
    // The frame may have been closed meanwhile (a close-down event), and it
    // never starts a second browse.
    if (!self || m_closed || m_browseStarted)
        return;
    m_browseStarted = true;
    showBrowse();
}

QMdiSubWindow* MainFrame::browseWindow() const {
    for (QMdiSubWindow* child : openDocuments(m_area))
        if (child->widget() && child->widget()->objectName() == QLatin1String("BrowseTivet"))
            return child;
    return nullptr;
}

void MainFrame::showBrowse() {
    if (m_closed)
        return;
    // One browse at most: an open one is brought forward.
    if (QMdiSubWindow* open = browseWindow()) {
        showDocument(m_area, open);
        return;
    }
    if (WindowStarter browse = Procedures::starter(QStringLiteral("BrowseTivet")))
        browse();
}

QPrinter& MainFrame::printer() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

store::inout::EntryListProvider* MainFrame::entryList() const {
    // The active window's list (a search's results), else the browse's.
    if (QMdiSubWindow* active = m_area->activeSubWindow())
        if (auto* list = dynamic_cast<store::inout::EntryListProvider*>(active->widget()))
            return list;
    for (QMdiSubWindow* child : m_area->subWindowList())
        if (auto* list = dynamic_cast<store::inout::EntryListProvider*>(child->widget()))
            return list;
    return nullptr;
}

void MainFrame::printSetup() {
    QPageSetupDialog dialog(&printer(), this);
    dialog.setObjectName(QStringLiteral("PrintSetup"));
    dialog.exec();
}

bool MainFrame::event(QEvent* event) {
    if (event->type() == closeDownEventType()) {
        close();
        return true;
    }
    if (event->type() == QEvent::StatusTip) {
        // Highlighted menu items speak through the first zone, as the
        // controls of document windows do.
        m_zones->showStatus(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // Forms run nested loops: they are asked first, and the frame closes
    // again once their loops have unwound.
    if (!forms::FormWindow::runningForms().isEmpty()) {
        event->ignore();
        if (forms::FormWindow::closeAllForms())
            QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Every document window closes by its own rules; one that stays open
    // keeps the frame open.
    m_area->closeAllSubWindows();
    for (QMdiSubWindow* child : m_area->subWindowList()) {
        if (child->isVisible()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    m_closed = true;
    emit closed();
}

void MainFrame::keyPressEvent(QKeyEvent* event) {
    // Keys no document window took: they belong to the active document
    // window, else to the frame itself.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && (event->key() == Qt::Key_F1 || event->key() == Qt::Key_Escape)) {
        QMdiSubWindow* active = m_area->activeSubWindow();
        QWidget* document = active ? active->widget() : nullptr;
        if (event->key() == Qt::Key_F1) {
            if (WindowBehaviour* behaviour = WindowBehaviour::of(document))
                behaviour->requestHelp();
            else
                requestHelp(m_controls->layout().help);
        } else if (forms::FormWindow* form = visibleForm()) {
            // A form is what takes input now; the window it was called from
            // waits for it and must not be closed behind it.
            form->raise();
            form->activateWindow();
        } else if (active) {
            active->close();
        } else {
            close();
        }
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace notivar::frame
