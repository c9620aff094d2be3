#pragma once

#include "app/forms/FormDispatch.h"
#include "app/forms/WindowHost.h"
#include "app/forms/WindowProcedure.h"
#include "store/core/Engine.h"
#include "store/inout/EntryListProvider.h"

#include <QList>
#include <QMdiArea>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace notivar::store {
class DamageWatcher;
}

namespace notivar {
class Resizer;
class WindowBehaviour;
class WindowControls;
} // namespace notivar

namespace notivar::browse {

class BrowseList;
class FormInputGuard;

// The sort order of the sheet's tab `tabNumber` (1 = the first tab):
// 2 operating system, 3 categories, 4 title, anything else record number.
store::Key orderForTab(int tabNumber);

// The entry browse: the list of every Tivet in the order of the selected
// tab, the highlighted entry's description, and the buttons that add,
// change, delete and view entries, open the help contents and end the
// program. It runs in a context of its own, which it owns; Add, Edit and
// Delete call form 1 ("UpdateTivet" of Procedures) in that context.
class BrowseTivetWindow : public QWidget,
                          public forms::WindowHost,
                          public store::inout::EntryListProvider {
    Q_OBJECT
public:
    explicit BrowseTivetWindow(std::unique_ptr<store::Context> context, QWidget* parent = nullptr);
    ~BrowseTivetWindow() override;

    // Opens the window in `area` (a borderless MDI child, centred) or, with
    // no area, as a window of its own; deleted when it closes. Returns the
    // window once it is open and filled, nullptr when the layout is missing.
    static BrowseTivetWindow* open(QMdiArea* area);

    store::Context& context() { return *m_context; }
    BrowseList* list() const { return m_list; }
    WindowControls* controls() const { return m_controls; }
    QMenu* popupMenu() const { return m_popup; }
    const forms::WindowState& state() const { return m_procedure.state(); }

    // The buttons' actions, as a click runs them.
    void add();
    void change();
    void remove();
    void view();
    void help();
    void exitProgram();
    // The highlighted entry's versions (the "History" window).
    void history();

    // Brings back an earlier version of entry `entry`: the entry form opens
    // on it showing the version's values, and OK writes them as any change
    // (refused when another station changed the entry meanwhile). The form's
    // response; RESP_CANCELLED when the entry is gone or a form is running.
    uint8_t restoreVersion(quint32 entry, const store::RecordSnapshot& values);
    // Adds a deleted entry back through the entry form, under `number` if
    // no entry holds it, else under a new one.
    uint8_t restoreDeleted(quint32 number, const store::RecordSnapshot& values);

    // Switches to the selected tab's order if it changed, then enables the
    // buttons and shows the highlighted entry's stored description.
    void refresh();

    // WindowHost.
    void openWindow() override;
    void setTitle(const QString& title) override;
    void focusControl(const QString& label) override;
    void closeWindow() override;
    void redisplay(const QString& label = {}) override;
    void setUpWindow() override;
    void armAlertKeys() override;

    // EntryListProvider: what the File menu prints and exports.
    std::unique_ptr<store::inout::EntrySource> listedEntries() override;
    std::unique_ptr<store::inout::EntrySource> highlightedEntry() override;
    void entriesAdded() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void restoreListLayout();
    void rememberListLayout();

private:
    bool start();
    // Re-reads the highlighted entry by its position into the Tivet buffer,
    // and its category and operating system by their numbers. True when the
    // list is empty.
    bool updateStep(bool watch);
    bool readParent(store::TableId table, qint64 number);
    uint8_t runForm(uint8_t request);
    void afterForm(uint8_t request, uint8_t response, const std::optional<store::BrowseRow>& was);
    void follow();
    // Another station (or window) saved: the page is read again in place.
    void storeChanged();
    void press(QPushButton* button);
    void showPopup(const QPoint& globalPos);
    QPushButton* button(const QString& label) const;
    QList<QPlainTextEdit*> panes() const;

    std::unique_ptr<store::Context> m_context;
    forms::WindowProcedure m_procedure;
    forms::FormDispatch m_dispatch;
    WindowControls* m_controls = nullptr;
    WindowBehaviour* m_behaviour = nullptr;
    BrowseList* m_list = nullptr;
    QTabWidget* m_sheet = nullptr;
    QMenu* m_popup = nullptr;
    Resizer* m_resizer = nullptr;
    std::unique_ptr<FormInputGuard> m_guard;
    QPointer<QMdiArea> m_area;
    store::DamageWatcher* m_damageWatch = nullptr;
    bool m_closeAfterForm = false;
    bool m_inRefresh = false;
    bool m_hearsChanges = false;
};

} // namespace notivar::browse
