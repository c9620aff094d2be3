#include "Picker.h"

#include "platform/core/Collator.h"
#include "platform/core/Pictures.h"
#include "platform/widgets/Utf8LengthValidator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace notivar {

namespace {

QString withoutTrailingBlanks(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

} // namespace

Picker::Picker(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // completion is ours: first name in list order
    setMaxVisibleItems(5);
    m_validator = new Utf8LengthValidator(0, this);
    lineEdit()->setValidator(m_validator);
    lineEdit()->installEventFilter(this);
    view()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &Picker::onTextEdited);
    // Every way a user selects a row ends here: a click in the drop-down,
    // Up/Down with it closed, the wheel, Enter on a name of the list. The
    // row shown is the row taken.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_edited = false;
        m_typed = lineEdit()->text();
        emit rowChosen(index);
    });
}

void Picker::setPicture(const QString& picture) {
    const Picture p = Picture::parse(picture);
    m_validator->setLimit(p.isValid() ? p.width() : 0);
}

int Picker::byteLimit() const {
    return m_validator->limit();
}

void Picker::setListFormat(const ListFormat& format, const DialogUnits& units) {
    if (format.count() == 0)
        return;
    const ListColumn& column = format.column(0);
    view()->setMinimumWidth(units.x(column.width));
    const Picture p = Picture::parse(column.picture);
    m_namePositions = p.kind() == Picture::Kind::Text ? p.width() : 0;
}

void Picker::setRows(const QList<PickerRow>& rows) {
    const QString keep = lineEdit()->text();
    QSignalBlocker block(this);
    m_rows = rows;
    clear();
    const Picture shown = Picture::parse(QStringLiteral("@s%1").arg(m_namePositions));
    for (const PickerRow& r : m_rows)
        addItem(m_namePositions > 0 ? shown.formatText(r.name) : withoutTrailingBlanks(r.name));
    setCurrentIndex(-1);
    lineEdit()->setText(keep);
}

const PickerRow* Picker::row(int index) const {
    return index >= 0 && index < m_rows.size() ? &m_rows[index] : nullptr;
}

void Picker::sortByName(QList<PickerRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const PickerRow& a, const PickerRow& b) {
        return Collator::user().compare(a.name, b.name) < 0;
    });
}

int Picker::findName(const QString& name, Qt::CaseSensitivity cs) const {
    const QString wanted = withoutTrailingBlanks(name);
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString candidate = withoutTrailingBlanks(m_rows[i].name);
        // Case-insensitive as the name keys are: by the collation.
        if (cs == Qt::CaseInsensitive ? Collator::user().compare(candidate, wanted) == 0
                                      : candidate == wanted)
            return i;
    }
    return -1;
}

void Picker::selectRow(int index) {
    QSignalBlocker block(this);
    QSignalBlocker blockEdit(lineEdit());
    const QString keep = lineEdit()->text();
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    if (currentIndex() < 0)
        lineEdit()->setText(keep);
    m_typed = lineEdit()->text();
    m_edited = false;
}

QString Picker::text() const {
    return lineEdit()->text();
}

void Picker::setText(const QString& text) {
    QSignalBlocker block(this);
    QSignalBlocker blockEdit(lineEdit());
    setCurrentIndex(-1);
    lineEdit()->setText(text);
    m_typed = lineEdit()->text();
    m_edited = false;
}

void Picker::onTextEdited(const QString& text) {
    m_edited = true;
    QLineEdit* edit = lineEdit();
    // Erasing (the text is what was typed before, or part of it) must not
    // complete again, or Backspace could never remove the completed part.
    const bool erasing = m_typed.startsWith(text);
    m_typed = text;
    if (erasing || text.isEmpty() || edit->cursorPosition() != text.size())
        return;
    for (const PickerRow& r : m_rows) {
        // The typed part stays as typed, so it must equal the name's
        // beginning as the name keys compare (case aside, accents counting):
        // what is completed then finds this very name.
        if (Collator::user().compare(r.name.left(text.size()), text) != 0)
            continue;
        QString full = text + withoutTrailingBlanks(r.name).mid(text.size());
        if (byteLimit() > 0)
            full = Utf8LengthValidator::cut(full, byteLimit());
        if (full.size() > text.size()) {
            edit->setText(full);
            edit->setSelection(full.size(),
                               text.size() - full.size()); // cursor after the typed part
        }
        return;
    }
}

void Picker::showPopup() {
    m_popupShown = true;
    QComboBox::showPopup();
}

void Picker::hidePopup() {
    m_popupShown = false;
    QComboBox::hidePopup();
}

bool Picker::eventFilter(QObject* watched, QEvent* event) {
    // Esc on the open list closes the list. Qt hides the list at the
    // shortcut check but leaves the key to the window's Esc, which would
    // then close the whole form.
    if (watched == view() && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel) && view()->isVisible()) {
        hidePopup();
        event->accept();
        return true;
    }
    if (watched == lineEdit() && event->type() == QEvent::FocusOut)
        leaving(static_cast<QFocusEvent*>(event)->reason());
    return QComboBox::eventFilter(watched, event);
}

void Picker::focusOutEvent(QFocusEvent* event) {
    leaving(event->reason());
    QComboBox::focusOutEvent(event);
}

void Picker::leaving(Qt::FocusReason reason) {
    // Opening the drop-down moves the focus into it: that is not leaving.
    if (reason == Qt::PopupFocusReason || m_popupShown || !m_edited)
        return;
    const QWidget* now = QApplication::focusWidget();
    if (now == this || now == lineEdit())
        return;
    m_edited = false;
    emit accepted(lineEdit()->text());
}

} // namespace notivar
