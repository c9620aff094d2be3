#include "TablePicker.h"

#include "app/forms/FormRequest.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Messages.h"
#include "platform/widgets/Picker.h"
#include "store/core/Context.h"
#include "store/core/TableManager.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace notivar::edit {

namespace {

constexpr int kNumberField = 1;
constexpr int kNameField = 2;

const QStringList& notFields() {
    // Leaving the picker for these is not leaving it for another field: a
    // press of Cancel must not first run a form that adds the typed name.
    static const QStringList labels{QStringLiteral("?CANCEL"), QStringLiteral("?HELP")};
    return labels;
}

QString withoutTrailingBlanks(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

} // namespace

PickerBinding categoryBinding() {
    return {store::TableId::Category, store::Key::CategoryCategory, 2, 3, 1};
}

PickerBinding opSysBinding() {
    return {store::TableId::OpSys, store::Key::OpSysOS, 4, 5, 2};
}

TablePicker::TablePicker(Picker* picker, store::Context& context, PickerBinding binding,
                         RunForm runForm)
    : QObject(picker), m_picker(picker), m_context(context), m_binding(binding),
      m_runForm(std::move(runForm)) {
    connect(picker, &Picker::rowChosen, this, [this](int index) {
        m_pending = false;
        take(index);
    });
    connect(picker, &Picker::accepted, this, &TablePicker::onAccepted);
    connect(qApp, &QApplication::focusChanged, this, &TablePicker::onFocusChanged);
}

void TablePicker::readRows() {
    QList<PickerRow> rows;
    // The number key leaves no record out (the name key skips blank names).
    store::TableManager& table = m_context.table(m_binding.table);
    const store::Outcome read =
        table.readAll(m_binding.numberKey, [&rows](const store::RecordBuffer& r) {
            const qint64 number = r.fieldValue(kNumberField).toLongLong();
            // A record's position is its number.
            rows.append(PickerRow{r.fieldValue(kNameField).toString(), number, number});
            return true;
        });
    // A list cut short would look like all there is: say so, and offer what was read.
    if (read.failed())
        ErrorManager::instance().show(Msg::RecordRetrievalError, table.name(), read.error);
    Picker::sortByName(rows);
    m_picker->setRows(rows);
}

void TablePicker::fill(qint64 preferNumber) {
    readRows();
    const QList<PickerRow>& rows = m_picker->rows();
    const QString name = m_context.buffer(m_binding.table).fieldValue(kNameField).toString();
    int found = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (withoutTrailingBlanks(rows[i].name) != name)
            continue;
        if (found < 0)
            found = i;
        if (preferNumber != 0 && rows[i].value == preferNumber) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        m_picker->selectRow(found);
        take(found);
    }
}

void TablePicker::take(int index) {
    store::RecordBuffer& entry = m_context.buffer(store::TableId::Tivet);
    store::RecordBuffer& record = m_context.buffer(m_binding.table);
    const PickerRow* row = m_picker->row(index);
    if (row && m_context.table(m_binding.table).fetchByPosition(row->position.toLongLong()).ok()) {
        entry.setFieldValue(m_binding.entryNumberField, record.fieldValue(kNumberField));
        entry.setFieldValue(m_binding.entryNameField, record.fieldValue(kNameField));
    } else {
        entry.setFieldValue(m_binding.entryNumberField, 0);
        entry.setFieldValue(m_binding.entryNameField, QString());
    }
}

void TablePicker::showBuffer() {
    m_picker->setText(m_context.buffer(m_binding.table).fieldValue(kNameField).toString());
}

void TablePicker::showEntry() {
    const store::RecordBuffer& entry = m_context.buffer(store::TableId::Tivet);
    store::RecordBuffer& record = m_context.buffer(m_binding.table);
    const qint64 number = entry.fieldValue(m_binding.entryNumberField).toLongLong();
    record.setFieldValue(kNumberField, number);
    record.setFieldValue(kNameField, entry.fieldValue(m_binding.entryNameField));
    showBuffer();
    const QList<PickerRow>& rows = m_picker->rows();
    for (int i = 0; i < rows.size(); ++i)
        if (number != 0 && rows[i].value == number) {
            m_picker->selectRow(i);
            break;
        }
}

void TablePicker::takeText() {
    m_context.buffer(m_binding.table).setFieldValue(kNameField, m_picker->text());
}

bool TablePicker::lookUp(const QString& text) {
    if (m_lookingUp)
        return false;
    QScopedValueRollback<bool> busy(m_lookingUp, true);
    m_pending = false;

    // A name wiped out means no category (or operating system) at all, not a
    // new one without a name: the entry's copied fields are cleared, as when
    // no row is chosen.
    if (text.trimmed().isEmpty()) {
        m_picker->selectRow(-1);
        take(-1);
        m_context.buffer(m_binding.table).clear();
        return true;
    }

    const int row = m_picker->findName(text, Qt::CaseInsensitive);
    if (row >= 0) {
        m_picker->selectRow(row);
        take(row);
        return true;
    }

    store::TableManager& table = m_context.table(m_binding.table);
    store::RecordBuffer& record = m_context.buffer(m_binding.table);
    // Priming clears the buffer and holds the next number; the form releases
    // it again if it is not completed.
    if (table.primeRecord()) {
        record.setFieldValue(kNameField, text);
        if (m_runForm(m_binding.formNumber, forms::REQ_INSERT) == forms::RESP_COMPLETED) {
            // The buffer holds the record as the form stored it. Its name may
            // have been changed there, even to one that is already on file,
            // so the new row is found by its number.
            const qint64 number = record.fieldValue(kNumberField).toLongLong();
            readRows();
            const QList<PickerRow>& rows = m_picker->rows();
            int added = -1;
            for (int i = 0; i < rows.size() && added < 0; ++i)
                if (rows[i].value == number)
                    added = i;
            if (added >= 0) {
                m_picker->selectRow(added);
                take(added);
            } else {
                showBuffer();
            }
            return true;
        }
    }
    record.setFieldValue(kNameField, QString());
    m_picker->setText(QString());
    m_picker->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TablePicker::settle() {
    if (m_lookingUp)
        return true;
    if (m_pending || m_picker->isEdited())
        return lookUp(m_picker->text());
    const int index = m_picker->selectedRow();
    const PickerRow* row = m_picker->row(index);
    const store::RecordBuffer& entry = m_context.buffer(store::TableId::Tivet);
    if (row && entry.fieldValue(m_binding.entryNumberField).toLongLong() != row->value)
        take(index);
    return true;
}

void TablePicker::onAccepted(const QString& text) {
    if (m_lookingUp)
        return;
    if (movedToAField(QApplication::focusWidget()))
        lookUp(text);
    else
        m_pending = true;
}

void TablePicker::onFocusChanged(QWidget* old, QWidget* now) {
    if (m_pending && !m_lookingUp && old && isOurs(old) && movedToAField(now))
        lookUp(m_picker->text());
}

bool TablePicker::isOurs(const QWidget* widget) const {
    return m_picker && (widget == m_picker || m_picker->isAncestorOf(widget));
}

bool TablePicker::movedToAField(const QWidget* now) const {
    return m_picker && now && !isOurs(now) && now->window() == m_picker->window() &&
           !notFields().contains(now->objectName());
}

} // namespace notivar::edit
