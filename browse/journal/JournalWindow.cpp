/*
 * Shows journal records in a page-loaded list, with the highlighted record's origin and
 * description below it. The constructor builds the widgets and the list but reads no rows; start
 * has to follow, which joins the change feed, shows the window and makes the first fill through
 * orderChosen. From then on a highlight change in the list leads to follow, which fills the label
 * and the pane, and a change in the store leads to storeChanged, which has the list read its page
 * again. The list and the record reads share the window's own context, which must outlive the
 * list.
 */
#include "JournalWindow.h"

#include "browse/history/HistoryWindow.h"
#include "browse/list/BrowseList.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/ListFormat.h"
#include "platform/widgets/DialogUnits.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/WindowMemory.h"
#include "store/core/ChangeFeed.h"
#include "store/core/Context.h"
#include "store/core/JournalBrowseView.h"
#include "store/core/JournalHistory.h"
#include "store/core/TableManager.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace notivar::browse {

namespace {

// The entry list's columns, the entry's number first; the names are those
// saved with each copy. Headers are layout texts.
const char* const kFormat = "48R(2)|M~Entry~C(0)@n_10@80L(2)|M~Category~C(0)@s100@"
                            "55R(2)|M~Date~C(0)@d2b@50L(2)|M~OS~C(0)@s40@80L(2)|M~Title~C@s75@";
// kFormat is parsed at run time, where the translation tools do not see its headers;
// QT_TRANSLATE_NOOP marks the text for them and leaves the string as it is.
[[maybe_unused]] const char* const kHeaders[] = {QT_TRANSLATE_NOOP("Layout", "Entry")};

// The position in kTabs is also the tab's index: the constructor adds the tabs in this order and
// orderChosen looks the key up by index. The text is stored untranslated and goes through tr when
// the tab is made.
struct OrderTab {
    store::Key key;
    const char* text;
};
// The journal's orders, one tab each.
const OrderTab kTabs[] = {
    {store::Key::UpDateCatOsTitle,
     QT_TRANSLATE_NOOP("notivar::browse::JournalWindow", "Category Name")},
    {store::Key::UpDateOsCatTitle, QT_TRANSLATE_NOOP("notivar::browse::JournalWindow", "OS Name")},
    {store::Key::UpDateCategory,
     QT_TRANSLATE_NOOP("notivar::browse::JournalWindow", "Category Number")},
    {store::Key::UpDateOS, QT_TRANSLATE_NOOP("notivar::browse::JournalWindow", "OS Number")},
    {store::Key::UpDateTitle, QT_TRANSLATE_NOOP("notivar::browse::JournalWindow", "Title")},
};

} // namespace

