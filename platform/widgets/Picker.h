#pragma once

#include "platform/core/ListFormat.h"
#include "platform/widgets/DialogUnits.h"

#include <QComboBox>
#include <QList>
#include <QVariant>

namespace notivar {

class Utf8LengthValidator;

// One row of a picker: the shown name, the hidden value (the record's number)
// and where its record lies in the table.
struct PickerRow {
    QString name;
    qint64 value = 0;
    QVariant position;
};

// Editable drop combo bound to a list of rows. While the user types, the
// text completes to the first name in list order that begins with the typed
// text (without regard to case), the completed part selected so the next
// keystroke replaces it. The entry part holds at most the picture's width in
// UTF-8 bytes; the drop-down shows 5 rows as wide as the list format's column.
class Picker : public QComboBox {
    Q_OBJECT
public:
    explicit Picker(QWidget* parent = nullptr);

    // "@s75": the entry part's limit in UTF-8 bytes (0 = none).
    void setPicture(const QString& picture);
    int byteLimit() const;
    // The drop-down's width from the format's first column; its picture
    // (e.g. "@s100") shortens the shown names.
    void setListFormat(const ListFormat& format, const DialogUnits& units);
    void setDropRows(int rows) { setMaxVisibleItems(rows); }

    // Replaces the rows, keeping their order; no row is selected and the
    // text is left as it is.
    void setRows(const QList<PickerRow>& rows);
    const QList<PickerRow>& rows() const { return m_rows; }
    const PickerRow* row(int index) const;
    // Sorts rows by name without regard to case, keeping the order of equal
    // names (the record read first stays first).
    static void sortByName(QList<PickerRow>& rows);

    // First row whose name equals `name`, trailing blanks ignored on both
    // sides; -1 when none.
    int findName(const QString& name, Qt::CaseSensitivity cs) const;

    int selectedRow() const { return currentIndex(); }
    // Selects a row (or none with -1) and shows its name, without signals.
    void selectRow(int index);

    QString text() const;
    void setText(const QString& text); // no completion, no signals; clears the selection

    void showPopup() override;
    void hidePopup() override;

    // The text was edited since a row was last taken or the text set.
    bool isEdited() const { return m_edited; }

signals:
    // The user selected a row: from the drop-down, with the arrow keys or
    // the wheel, or by Enter on a name of the list.
    void rowChosen(int index);
    // The focus left the entry part after the user edited its text.
    void accepted(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextEdited(const QString& text);
    void leaving(Qt::FocusReason reason);

    QList<PickerRow> m_rows;
    Utf8LengthValidator* m_validator = nullptr;
    int m_namePositions = 0; // shown characters in the drop-down, 0 = all
    QString m_typed;         // text after the user's last edit, to tell typing from erasing
    bool m_edited = false;   // edited since the last row was taken or text set
    bool m_popupShown = false;
};

} // namespace notivar
