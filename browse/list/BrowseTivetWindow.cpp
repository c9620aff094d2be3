#include "BrowseTivetWindow.h"

#include "app/forms/FormBehaviour.h"
#include "browse/list/BrowseList.h"
#include "browse/list/FormInputGuard.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/Procedures.h"
#include "platform/core/UserSettings.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/Resizer.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowMemory.h"
#include "store/core/Backend.h"
#include "store/core/ChangeFeed.h"
#include "store/core/Context.h"
#include "store/core/EntryClaims.h"
#include "store/core/FieldText.h"
#include "store/core/HeldEntries.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/inout/OrderedEntries.h"
#include "store/inout/SingleEntry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace notivar::browse {

using store::TableId;

namespace {

const QString kList = QStringLiteral("?BROWSE:1");
const QString kAdd = QStringLiteral("?INSERT:2");
const QString kEdit = QStringLiteral("?CHANGE:2");
const QString kDelete = QStringLiteral("?DELETE:2");
const QString kSheet = QStringLiteral("?CURRENTTAB");
const QString kHelp = QStringLiteral("?HELP");
const QString kExit = QStringLiteral("?BUTTON13");
const QStringList kPanes = {
    QStringLiteral("?TIVT:DESCRIPTION"), QStringLiteral("?TIVT:DESCRIPTION:2"),
    QStringLiteral("?TIVT:DESCRIPTION:3"), QStringLiteral("?TIVT:DESCRIPTION:4")};
const QStringList kViewButtons = {QStringLiteral("?BUTTON8"), QStringLiteral("?BUTTON10"),
                                  QStringLiteral("?BUTTON11"), QStringLiteral("?BUTTON12")};
// The help file's contents topic.
const QString kContents = QStringLiteral("~Contents");

forms::WindowSettings browseSettings() {
    return {
        QStringLiteral("BrowseTivet"), kList, {TableId::Category, TableId::Tivet, TableId::OpSys}};
}

} // namespace

store::Key orderForTab(int tabNumber) {
    switch (tabNumber) {
    case 2:
        return store::Key::TivetOsCatTitle;
    case 3:
        return store::Key::TivetCatOsTitle;
    case 4:
        return store::Key::TivetTitle;
    default:
        return store::Key::TivetRecordNumber;
    }
}

BrowseTivetWindow::BrowseTivetWindow(std::unique_ptr<store::Context> context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)),
      m_procedure(*m_context, browseSettings(), *this),
      m_dispatch(*m_context, m_procedure.state()) {
    setObjectName(QStringLiteral("BrowseTivet"));
    setAttribute(Qt::WA_DeleteOnClose);
}

BrowseTivetWindow::~BrowseTivetWindow() {
    // The list's page reads need the context: it goes before the context.
    delete m_list;
    m_list = nullptr;
    if (m_procedure.started() && !m_procedure.ended())
        m_procedure.end();
    if (std::exchange(m_hearsChanges, false))
        store::ChangeFeed::instance().stop();
}

BrowseTivetWindow* BrowseTivetWindow::open(QMdiArea* area) {
    auto layout = WindowLayout::load(QStringLiteral("BrowseTivet"));
    if (!layout)
        return nullptr;
    auto* window = new BrowseTivetWindow(std::make_unique<store::Context>());
    window->m_controls = WindowControls::build(*layout, window);
    window->m_area = area;
    QPointer<BrowseTivetWindow> alive(window);
    if (!window->start()) {
        if (alive)
            window->close();
        return nullptr;
    }
    return alive.data();
}

