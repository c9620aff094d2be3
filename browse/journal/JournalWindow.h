#pragma once

#include "browse/history/EntryHistory.h"
#include "store/core/Tables.h"

#include <QWidget>

#include <memory>

class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTableView;

namespace notivar::store {
class Context;
class JournalBrowseView;
} // namespace notivar::store

namespace notivar::browse {

class BrowseList;

// The journal browse: every journal record (each saved copy of an entry)
// in one of the journal's own orders, chosen by tab, on the same
// page-loaded list, locator and description pane as the entry browse. The
// highlighted record's provenance (its journal number, the entry, the kind,
// when and by whom it was saved) shows above the pane. Read-only: nothing
// here adds, changes or deletes. It runs in a context of its own. History...
// shows the versions of the highlighted record's entry.
class JournalWindow : public QWidget, public HistorySource {
    Q_OBJECT
public:
    explicit JournalWindow(QWidget* parent = nullptr);
    ~JournalWindow() override;

    // Fills the list in the first order and shows the window: in `area` as
    // a document window, else as a window of its own. Deleted when closed.
    void start(QMdiArea* area);

    BrowseList* list() const { return m_list; }
    QTabBar* orders() const { return m_orders; }
    QPlainTextEdit* pane() const { return m_pane; }
    QLabel* provenance() const { return m_provenance; }
    store::Key order() const;

    // The highlighted record's entry; 0 when none is highlighted, or (said
    // in a message) when the record is from before the journal named it.
    quint32 historyEntry() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void orderChosen(int tab);
    void follow();
    void storeChanged();

    std::unique_ptr<store::Context> m_context;
    store::JournalBrowseView* m_view = nullptr; // owned by the list
    BrowseList* m_list = nullptr;
    QTabBar* m_orders = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_provenance = nullptr;
    QPlainTextEdit* m_pane = nullptr;
    bool m_hearsChanges = false;
};

} // namespace notivar::browse
