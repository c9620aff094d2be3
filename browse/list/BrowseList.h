#pragma once

#include "browse/list/BrowseListModel.h"
#include "store/core/TivetBrowseView.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QScrollBar;
class QTableView;

namespace notivar {
class DialogUnits;
}

namespace notivar::browse {

// The page-loaded entry list on a QTableView: it holds only the rows that
// fit in the view, reads further rows by key values as the highlight moves
// (arrow keys, Page Up/Down, Home/End, wheel), and shows where the highlight
// lies in the whole table on a scroll bar of 100 steps estimated from the
// sort key, whose thumb can be dragged to position the list. Typed
// characters run the step locator. Read failures are shown here ("Record
// Retrieval Error" for page reads, "View Open Error" for positioned fills);
// the list then stays as it was.
class BrowseList : public QObject {
    Q_OBJECT
public:
    BrowseList(store::Context& context, QTableView* view, const ListFormat& format,
               const DialogUnits& units, QObject* parent = nullptr);
    // The same list over the rows of another view (the journal's).
    BrowseList(store::Context& context, std::unique_ptr<store::BrowseView> source, QTableView* view,
               const ListFormat& format, const DialogUnits& units, QObject* parent = nullptr);

    BrowseListModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    // The estimate scroll bar (0..100), in the place of the view's own.
    QScrollBar* thumb() const { return m_thumb; }

    // Takes effect at the next fill.
    void setOrder(store::Key order) { m_browse.setOrder(order); }
    store::Key order() const { return m_browse.order(); }

    // Rows that fit in the view: the size of a page.
    int pageRows() const;
    bool hasRows() const { return !m_model->isEmpty(); }
    int highlightIndex() const;
    // With its description read, as the pane shows it.
    const store::BrowseRow* highlighted() const;

    // Fills. Each returns false when nothing changed (a failure was shown or
    // the entry to stand on is gone).
    bool fillFirst();
    bool fillLast();
    // Positioned on the entry at `position`, kept at its place in the view;
    // an entry this order leaves out stands on the next one. `gone` is set
    // (and nothing is shown) when the entry is no longer on file.
    bool fillAround(store::Position position, bool* gone = nullptr);
    // Where `row` (read in the current order) was: on it when it is still on
    // file, else on the row that took its place.
    bool fillNear(const store::BrowseRow& row);
    bool fillFromLocator(const QString& locator);
    bool fillAtStep(int step);

    // Moves the highlight, reading rows past either end of the page.
    void moveBy(int rows);
    void pageDown();
    void pageUp();
    // The step locator for one typed character.
    void locate(QChar typed);

    // Reads the page again where it is, after another station's change:
    // the highlighted entry stays highlighted at its place in the view, or
    // its neighbour takes the place when it is gone. Silent: a failed read
    // leaves the page as it was, for the next change to try again. Nothing
    // is read while suspended.
    bool refreshPage();

    // While suspended (a form works in the record buffers) deferred reads
    // do not run: those asked for before are dropped, a resize is caught up
    // on when the list resumes.
    void setSuspended(bool suspended);

signals:
    // The highlighted entry changed or the list was filled again (also when
    // it became empty).
    void highlightChanged();
    void rowDoubleClicked();
    // Right button released over the list; the row under the mouse, if any,
    // is highlighted already.
    void popupRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Failure { Retrieval, ViewOpen };
    bool failed(const store::Outcome& outcome, Failure kind);
    // Shows `rows` with `current` highlighted, topped up to a page.
    bool present(quint64 generation, QList<store::BrowseRow> rows, int current);
    bool topUp(quint64 generation, int& current);
    void setHighlight(int index);
    void updateThumb();
    int slot() const; // where a positioned fill puts the highlight
    void followCurrentRow();
    void describeHighlighted();
    void thumbAction(int action);
    void queueWheel(int rows);
    void queueStep(int step);
    void pageRowsChanged();

    store::Context& m_context;
    std::unique_ptr<store::BrowseView> m_source;
    store::BrowseView& m_browse;
    QTableView* m_view;
    BrowseListModel* m_model;
    QScrollBar* m_thumb;
    bool m_updating = false;
    int m_wheelDelta = 0;
    int m_pendingWheel = 0;
    std::optional<int> m_pendingStep;
    bool m_suspended = false;
    bool m_resizedWhileSuspended = false;
    bool m_quiet = false; // failures are not shown (a refresh nobody asked for)
};

} // namespace notivar::browse