bool BrowseTivetWindow::start() {
    // The platform browse on the list, with Add, Edit and Delete as its
    // insert, change and delete buttons.
    auto* view = m_controls->get<QTableView>(kList);
    const auto format = ListFormat::parse(view->property("notivarFormat").toString());
    m_list = new BrowseList(*m_context, view, format.value_or(ListFormat()), m_controls->units());
    m_sheet = m_controls->get<QTabWidget>(kSheet);
    m_behaviour = WindowBehaviour::install(m_controls);
    // Esc closes the document window around the browse.
    m_behaviour->setCloseCommand([this] { closeWindow(); });

    connect(button(kAdd), &QPushButton::clicked, this, &BrowseTivetWindow::add);
    connect(button(kEdit), &QPushButton::clicked, this, &BrowseTivetWindow::change);
    connect(button(kDelete), &QPushButton::clicked, this, &BrowseTivetWindow::remove);
    for (const QString& label : kViewButtons)
        connect(button(label), &QPushButton::clicked, this, &BrowseTivetWindow::view);
    connect(button(kHelp), &QPushButton::clicked, this, &BrowseTivetWindow::help);
    connect(button(kExit), &QPushButton::clicked, this, &BrowseTivetWindow::exitProgram);

    // Heard from before the list's own connection opens, so that a file
    // that has no change log yet gets it first.
    store::ChangeFeed& feed = store::ChangeFeed::instance();
    m_hearsChanges = true;
    feed.start();
    connect(&feed, &store::ChangeFeed::changed, this, &BrowseTivetWindow::storeChanged);
    connect(&feed, &store::ChangeFeed::lost, this, &BrowseTivetWindow::storeChanged);

    if (!m_procedure.start())
        return false;
    // Open on the first tab, in record-number order, on the first entry.
    m_sheet->setCurrentIndex(0);
    m_list->setOrder(orderForTab(1));
    m_list->fillFirst();
    refresh();
    restoreListLayout();
    // Blanks left by programs that died with a new entry's form open go
    // once the list shows (their removal reaches it as any other station's
    // change), so that the look costs the start nothing.
    QTimer::singleShot(0, this, [] { store::giveBackAbandonedEntries(); });
    // Damage in the entries' file is looked for once they show, in the
    // background, so the browse opens as fast at any size; what is found
    // is repaired as damaged keys are, and the list read again.
    // A store that keeps its own data whole has no watch.
    store::Maintenance* maintenance = store::backend().maintenance();
    m_damageWatch = maintenance ? maintenance->watchDamage(store::FileId::Notivar, this) : nullptr;
    if (m_damageWatch) {
        connect(m_damageWatch, &store::DamageWatcher::damaged, this, [this](const ErrorInfo& e) {
            if (m_context->table(store::TableId::Tivet).repairFile(e)) {
                m_list->fillFirst();
                refresh();
            }
        });
        m_damageWatch->start();
    }
    return true;
}

// The tab and the column widths the user left, from notivar.INI.
void BrowseTivetWindow::restoreListLayout() {
    const QString section = QLatin1String(usersettings::kBrowse);
    QHeaderView* header = m_controls->get<QTableView>(kList)->horizontalHeader();
    const QStringList widths = usersettings::value(section, QStringLiteral("Columns")).split(',');
    // The last column takes what is left of the width.
    for (int i = 0; i + 1 < header->count() && i < widths.size(); ++i) {
        const int w = widths[i].toInt();
        if (w > 0 && header->sectionResizeMode(i) == QHeaderView::Interactive)
            header->resizeSection(i, w);
    }
    const int tab = usersettings::value(section, QStringLiteral("Tab")).toInt();
    if (tab >= 1 && tab <= m_sheet->count())
        m_sheet->setCurrentIndex(tab - 1);
}

void BrowseTivetWindow::rememberListLayout() {
    const QString section = QLatin1String(usersettings::kBrowse);
    usersettings::setValue(section, QStringLiteral("Tab"),
                           QString::number(m_sheet->currentIndex() + 1));
    QHeaderView* header = m_controls->get<QTableView>(kList)->horizontalHeader();
    QStringList widths;
    for (int i = 0; i < header->count(); ++i)
        widths << QString::number(header->sectionSize(i));
    usersettings::setValue(section, QStringLiteral("Columns"), widths.join(','));
}

void BrowseTivetWindow::openWindow() {
    if (m_area) {
        QMdiSubWindow* sub = addBorderlessMdiChild(m_area, this);
        sub->setObjectName(QStringLiteral("BrowseTivetSubWindow"));
        // Its name in the frame's Window menu.
        sub->setWindowTitle(tr("Entries"));
        rememberPlace(this, QStringLiteral("BrowseTivet"));
        sub->show();
    } else {
        show();
    }
}