JournalWindow::JournalWindow(QWidget* parent)
    : QWidget(parent), m_context(std::make_unique<store::Context>()) {
    setObjectName(QStringLiteral("Journal"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Journal"));

    m_orders = new QTabBar(this);
    m_orders->setObjectName(QStringLiteral("?JOURNAL:ORDER"));
    for (const OrderTab& tab : kTabs)
        m_orders->addTab(tr(tab.text));
    m_orders->setAccessibleName(tr("Order"));

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("?JOURNAL:LIST"));
    m_table->setAccessibleName(tr("Journal records"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // As the entry browse's list is made.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next widget instead of walking through its cells.
    m_table->setTabKeyNavigation(false);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // BrowseList::pageRows divides the height of the viewport by this section size, so it also
    // decides how many rows are read for a page.
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_table->font()).height() + 2);
    m_table->horizontalHeader()->setHighlightSections(false);
    // BrowseList puts its estimate bar in this slot. The table holds only the rows that fit, so a
    // bar shown as needed would have no reason to appear.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto view = std::make_unique<store::JournalBrowseView>(*m_context);
    // Taken before the move: the list owns the view from here on, and m_view is good only as long
    // as m_list lives.
    m_view = view.get();
    const auto format = ListFormat::parse(QString::fromLatin1(kFormat));
    // A format that does not parse falls back to an empty ListFormat.
    m_list = new BrowseList(*m_context, std::move(view), m_table, format.value_or(ListFormat()),
                            DialogUnits::of(this), this);

    m_provenance = new QLabel(this);
    m_provenance->setObjectName(QStringLiteral("?JOURNAL:RECORD"));
    m_provenance->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pane = new QPlainTextEdit(this);
    m_pane->setObjectName(QStringLiteral("?JOURNAL:DESCRIPTION"));
    m_pane->setReadOnly(true);
    m_pane->setAccessibleName(tr("Description"));
    m_pane->setFocusPolicy(Qt::ClickFocus);

    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("?JOURNAL:CLOSE"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            QWidget::close();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_orders);
    layout->addWidget(m_table, 3);
    layout->addWidget(m_provenance);
    layout->addWidget(m_pane, 2);
    layout->addLayout(buttons);
    resize(DialogUnits::of(this).toPixels(QSize(422, 265)));

    // Connected last: adding the first tab makes it current and signals currentChanged, which
    // would reach orderChosen before m_list exists.
    connect(m_orders, &QTabBar::currentChanged, this, &JournalWindow::orderChosen);
    connect(m_list, &BrowseList::highlightChanged, this, &JournalWindow::follow);
}

// As a mere child, m_list would be deleted by the QObject base, after the members and so after
// m_context. The flag pairs the feed's stop with the start made in start, so a window never
// started does not stop it.
JournalWindow::~JournalWindow() {
    // The list's page reads need the context: it goes before the context.
    delete m_list;
    m_list = nullptr;
    if (std::exchange(m_hearsChanges, false))
        store::ChangeFeed::instance().stop();
}

void JournalWindow::start(QMdiArea* area) {
    // Each save in any window also appends to the journal: the page is
    // read again in place when the entries change.
    store::ChangeFeed& feed = store::ChangeFeed::instance();
    m_hearsChanges = true;
    feed.start();
    connect(&feed, &store::ChangeFeed::changed, this, &JournalWindow::storeChanged);
    connect(&feed, &store::ChangeFeed::lost, this, &JournalWindow::storeChanged);

    if (area) {
        // No larger than the client area, so that all of it shows.
        resize(size().boundedTo(area->viewport()->size()));
        QMdiSubWindow* sub = addBorderlessMdiChild(area, this);
        sub->setObjectName(QStringLiteral("Journal:window"));
        // Its name in the frame's Window menu.
        sub->setWindowTitle(tr("Journal"));
        rememberPlace(this, QStringLiteral("Journal"));
        sub->show();
    } else {
        show();
    }
    // The first fill is made by hand, since no tab change signals it. It comes after the window is
    // shown, when pageRows can measure the real viewport.
    orderChosen(m_orders->currentIndex());
    m_table->setFocus();
}

store::Key JournalWindow::order() const {
    return m_list->order();
}

// Switches the list to the tab's order and stays on the same record if it can, else goes to the
// first page. An index outside kTabs, such as the -1 of a tab bar without a current tab, is
// ignored.
void JournalWindow::orderChosen(int tab) {
    if (tab < 0 || tab >= int(std::size(kTabs)))
        return;
    // As the entry browse changes order: on the record highlighted, where
    // the new order has it.
    const store::BrowseRow* was = m_list->highlighted();
    // The position is copied out because `was` points into the list's rows, which the fill below
    // replaces.
    const std::optional<store::Position> at =
        was ? std::optional<store::Position>(was->position) : std::nullopt;
    m_list->setOrder(kTabs[tab].key);
    if (!at || !m_list->fillAround(*at))
        m_list->fillFirst();
    // A fill that fails returns before it signals highlightChanged, so the label and pane are
    // brought up to date here in any case.
    follow();
}

// The list has already read the description into the highlighted row when it signals; only the
// stamp needs a read of the record here. If that read fails, the label falls back to the bare
// record number without a message.
void JournalWindow::follow() {
    const store::BrowseRow* row = m_list->highlighted();
    if (!row) {
        m_pane->clear();
        m_provenance->setText(tr("The journal holds no records."));
        return;
    }
    // Setting the text again would throw away the pane's scroll position and selection, so a
    // refresh that brings the same description leaves it alone.
    if (m_pane->toPlainText() != row->description)
        m_pane->setPlainText(row->description);
    store::RecordBuffer record(store::TableId::UpDate);
    if (!m_view->record(row->position, record).ok()) {
        m_provenance->setText(tr("Journal record %1").arg(row->position));
        return;
    }
    const store::JournalStamp& stamp = record.stamp();
    if (stamp.entry == 0) {
        m_provenance->setText(
            tr("Journal record %1, \"%2\": saved before the journal recorded the entry, "
               "time and author")
                .arg(row->position)
                .arg(row->title));
        return;
    }
    QString text = tr("Journal record %1: entry %2").arg(row->position).arg(stamp.entry);
    // Kind, time and author are each added only when known, so a stamp lacking one of them leaves
    // no gap in the line.
    if (const QString kind = store::kindText(stamp.kind); !kind.isEmpty())
        text += tr(", %1").arg(kind);
    if (const QString when = savedText(stamp); !when.isEmpty())
        text += tr(" %1").arg(when);
    if (!stamp.author.isEmpty())
        text += tr(" by %1").arg(stamp.author);
    m_provenance->setText(text);
}

// Returns 0 for no highlight, for a failed read and for a record whose stamp names no entry. The
// last two are reported here, unlike in follow, because the user asked for the history.
quint32 JournalWindow::historyEntry() {
    const store::BrowseRow* row = m_list->highlighted();
    if (!row)
        return 0;
    store::RecordBuffer record(store::TableId::UpDate);
    if (const store::Outcome read = m_view->record(row->position, record); read.failed()) {
        ErrorManager::instance().show(Msg::RecordRetrievalError,
                                      m_context->table(store::TableId::UpDate).name(), read.error);
        return 0;
    }
    if (const quint32 entry = record.stamp().entry)
        return entry;
    ErrorManager::instance().notify(
        tr("History"),
        tr("Journal record %1, \"%2\", was saved before the journal recorded the entry it "
           "came from: it belongs to no entry's history.")
            .arg(row->position)
            .arg(row->title));
    return 0;
}

// refreshPage refuses while the list is suspended or its scroll bar is being dragged, and false
// also stands for a failed read; the label and pane then stay as they are.
void JournalWindow::storeChanged() {
    if (m_list && m_list->refreshPage())
        follow();
}

// Escape closes the sub window around this widget when there is one, else the window itself; other
// keys take the usual way.
void JournalWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace notivar::browse
