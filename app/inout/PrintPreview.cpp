/*
 * Puts a tool bar with page and zoom controls above a PreviewPages view and keeps the two in step.
 * The constructor only builds and connects the widgets; layOut() must succeed before there are
 * pages to show, as it has the job count them and gives the view a callback that paints through
 * the job. Commands go from the tools to the view, and the view's signals come back through
 * showPage() and showZoom(), which block the controls' own signals so that no loop arises. The job
 * and the printer are held by reference and must outlive the dialog.
 */
#include "PrintPreview.h"

#include "app/inout/PreviewPages.h"
#include "app/inout/ProgressWindow.h"
#include "app/print/EntryPrintJob.h"
#include "platform/core/ErrorManager.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace notivar::inoutwindows {

namespace {

// Percentages offered in the zoom box; the ends, 10 and 500, match PreviewPages::kMinZoom and
// kMaxZoom.
constexpr int kZoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 500};

// The shortcut is added to the tool tip in the platform's notation, for example "First Page
// (Ctrl+Home)"; without a key the tip is the plain text.
QAction* addTool(QToolBar* tools, const char* name, const char* icon, const QString& text,
                 const QKeySequence& key = {}) {
    QAction* action = tools->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setToolTip(key.isEmpty() ? text
                                     : QStringLiteral("%1 (%2)").arg(
                                           text, key.toString(QKeySequence::NativeText)));
    return action;
}

} // namespace