void BrowseTivetWindow::setTitle(const QString& title) {
    setWindowTitle(title);
}

void BrowseTivetWindow::focusControl(const QString& label) {
    m_controls->focusFrom(label);
}

void BrowseTivetWindow::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void BrowseTivetWindow::redisplay(const QString&) {
    follow();
}

void BrowseTivetWindow::setUpWindow() {
    // The sort orders follow the sheet: each tab selects its key.
    connect(m_sheet, &QTabWidget::currentChanged, this, &BrowseTivetWindow::refresh);
    connect(m_list, &BrowseList::highlightChanged, this, &BrowseTivetWindow::follow);
    m_resizer = new Resizer(m_controls, Resizer::Strategy::Spread);
    // Form 1 is the Tivet form, looked up at each call so the program entry
    // (or a test) may register it after the browse has opened.
    m_dispatch.add(1, [](store::Context& context) {
        if (const FormProcedure form = Procedures::form(QStringLiteral("UpdateTivet")))
            form(context);
    });
}

void BrowseTivetWindow::armAlertKeys() {
    QWidget* list = m_controls->control(kList);
    m_behaviour->addAlert(
        QKeySequence(Qt::Key_Insert), [this] { press(button(kAdd)); }, list);
    m_behaviour->addAlert(
        QKeySequence(Qt::Key_Delete), [this] { press(button(kDelete)); }, list);
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        m_behaviour->addAlert(
            QKeySequence(Qt::ControlModifier | enter), [this] { press(button(kEdit)); }, list);
    connect(m_list, &BrowseList::rowDoubleClicked, this, [this] { press(button(kEdit)); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("BrowsePopup"));
    for (const QString& label : {kAdd, kEdit, kDelete}) {
        QPushButton* b = button(label);
        QAction* item = m_popup->addAction(b->text());
        item->setObjectName(label);
        connect(item, &QAction::triggered, this, [this, b] { press(b); });
    }
    m_popup->addSeparator();
    QAction* historyItem = m_popup->addAction(tr("&History..."));
    historyItem->setObjectName(QStringLiteral("?HISTORY"));
    historyItem->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_H));
    connect(historyItem, &QAction::triggered, this, &BrowseTivetWindow::history);
    connect(m_list, &BrowseList::popupRequested, this, &BrowseTivetWindow::showPopup);
}

void BrowseTivetWindow::showPopup(const QPoint& globalPos) {
    for (QAction* item : m_popup->actions()) {
        if (QPushButton* b = item->isSeparator() ? nullptr : button(item->objectName()))
            item->setEnabled(b->isEnabled());
        else if (!item->isSeparator())
            item->setEnabled(m_list->hasRows());
    }
    m_popup->popup(globalPos);
}

QPushButton* BrowseTivetWindow::button(const QString& label) const {
    return m_controls->get<QPushButton>(label);
}

QList<QPlainTextEdit*> BrowseTivetWindow::panes() const {
    QList<QPlainTextEdit*> out;
    for (const QString& label : kPanes)
        out.append(m_controls->get<QPlainTextEdit>(label));
    return out;
}

void BrowseTivetWindow::press(QPushButton* b) {
    if (b && b->isEnabled())
        b->click();
}

void BrowseTivetWindow::follow() {
    // The highlighted row's fields go back into the record buffers; an
    // empty list leaves them clear. Never while a form works in them.
    if (m_dispatch.busy())
        return;
    store::Context& ctx = *m_context;
    if (const store::BrowseRow* row = m_list->highlighted()) {
        store::TivetRecord& t = ctx.tivet();
        t.recordNumber = row->recordNumber;
        t.category = row->category;
        store::setFieldText(t.catName, row->catName);
        t.os = row->os;
        store::setFieldText(t.osName, row->osName);
        t.dateOfRecord = row->dateOfRecord;
        store::setFieldText(t.title, row->title);
        ctx.buffer(TableId::Tivet).setMemoText(row->description);
        ctx.category().category = row->ctgrCategory;
        store::setFieldText(ctx.category().description, row->ctgrDescription);
        ctx.opSys().os = row->opsOs;
        store::setFieldText(ctx.opSys().name, row->opsName);
    } else {
        for (TableId table : {TableId::Tivet, TableId::Category, TableId::OpSys})
            ctx.buffer(table).clear();
    }
    refresh();
}

