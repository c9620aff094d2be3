#pragma once

#include "app/forms/WindowHost.h"
#include "app/forms/WindowProcedure.h"
#include "store/core/SearchIndex.h"
#include "store/inout/EntryListProvider.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace notivar {
class WindowControls;
}

namespace notivar::store {
class Context;
class SearchSession;
struct Change;
} // namespace notivar::store

namespace notivar::browse {

class SearchResultsModel;
class SearchWorker;
struct SearchPage;

// The search window: a query entry whose results follow the typing (after
// a short pause; a newer keystroke cancels the query under way), the results
// best first a page at a time, and the highlighted entry's whole
// description with every match highlighted. Enter or a double click views
// the entry; Show in Browse highlights it in the list of entries. A document
// window of the frame with a context of its own, like a view window; the
// index of an older file is built when the window opens, with a progress
// dialog, in batches other stations hardly notice.
class SearchTivetWindow : public QWidget,
                          public forms::WindowHost,
                          public store::inout::EntryListProvider {
    Q_OBJECT
public:
    SearchTivetWindow();
    ~SearchTivetWindow() override;

    // Opens the window (in the document area when there is one); it deletes
    // itself when it closes.
    void start();

    // How long the results wait for the typing to pause.
    static constexpr int kPauseMs = 250;
    static constexpr int kPage = 20;

    store::Context& context() { return *m_context; }
    WindowControls* controls() const { return m_controls; }
    SearchResultsModel* model() const { return m_model; }
    QMdiSubWindow* subWindow() const { return m_subWindow; }
    // The note above the results: the number found, or why nothing was searched.
    QString note() const;
    // "3 entries changed since this search — refresh" as plain text, empty
    // while none did.
    QString changedNote() const;
    QLabel* changedNoteLabel() const { return m_changed; }
    // Searches for what the entry holds now, without waiting for the pause.
    void searchNow();
    // Builds what the index lacks; a progress dialog shows when it takes long.
    void buildIndex();

    void viewEntry();
    void showInBrowse();

    // WindowHost
    void openWindow() override;
    void setTitle(const QString& title) override;
    void focusControl(const QString& label) override;
    void closeWindow() override;
    void redisplay(const QString& label = {}) override;

    // EntryListProvider: the File menu prints and exports the results.
    std::unique_ptr<store::inout::EntrySource> listedEntries() override;
    std::unique_ptr<store::inout::EntrySource> highlightedEntry() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pageReady(const SearchPage& page);
    void showPreview();
    void setNote(const QString& text, bool warning = false);
    const store::SearchHit* current() const;
    QString indexNote() const;
    void storeChanged(const QList<store::Change>& changes);
    void showChanged();

    // Declared before the procedure, which works in it and ends first.
    std::unique_ptr<store::Context> m_context;
    forms::WindowProcedure m_procedure;
    std::unique_ptr<store::SearchSession> m_session;
    std::unique_ptr<SearchWorker> m_worker;
    WindowControls* m_controls = nullptr;
    QLineEdit* m_query = nullptr;
    QLabel* m_note = nullptr;
    QTableView* m_list = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    SearchResultsModel* m_model = nullptr;
    QTimer m_pause;
    quint64 m_generation = 0;
    qint64 m_matches = -1;
    QString m_queryNote;
    store::SearchIndexState m_index;
    ErrorInfo m_buildError; // why the last build stopped short; blank when it did not
    QPointer<QMdiSubWindow> m_subWindow;
    QLabel* m_changed = nullptr;
    QSet<qint64> m_changedEntries; // since the search now shown
    bool m_changesLost = false;
    bool m_hearsChanges = false;
};

} // namespace notivar::browse
