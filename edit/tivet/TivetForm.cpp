#include "TivetForm.h"

#include "TablePicker.h"

#include "edit/spell/SpellCheckText.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/Pictures.h"
#include "platform/core/Procedures.h"
#include "platform/widgets/Picker.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/Resizer.h"
#include "platform/widgets/Utf8LengthValidator.h"
#include "platform/widgets/Utf8TextLimit.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"
#include "store/core/Context.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

#include <cstring>
#include <limits>

namespace notivar::edit {

using store::TableId;

namespace {

const QString kLayout = QStringLiteral("UpdateTivet");
const QString kRecordNumber = QStringLiteral("?TIVT:RECORDNUMBER");
const QString kDate = QStringLiteral("?TIVT:DATEOFRECORD");
const QString kTitle = QStringLiteral("?TIVT:TITLE");
const QString kDescription = QStringLiteral("?TIVT:DESCRIPTION");
const QString kCategory = QStringLiteral("?CTGR:DESCRIPTION");
const QString kOpSys = QStringLiteral("?OPS:NAME");
const QString kSpell = QStringLiteral("?LUMENARSPELL");
const QString kHelp = QStringLiteral("?HELP");
const QString kCancel = QStringLiteral("?CANCEL");

constexpr int kDateField = 6;

QString procedureFor(int number) {
    switch (number) {
    case 1:
        return QStringLiteral("UpdateCategory");
    case 2:
        return QStringLiteral("UpdateOpSys");
    default:
        return {};
    }
}

template <size_t N> void copyText(char (&to)[N], const char (&from)[N]) {
    std::memcpy(to, from, N);
}

} // namespace

forms::FormSettings TivetForm::formSettings() {
    forms::FormSettings s;
    s.procedureName = QStringLiteral("UpdateTivet");
    s.table = TableId::Tivet;
    s.firstField = QStringLiteral("?TIVT:RECORDNUMBER:PROMPT");
    s.relations = {TableId::Category, TableId::Tivet, TableId::OpSys, TableId::UpDate};
    // The description counts as field 8, after the image's seven; the
    // history copy keeps the memo, so the recall key restores it too.
    s.historyFields = {{kRecordNumber, 1}, {kDate, kDateField}, {kTitle, 7}, {kDescription, 8}};
    return s;
}

TivetForm::TivetForm(store::Context& context, QWidget* parent)
    : FormWindow(context, formSettings(), parent), m_dispatch(context, behaviour().state()) {
    const WindowLayout layout = WindowLayout::require(kLayout);
    // A dialog of its frame, so the window manager keeps it above the frame
    // while the user works in the frame's menus.
    setWindowFlags((layout.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    setObjectName(kLayout);
    m_controls = WindowControls::build(layout, this);
    WindowBehaviour::install(m_controls);

    const Picture number = Picture::parse(layout.control(kRecordNumber)->picture);
    bindField(m_controls->control(kRecordNumber), TableId::Tivet, 1,
              {[number](const QVariant& v) { return number.format(v.toLongLong()); }, {}});
    QWidget* date = m_controls->control(kDate);
    bindField(date, TableId::Tivet, kDateField,
              {[](const QVariant& v) { return pictures::formatDate(v.toLongLong()); },
               [&context](const QString& text) {
                   int32_t day = 0;
                   if (pictures::parseDate(text, &day))
                       return QVariant(qint64(day));
                   // Not a date: the field keeps its value; the check says so.
                   return context.buffer(TableId::Tivet).fieldValue(kDateField);
               }});
    date->installEventFilter(this);
    bindField(m_controls->control(kTitle), TableId::Tivet, 7);
    bindField(m_controls->control(kDescription), TableId::Tivet, 8);
    // The box holds what the store keeps, no more.
    new Utf8TextLimit(m_controls->get<QPlainTextEdit>(kDescription), kMemoCapacity);

    auto runForm = [this](int n, uint8_t request) { return RunForm(n, request); };
    m_category =
        new TablePicker(m_controls->get<Picker>(kCategory), context, categoryBinding(), runForm);
    m_opSys = new TablePicker(m_controls->get<Picker>(kOpSys), context, opSysBinding(), runForm);

    for (int n : {1, 2})
        m_dispatch.add(n, [name = procedureFor(n)](store::Context& c) {
            if (const FormProcedure procedure = Procedures::form(name))
                procedure(c);
        });

    if (auto* spell = m_controls->get<QPushButton>(kSpell))
        connect(spell, &QPushButton::clicked, this, &TivetForm::spellCheck);
    if (auto* help = m_controls->get<QPushButton>(kHelp))
        connect(help, &QPushButton::clicked, this, &TivetForm::showHelpContents);
}

TivetForm::~TivetForm() {
    releaseCaller();
}

uint8_t TivetForm::RunForm(int number, uint8_t request) {
    const TableId table = number == 1 ? TableId::Category : TableId::OpSys;
    if (m_dispatch.busy() || behaviour().viewMode() || !Procedures::form(procedureFor(number))) {
        // Nothing will run that could release the number held for the insert.
        // The manager shows a failure to give the number back itself.
        if (request == forms::REQ_INSERT && context().table(table).isHeld())
            std::ignore = context().relation(table).deleteRecord();
        return forms::RESP_CANCELLED;
    }
    const uint8_t response = m_dispatch.RunForm(number, request);
    // A mouse press on a button that moved the focus out of a picker opened
    // that form; the press reaches the button only now, and its release went
    // to the form: the press is spent, no button of ours stays pressed.
    QTimer::singleShot(0, this, [this] {
        for (QPushButton* button : findChildren<QPushButton*>())
            if (button->isDown())
                button->setDown(false);
    });
    return response;
}

void TivetForm::openWindow() {
    // The caller waits for this form: it takes no input meanwhile. In the
    // program that is the browse, the frame's active document window.
    QWidget* caller = nullptr;
    if (QMdiArea* area = Procedures::documentArea())
        caller = area->activeSubWindow();
    if (!caller)
        caller = QApplication::activeWindow();
    for (QWidget* w = this; w && caller; w = w->parentWidget())
        if (w == caller)
            caller = nullptr; // never disable ourselves with it
    if (caller && caller->isEnabled()) {
        m_caller = caller;
        caller->setEnabled(false);
    }
    // Over the frame it was called from: with two copies running, each
    // copy's form opens over its own frame.
    QMdiArea* area = Procedures::documentArea();
    QWidget* frame = area ? area->window() : nullptr;
    centreOverOwner(this, frame ? frame : m_caller.data());
    keepMenusInReach();
    // A window manager may place the window again as it maps it (over its
    // owner's middle): for a moment the form keeps its place.
    m_placing = true;
    QTimer::singleShot(500, this, [this] { m_placing = false; });
    FormWindow::openWindow();
}

void TivetForm::keepMenusInReach() {
    // Below the frame's menu bar, whose Edit and Help menus serve the form.
    QMdiArea* area = Procedures::documentArea();
    if (!area || !area->window()->isVisible() || area->window() == this)
        return;
    // The form's caption is as high as its frame's; its own may not be
    // known yet while the window manager frames it.
    QWidget* frame = area->window();
    const int caption = frame->geometry().top() - frame->frameGeometry().top();
    const int lowest = area->mapToGlobal(QPoint(0, 0)).y() + caption;
    QRect inner = geometry();
    if (inner.top() < lowest)
        inner.translate(0, lowest - inner.top());
    // Below the document area the frame has its status bar. A form that
    // covers it but for a few pixels looks as if it had a squashed status
    // bar of its own: it covers it whole.
    const int areaBottom = area->mapToGlobal(QPoint(0, area->height())).y();
    const int frameBottom = frame->frameGeometry().bottom();
    const int formBottom =
        inner.top() + frameGeometry().height() - 1 - (geometry().top() - frameGeometry().top());
    if (formBottom > areaBottom && formBottom < frameBottom)
        inner.translate(0, frameBottom - formBottom);
    if (inner != geometry())
        setGeometry(inner);
}

void TivetForm::moveEvent(QMoveEvent* event) {
    FormWindow::moveEvent(event);
    if (m_placing)
        keepMenusInReach();
}

void TivetForm::releaseCaller() {
    if (m_caller)
        m_caller->setEnabled(true);
    m_caller = nullptr;
}

void TivetForm::hideEvent(QHideEvent* event) {
    releaseCaller();
    FormWindow::hideEvent(event);
}

void TivetForm::setUpWindow() {
    // No checker registered: spell checking is not offered.
    if (globals::wordVersion().trimmed().isEmpty())
        m_controls->control(kSpell)->hide();
    else
        PrepareSpellCheck(); // so that the first check loads no dictionary
    new Resizer(m_controls);
    const store::TivetRecord& entry = context().tivet();
    m_category->fill(entry.category);
    m_opSys->fill(entry.os);
    m_pickersReady = true;
}

void TivetForm::focusControl(const QString& label) {
    if (!m_controls->focusFrom(label))
        FormWindow::focusControl(label);
}

void TivetForm::redisplay(const QString& label) {
    FormWindow::redisplay(label);
    if (!label.isEmpty())
        return;
    if (m_pickersReady) {
        // The entry was reloaded (a change conflict): the pickers show what
        // it now holds, so what is shown is what OK writes.
        m_category->showEntry();
        m_opSys->showEntry();
    } else {
        m_category->showBuffer();
        m_opSys->showBuffer();
    }
}

void TivetForm::takeFields() {
    FormWindow::takeFields();
    m_category->takeText();
    m_opSys->takeText();
}

bool TivetForm::acceptFields() {
    // What each picker shows is what the entry stores.
    if (!m_category->settle() || !m_opSys->settle())
        return false;
    takeFields();
    if (!dateIsValid(true))
        return false;
    appendToJournal(behaviour().state().request == forms::REQ_INSERT ? store::JournalKind::Added
                                                                     : store::JournalKind::Changed);
    return true;
}

void TivetForm::deleting() {
    appendToJournal(store::JournalKind::Deleted);
}

void TivetForm::appendToJournal(store::JournalKind kind) {
    const store::TivetRecord& entry = context().tivet();
    store::UpDateRecord& copy = context().upDate();
    copy.category = entry.category;
    copyText(copy.catName, entry.catName);
    copy.os = entry.os;
    copyText(copy.osName, entry.osName);
    copy.dateOfRecord = entry.dateOfRecord;
    copyText(copy.title, entry.title);
    context().buffer(TableId::UpDate).setMemo(context().buffer(TableId::Tivet).memo());
    store::JournalStamp& stamp = context().buffer(TableId::UpDate).stamp();
    stamp = {};
    stamp.entry = entry.recordNumber;
    stamp.kind = kind;
    // Priming without clearing numbers the copy and stores it at once. If it
    // fails the manager has said so; the entry's own save goes on.
    context().table(TableId::UpDate).primeRecord(true);
}

bool TivetForm::dateIsValid(bool complain) {
    auto* date = m_controls->get<QLineEdit>(kDate);
    int32_t day = 0;
    if (pictures::parseDate(date->text(), &day))
        return true;
    if (complain && !m_complaining) {
        QScopedValueRollback<bool> once(m_complaining, true);
        ErrorManager::instance().show(Msg::InvalidDate, {}, {}, date->text().trimmed());
        // After the focus change under way has ended.
        QTimer::singleShot(0, date, [date] {
            date->setFocus(Qt::OtherFocusReason);
            date->selectAll();
        });
    }
    return false;
}

bool TivetForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == m_controls->control(kDate) && !isClosed()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* now = QApplication::focusWidget();
        // Leaving for another field of this window; not for another window,
        // nor for Cancel or Help, which must work whatever the entry holds.
        const bool toAField = reason != Qt::ActiveWindowFocusReason &&
                              reason != Qt::PopupFocusReason && now && now->window() == this &&
                              now->objectName() != kCancel && now->objectName() != kHelp;
        // An accepted date shows in its picture at once, as it will be stored.
        if (toAField && dateIsValid(true)) {
            takeFields();
            redisplay(kDate);
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void TivetForm::spellCheck() {
    takeFields();
    store::RecordBuffer& entry = context().buffer(TableId::Tivet);
    QString text = entry.memoText();
    SpellCheckText(text, this, std::numeric_limits<int>::max());
    // Corrections that lengthen the text past the capacity: the end that
    // does not fit is refused as typing past it would be.
    if (text.toUtf8().size() > kMemoCapacity) {
        text = Utf8LengthValidator::cut(text, kMemoCapacity);
        Utf8TextLimit::tellRefused(kMemoCapacity, m_controls->get<QPlainTextEdit>(kDescription));
    }
    entry.setMemoText(text);
    redisplay(kDescription);
    // Said after every run, whether the check took place or not.
    ErrorManager::instance().notify(tr("MS Word Spell Check"), tr("Spell Check Complete"),
                                    MessageIcon::Information);
}

void TivetForm::showHelpContents() {
    if (WindowBehaviour* behaviour = WindowBehaviour::of(this))
        behaviour->requestHelp(QStringLiteral("~Contents"));
}

} // namespace notivar::edit