void BrowseTivetWindow::refresh() {
    if (m_inRefresh || !m_list)
        return;
    m_inRefresh = true;
    const store::Key wanted = orderForTab(m_sheet->currentIndex() + 1);
    if (wanted != m_list->order()) {
        const std::optional<store::BrowseRow> was =
            m_list->highlighted() ? std::optional(*m_list->highlighted()) : std::nullopt;
        m_list->setOrder(wanted);
        bool gone = false;
        if (!was || (!m_list->fillAround(was->position, &gone) && gone))
            m_list->fillFirst();
    }
    const bool rows = m_list->hasRows();
    button(kEdit)->setEnabled(rows);
    button(kDelete)->setEnabled(rows);
    // Text typed into a pane is not kept: it shows the stored description.
    // Only the visible tab's pane is laid out now; another tab's pane is
    // filled when its tab is selected, which refreshes the window.
    const QString description = m_context->buffer(TableId::Tivet).memoText();
    QPlainTextEdit* pane = panes().value(m_sheet->currentIndex());
    if (pane && pane->toPlainText() != description)
        pane->setPlainText(description);
    m_inRefresh = false;
}

void BrowseTivetWindow::storeChanged() {
    // While a form works in the buffers the list waits: it is filled
    // again when the form returns.
    if (m_dispatch.busy() || !m_list || m_procedure.ended())
        return;
    if (m_list->refreshPage())
        refresh();
}

bool BrowseTivetWindow::readParent(TableId table, qint64 number) {
    store::TableManager& manager = m_context->table(table);
    const store::Outcome out = number ? manager.fetchByPosition(number) : store::Outcome::missing();
    if (out.failed()) {
        ErrorManager::instance().show(Msg::RecordRetrievalError, manager.name(), out.error);
        return false;
    }
    if (out.notFound())
        manager.clearBuffer();
    return true;
}

bool BrowseTivetWindow::updateStep(bool watch) {
    const store::BrowseRow* row = m_list->highlighted();
    if (!row)
        return true;
    store::TableManager& tivet = m_context->table(TableId::Tivet);
    if (watch)
        tivet.watch();
    const store::Outcome out = tivet.fetchByPosition(row->position);
    if (!out.ok()) {
        // Gone since the page was read (another station deleted it).
        const ErrorInfo error = out.failed() ? out.error : ErrorInfo{tr("Record Not Found"), 35};
        ErrorManager::instance().show(Msg::RecordRetrievalError, tivet.name(), error);
        return false;
    }
    return readParent(TableId::Category, m_context->tivet().category) &&
           readParent(TableId::OpSys, m_context->tivet().os);
}

uint8_t BrowseTivetWindow::runForm(uint8_t request) {
    QPointer<BrowseTivetWindow> self(this);
    m_list->setSuspended(true);
    m_guard = std::make_unique<FormInputGuard>(this);
    const uint8_t response = m_dispatch.RunForm(1, request);
    if (self) {
        m_guard.reset();
        m_list->setSuspended(false);
    }
    return response;
}

void BrowseTivetWindow::afterForm(uint8_t request, uint8_t response,
                                  const std::optional<store::BrowseRow>& was) {
    bool gone = false;
    if (response == forms::RESP_COMPLETED && request != forms::REQ_DELETE) {
        // On the entry just saved, wherever it now sorts.
        store::TableManager& tivet = m_context->table(TableId::Tivet);
        const store::Position saved =
            tivet.position() ? tivet.position() : m_context->tivet().recordNumber;
        if (!m_list->fillAround(saved, &gone) && gone)
            was ? m_list->fillNear(*was) : m_list->fillFirst();
    } else if (was) {
        // A delete leaves the row after the deleted one highlighted; a
        // cancelled request the entry it was on.
        m_list->fillNear(*was);
    } else {
        m_list->fillFirst();
    }
    refresh();
    // The form's window has gone: back to this one, on the list.
    activateWindow();
    m_controls->control(kList)->setFocus();
    if (m_closeAfterForm)
        closeWindow();
}