PrintPreview::PrintPreview(print::EntryPrintJob& job, QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_job(job), m_printer(printer) {
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(QCoreApplication::translate("EntryCommands", "Print Preview"));
    m_tools = new QToolBar(this);
    m_tools->setObjectName(QStringLiteral("?TOOLS"));
    m_pages = new PreviewPages(this);
    m_pages->setObjectName(QStringLiteral("?PAGES"));
    m_pages->setAccessibleName(QCoreApplication::translate("PrintPreview", "Pages"));

    QAction* first = addTool(m_tools, "?FIRSTPAGE", "go-first",
                             QCoreApplication::translate("PrintPreview", "First Page"),
                             QKeySequence(Qt::CTRL | Qt::Key_Home));
    QAction* previous = addTool(m_tools, "?PREVIOUSPAGE", "go-previous",
                                QCoreApplication::translate("PrintPreview", "Previous Page"),
                                QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    m_page = new QSpinBox(m_tools);
    m_page->setObjectName(QStringLiteral("?PAGE"));
    m_page->setAccessibleName(QCoreApplication::translate("PrintPreview", "Page"));
    // With tracking on, typing 12 would go to page 1 before page 12; now valueChanged waits until
    // the entry is finished.
    m_page->setKeyboardTracking(false);
    m_tools->addWidget(m_page);
    m_of = new QLabel(m_tools);
    m_of->setObjectName(QStringLiteral("?PAGECOUNT"));
    m_tools->addWidget(m_of);
    QAction* next = addTool(m_tools, "?NEXTPAGE", "go-next",
                            QCoreApplication::translate("PrintPreview", "Next Page"),
                            QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    QAction* last = addTool(m_tools, "?LASTPAGE", "go-last",
                            QCoreApplication::translate("PrintPreview", "Last Page"),
                            QKeySequence(Qt::CTRL | Qt::Key_End));
    m_tools->addSeparator();
    QAction* fitWidth = addTool(m_tools, "?FITWIDTH", "zoom-fit-width",
                                QCoreApplication::translate("PrintPreview", "Fit Width"));
    QAction* fitPage = addTool(m_tools, "?FITPAGE", "zoom-fit-best",
                               QCoreApplication::translate("PrintPreview", "Fit Page"));
    QAction* zoomOut =
        addTool(m_tools, "?ZOOMOUT", "zoom-out",
                QCoreApplication::translate("PrintPreview", "Zoom Out"), QKeySequence::ZoomOut);
    m_zoom = new QComboBox(m_tools);
    m_zoom->setObjectName(QStringLiteral("?ZOOM"));
    m_zoom->setAccessibleName(QCoreApplication::translate("PrintPreview", "Zoom"));
    m_zoom->setEditable(true);
    // A typed percentage is applied by zoomChosen() but does not become a new item in the list.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    for (int step : kZoomSteps)
        m_zoom->addItem(QStringLiteral("%1%").arg(step), step);
    m_tools->addWidget(m_zoom);
    QAction* zoomIn =
        addTool(m_tools, "?ZOOMIN", "zoom-in",
                QCoreApplication::translate("PrintPreview", "Zoom In"), QKeySequence::ZoomIn);
    m_tools->addSeparator();
    QAction* printAction =
        addTool(m_tools, "?PRINT", "document-print",
                QCoreApplication::translate("PrintPreview", "Print…"), QKeySequence::Print);
    QAction* close = addTool(m_tools, "?CLOSE", "window-close",
                             QCoreApplication::translate("PrintPreview", "Close"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools);
    layout->addWidget(m_pages, 1);

    connect(first, &QAction::triggered, this, [this] { m_pages->setCurrentPage(1); });
    // On page 1 this asks for page 0, which setCurrentPage() clamps back to 1, so the action needs
    // no disabling at the ends.
    connect(previous, &QAction::triggered, this,
            [this] { m_pages->setCurrentPage(m_pages->currentPage() - 1); });
    connect(next, &QAction::triggered, this,
            [this] { m_pages->setCurrentPage(m_pages->currentPage() + 1); });
    connect(last, &QAction::triggered, this,
            [this] { m_pages->setCurrentPage(m_pages->pageCount()); });
    connect(m_page, &QSpinBox::valueChanged, m_pages, &PreviewPages::setCurrentPage);
    connect(m_pages, &PreviewPages::currentPageChanged, this, &PrintPreview::showPage);
    connect(fitWidth, &QAction::triggered, m_pages, &PreviewPages::fitWidth);
    connect(fitPage, &QAction::triggered, m_pages, &PreviewPages::fitPage);
    // Zooming in and out use the same factor, so one undoes the other except at the limits: 4.5 *
    // 1.25 = 5.625 is held at 5.
    connect(zoomIn, &QAction::triggered, this,
            [this] { m_pages->setZoom(m_pages->zoom() * 1.25); });
    connect(zoomOut, &QAction::triggered, this,
            [this] { m_pages->setZoom(m_pages->zoom() / 1.25); });
    connect(m_zoom, &QComboBox::activated, this, &PrintPreview::zoomChosen);
    // activated covers a choice from the list, editingFinished a typed value. Both may arrive for
    // one entry, which does no harm as the second sets the same zoom.
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, &PrintPreview::zoomChosen);
    connect(m_pages, &PreviewPages::zoomChanged, this, &PrintPreview::showZoom);
    connect(printAction, &QAction::triggered, this, [this] {
        emit printRequested();
        accept();
    });
    connect(close, &QAction::triggered, this, &QDialog::reject);
    // Shown once, after the paint that found it: a page whose entries could
    // not be read stays blank.
    connect(
        m_pages, &PreviewPages::pageFailed, this,
        [this](int) {
            // The view reports a failed page on every repaint. The flag is set before the message
            // is shown, so reports queued meanwhile end here, and it is not reset for the life of
            // the dialog.
            if (m_failShown)
                return;
            m_failShown = true;
            ErrorManager::instance().show(Msg::PrintError, {}, m_job.outcome().error);
        },
        Qt::QueuedConnection);
}

bool PrintPreview::layOut() {
    bool laidOut;
    {
        // The inner scope destroys the progress window as soon as the layout ends, before the
        // result is looked at or the view is filled.
        ProgressWindow progress(
            parentWidget(), QCoreApplication::translate("EntryCommands", "Laying out the pages…"));
        laidOut = m_job.layOut(m_printer, progress.progress());
    }
    // Nothing in the view or the tools has been changed at this point, so a cancelled or failed
    // layout leaves them as they were.
    if (!laidOut)
        return false;
    const int dpi = m_printer.resolution();
    const QPageLayout page = m_printer.pageLayout();
    // An empty job still gets the range 1 to 1. A new spin box stands at 0, so raising the minimum
    // moves it to 1 and calls setCurrentPage(), which returns at once while the view has no pages.
    m_page->setRange(1, std::max(1, m_job.pageCount()));
    m_of->setText(QCoreApplication::translate("PrintPreview", "of %1").arg(m_job.pageCount()));
    // Both rectangles are taken at the same resolution that is passed along, because the view
    // subtracts one corner from the other and scales by that dpi.
    m_pages->setPages(m_job.pageCount(), page.fullRectPixels(dpi), page.paintRectPixels(dpi), dpi,
                      [this](int number, QPainter& painter) {
                          // False from the job travels back through the PagePainter and makes the
                          // view emit pageFailed.
                          return m_job.paintPage(m_printer, number, painter);
                      });
    // setPages() emits no currentPageChanged, and zoomChanged only if the zoom differs, so both
    // controls are filled in here.
    showPage(m_pages->currentPage());
    showZoom(m_pages->zoom());
    return true;
}

void PrintPreview::showPage(int page) {
    // Without the blocker, setValue() would call setCurrentPage() and pull the page to the top of
    // the view while the user is still scrolling through it.
    const QSignalBlocker quiet(m_page);
    m_page->setValue(page);
}

void PrintPreview::showZoom(qreal zoom) {
    const QSignalBlocker quiet(m_zoom);
    // Only the text is rounded: a fitted zoom of 1.008 reads 101% while the view goes on using
    // 1.008.
    m_zoom->setEditText(QStringLiteral("%1%").arg(std::lround(zoom * 100)));
}

void PrintPreview::zoomChosen() {
    // The percent sign is optional, so "125%" and "125" both give 1.25. Text that is no number,
    // zero or a negative value is replaced by the zoom in use.
    QString text = m_zoom->currentText().trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    const double percent = text.toDouble(&ok);
    if (ok && percent > 0)
        m_pages->setZoom(percent / 100);
    else
        showZoom(m_pages->zoom());
}

} // namespace notivar::inoutwindows
