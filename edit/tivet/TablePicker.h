#pragma once

#include "platform/widgets/Picker.h"
#include "store/core/Tables.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QWidget;

namespace notivar::store {
class Context;
}

namespace notivar::edit {

// What one picker of the entry form is bound to. The picked table's number
// is its field 1 and its name its field 2.
struct PickerBinding {
    store::TableId table; // Category or OpSys
    store::Key numberKey; // read in this order: every record, none left out
    int entryNumberField; // TIVT:CATEGORY / TIVT:OS
    int entryNameField;   // TIVT:CATNAME / TIVT:OSNAME
    int formNumber;       // in the entry form's RunForm: 1 Category, 2 OpSys
};

PickerBinding categoryBinding();
PickerBinding opSysBinding();

// A picker of the entry form: its list holds one row per record of its
// table, its entry part shows and edits the table buffer's name, and taking
// a row copies the record's number and name into the entry (the Tivet
// buffer). A name typed that is not on file is added through the form that
// `runForm` runs for the binding's number.
class TablePicker : public QObject {
    Q_OBJECT

public:
    using RunForm = std::function<uint8_t(int number, uint8_t request)>;

    TablePicker(Picker* picker, store::Context& context, PickerBinding binding, RunForm runForm);

    Picker* picker() const { return m_picker; }
    const PickerBinding& binding() const { return m_binding; }

    // Reads every record into the list, sorted by name without regard to
    // case, then selects and takes the first row whose name is the entry
    // part's text (case counts, trailing blanks do not). Among rows of that
    // name the one numbered `preferNumber` wins, so an entry whose category
    // shares its name with another keeps its own. No match: nothing is
    // selected, copied or cleared.
    void fill(qint64 preferNumber = 0);
    // Reads row `index`'s record again by its position and copies number and
    // name into the entry; both are cleared when it cannot be read or no row
    // is given (-1).
    void take(int index);

    // The entry part shows the table buffer's name.
    void showBuffer();
    // The picker and its table buffer follow the entry's own number and name
    // (after the entry was reloaded, as by a change conflict).
    void showEntry();
    // The entry part's text into the table buffer's name.
    void takeText();

    // The entry part was left after an edit: a row of that name (trimmed,
    // without regard to case) is taken; otherwise the name is added through
    // the form. False when the form did not add it (the entry part is then
    // empty and has the focus).
    bool lookUp(const QString& text);

    // Before OK stores the entry: text edited and not yet looked up is
    // looked up now, and a selected row not yet copied is copied, so the
    // entry holds what the picker shows. False when the name was not added.
    bool settle();

private:
    void readRows();
    void onAccepted(const QString& text);
    void onFocusChanged(QWidget* old, QWidget* now);
    bool isOurs(const QWidget* widget) const;
    bool movedToAField(const QWidget* now) const;

    QPointer<Picker> m_picker;
    store::Context& m_context;
    PickerBinding m_binding;
    RunForm m_runForm;
    // Left after an edit while the focus went outside the window's fields
    // (another window, Cancel, Help): looked up when the focus next leaves
    // the picker for a field.
    bool m_pending = false;
    bool m_lookingUp = false;
};

} // namespace notivar::edit