void BrowseTivetWindow::add() {
    if (m_dispatch.busy())
        return;
    const std::optional<store::BrowseRow> was =
        m_list->highlighted() ? std::optional(*m_list->highlighted()) : std::nullopt;
    if (!updateStep(false)) {
        afterForm(forms::REQ_INSERT, forms::RESP_CANCELLED, was);
        return;
    }
    for (TableId table : {TableId::Tivet, TableId::Category, TableId::OpSys})
        m_context->buffer(table).clear();
    // A blank left since the list opened goes first, its number free again;
    // the list shows it gone when the form returns.
    store::giveBackAbandonedEntries();
    // Priming failed: its message was shown; nothing is called or refreshed.
    if (!m_context->table(TableId::Tivet).primeRecord())
        return;
    // Claimed while the form is open, so that the blank holding the number
    // is given back should this program die before the form ends.
    const qint64 held = m_context->tivet().recordNumber;
    store::EntryClaims& claims = store::EntryClaims::instance();
    claims.claim(held);
    QPointer<BrowseTivetWindow> self(this);
    const uint8_t response = runForm(forms::REQ_INSERT);
    claims.release(held);
    if (self)
        afterForm(forms::REQ_INSERT, response, was);
}

void BrowseTivetWindow::change() {
    if (m_dispatch.busy() || !m_list->hasRows())
        return;
    const store::BrowseRow was = *m_list->highlighted();
    // Told before the form opens when another station has the entry open
    // in its form; the user may go on, and the save is checked as ever.
    store::EntryClaims& claims = store::EntryClaims::instance();
    if (const std::optional<store::Claim> held = claims.holder(was.recordNumber)) {
        const QString who =
            held->station.isEmpty() ? tr("another station") : tr("station %1").arg(held->station);
        const QString said = tr("Entry %1 is being changed at %2 since %3.")
                                 .arg(was.recordNumber)
                                 .arg(who, held->since.toLocalTime().toString("HH:mm"));
        if (ErrorManager::instance().show(Msg::EntryBeingChanged, {}, {}, said) != Yes)
            return;
    }
    if (!updateStep(true)) {
        afterForm(forms::REQ_CHANGE, forms::RESP_CANCELLED, was);
        return;
    }
    QPointer<BrowseTivetWindow> self(this);
    claims.claim(was.recordNumber);
    const uint8_t response = runForm(forms::REQ_CHANGE);
    claims.release(was.recordNumber);
    if (self)
        afterForm(forms::REQ_CHANGE, response, was);
}

void BrowseTivetWindow::remove() {
    if (m_dispatch.busy() || !m_list->hasRows())
        return;
    const store::BrowseRow was = *m_list->highlighted();
    if (!updateStep(true)) {
        afterForm(forms::REQ_DELETE, forms::RESP_CANCELLED, was);
        return;
    }
    QPointer<BrowseTivetWindow> self(this);
    const uint8_t response = runForm(forms::REQ_DELETE);
    if (self)
        afterForm(forms::REQ_DELETE, response, was);
}

void BrowseTivetWindow::view() {
    if (m_dispatch.busy())
        return;
    const store::BrowseRow* row = m_list->highlighted();
    globals::setPassedRecordNumber(row ? static_cast<int32_t>(row->recordNumber) : 0);
    updateStep(false);
    if (const WindowStarter start = Procedures::starter(QStringLiteral("ViewTivet")))
        start();
    refresh();
}

void BrowseTivetWindow::history() {
    if (!m_list->hasRows())
        return;
    if (const WindowStarter start = Procedures::starter(QStringLiteral("History")))
        start();
}

uint8_t BrowseTivetWindow::restoreVersion(quint32 entry, const store::RecordSnapshot& values) {
    if (m_dispatch.busy())
        return forms::RESP_CANCELLED;
    const std::optional<store::BrowseRow> was =
        m_list->highlighted() ? std::optional(*m_list->highlighted()) : std::nullopt;
    // The entry as stored now, watched, so a change another station makes
    // before OK is refused as for any change.
    store::TableManager& tivet = m_context->table(TableId::Tivet);
    tivet.watch();
    const store::Outcome out = tivet.fetchByPosition(entry);
    if (!out.ok()) {
        const ErrorInfo error = out.failed() ? out.error : ErrorInfo{tr("Record Not Found"), 35};
        ErrorManager::instance().show(Msg::RecordRetrievalError, tivet.name(), error);
        return forms::RESP_CANCELLED;
    }
    store::RecordBuffer shown(TableId::Tivet);
    shown.restore(values);
    // The pickers show the version's category and operating system.
    if (!readParent(TableId::Category, shown.as<store::TivetRecord>().category) ||
        !readParent(TableId::OpSys, shown.as<store::TivetRecord>().os))
        return forms::RESP_CANCELLED;
    forms::FormBehaviour::offerValues(*m_context, TableId::Tivet, values);
    QPointer<BrowseTivetWindow> self(this);
    const uint8_t response = runForm(forms::REQ_CHANGE);
    if (self) {
        if (response == forms::RESP_COMPLETED)
            m_list->fillAround(entry);
        else
            afterForm(forms::REQ_CHANGE, response, was);
        refresh();
    }
    return response;
}

uint8_t BrowseTivetWindow::restoreDeleted(quint32 number, const store::RecordSnapshot& values) {
    if (m_dispatch.busy())
        return forms::RESP_CANCELLED;
    const std::optional<store::BrowseRow> was =
        m_list->highlighted() ? std::optional(*m_list->highlighted()) : std::nullopt;
    for (TableId table : {TableId::Tivet, TableId::Category, TableId::OpSys})
        m_context->buffer(table).clear();
    store::TableManager& tivet = m_context->table(TableId::Tivet);
    if (!tivet.primeRecord())
        return forms::RESP_CANCELLED;
    const quint32 reserved = m_context->tivet().recordNumber;
    // Its old number when that is free: the reserved row moves there on OK.
    store::RecordBuffer stored(TableId::Tivet);
    qint64 version = 0;
    const bool free =
        number != 0 &&
        m_context->engine(store::FileId::Notivar).fetchPosition(number, stored, version).fault ==
            store::Fault::NoRow;
    m_context->buffer(TableId::Tivet).restore(values);
    m_context->tivet().recordNumber = free ? number : reserved;
    if (!readParent(TableId::Category, m_context->tivet().category) ||
        !readParent(TableId::OpSys, m_context->tivet().os)) {
        // Gives the reserved number back; the manager shows any failure itself.
        std::ignore = m_context->relation(TableId::Tivet).deleteRecord();
        return forms::RESP_CANCELLED;
    }
    QPointer<BrowseTivetWindow> self(this);
    const uint8_t response = runForm(forms::REQ_INSERT);
    if (self)
        afterForm(forms::REQ_INSERT, response, was);
    return response;
}

void BrowseTivetWindow::help() {
    // The contents page, whatever has the focus.
    m_behaviour->requestHelp(kContents);
}

void BrowseTivetWindow::exitProgram() {
    if (const WindowStarter closeDown = Procedures::starter(QStringLiteral("CloseDown")))
        closeDown();
}

void BrowseTivetWindow::closeEvent(QCloseEvent* event) {
    if (m_dispatch.busy()) {
        // The form works in this window's buffers: close once it returns.
        m_closeAfterForm = true;
        event->ignore();
        return;
    }
    rememberListLayout();
    m_procedure.end();
    event->accept();
}

std::unique_ptr<store::inout::EntrySource> BrowseTivetWindow::listedEntries() {
    return std::make_unique<store::inout::OrderedEntries>(*m_context, m_list->order());
}

std::unique_ptr<store::inout::EntrySource> BrowseTivetWindow::highlightedEntry() {
    const store::BrowseRow* row = m_list->highlighted();
    if (!row)
        return nullptr;
    return std::make_unique<store::inout::SingleEntry>(*m_context, row->position);
}

void BrowseTivetWindow::entriesAdded() {
    if (const store::BrowseRow* row = m_list->highlighted())
        m_list->fillNear(store::BrowseRow(*row));
    else
        m_list->fillFirst();
    refresh();
}

} // namespace notivar::browse
