/*
 * Shows a long ordered set of records through a table that holds about one screenful, reading rows
 * from a BrowseView as the highlight moves. Keys, wheel, scroll bar and resizes end in either
 * moveBy or pageRowsChanged, which extend and trim the rows held, or one of the fills, which read
 * a new page and hand it to present. Both ways finish in setHighlight, which has the row
 * described, the scroll bar set and highlightChanged emitted. Each fill begins a new generation in
 * the model, and work queued under an older one is dropped. m_updating keeps the table's own
 * selection signals from being followed while rows are changing.
 */
#include "BrowseList.h"

#include "platform/core/ErrorManager.h"
#include "platform/widgets/DialogUnits.h"
#include "platform/widgets/ListColumns.h"
#include "store/core/Context.h"
#include "store/core/TableManager.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>

namespace notivar::browse {

using store::BrowseRow;
using store::Key;
using store::Outcome;

namespace {
constexpr int kWheelRows = 3; // rows per notch of the wheel, as list boxes scroll
} // namespace

BrowseList::BrowseList(store::Context& context, QTableView* view, const ListFormat& format,
                       const DialogUnits& units, QObject* parent)
    : BrowseList(context, std::make_unique<store::TivetBrowseView>(context), view, format, units,
                 parent) {}

BrowseList::BrowseList(store::Context& context, std::unique_ptr<store::BrowseView> source,
                       QTableView* view, const ListFormat& format, const DialogUnits& units,
                       QObject* parent)
    : QObject(parent), m_context(context), m_source(std::move(source)), m_browse(*m_source),
      m_view(view), m_model(new BrowseListModel(format, this)) {
    // Only the highlighted row's description is shown: the others are
    // never read (describeHighlighted).
    m_browse.setRowContent(store::RowContent::Listed);
    // Comes before the connection to the selection model below, since setModel gives the view a
    // new one.
    m_view->setModel(m_model);
    applyListFormat(m_view, format, units);
    // The header, the space right of the last column and the scroll bars
    // take the ordinary control colours, not the window's green.
    QPalette palette = m_view->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, QApplication::palette().color(role));
    m_view->setPalette(palette);
    // The view never scrolls vertically by itself: it holds only the rows
    // that fit. Its own bar keeps the place; the estimate bar covers it.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setAutoScroll(false);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    // The estimate bar takes the place of the view's own vertical bar, which
    // stays hidden in its slot (its range would be the rows held, 0..0).
    m_thumb = new QScrollBar(Qt::Vertical);
    m_thumb->setObjectName(QStringLiteral("estimate"));
    m_thumb->setRange(0, 100);
    m_thumb->setPageStep(10);
    // A click on the bar leaves the focus in the table, where eventFilter picks up the keys.
    m_thumb->setFocusPolicy(Qt::NoFocus);
    // Lets eventFilter take the wheel over the bar too, so that it moves by rows and not by the
    // bar's own steps.
    m_thumb->installEventFilter(this);
    m_view->verticalScrollBar()->hide();
    m_view->addScrollBarWidget(m_thumb, Qt::AlignTop);
    connect(m_thumb, &QScrollBar::actionTriggered, this, &BrowseList::thumbAction);
    connect(m_thumb, &QScrollBar::sliderMoved, this, &BrowseList::queueStep);
    // updateThumb does nothing while the slider is held, so the release has to bring the bar to
    // the highlighted row's estimate.
    connect(m_thumb, &QScrollBar::sliderReleased, this, &BrowseList::updateThumb);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_updating)
            followCurrentRow();
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked();
    });
}

// Counts whole rows only and is never below 1: a viewport 200 high with rows of 18 gives 11.
int BrowseList::pageRows() const {
    const int rowHeight = qMax(1, m_view->verticalHeader()->defaultSectionSize());
    int height = m_view->viewport()->height();
    if (!m_view->isVisible()) {
        // Not laid out yet: what the view's rectangle leaves below the header.
        const int frame = m_view->frameWidth() * 2;
        height = m_view->height() - frame - m_view->horizontalHeader()->sizeHint().height();
    }
    return qMax(1, height / rowHeight);
}

// With rows but no current index the first row counts as highlighted; -1 means an empty list.
int BrowseList::highlightIndex() const {
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    if (current.isValid())
        return current.row();
    return hasRows() ? 0 : -1;
}

// The pointer goes into the model's rows: copy what is needed before anything that changes them.
const BrowseRow* BrowseList::highlighted() const {
    const int i = highlightIndex();
    return i >= 0 && i < m_model->rowCount() ? &m_model->row(i) : nullptr;
}

// The highlight's place on the page, which the fills pass on as the number of rows wanted ahead of
// the new one, so that the highlight stays at the same height on screen. An empty list gives 0.
int BrowseList::slot() const {
    return qBound(0, highlightIndex(), pageRows() - 1);
}

// Tells whether the outcome failed and reports it, except in a quiet refresh. The answer is the
// same either way, so callers stop alike.
bool BrowseList::failed(const Outcome& outcome, Failure kind) {
    if (!outcome.failed())
        return false;
    if (m_quiet)
        return true;
    ErrorManager::instance().show(kind == Failure::Retrieval ? Msg::RecordRetrievalError
                                                             : Msg::ViewOpenError,
                                  m_context.table(m_browse.table()).name(), outcome.error);
    return true;
}

// The common end of the fills: puts in the rows, fills up a short page and sets the highlight.
// Rows of an outdated generation are refused with false. A current below 0 becomes the first row
// if there is one.
bool BrowseList::present(quint64 generation, QList<BrowseRow> rows, int current) {
    if (generation != m_model->generation())
        return false;
    m_updating = true;
    m_model->setRows(generation, std::move(rows));
    if (current < 0 && hasRows())
        current = 0;
    // May put rows in front and so shift current. Its result is not needed: a page left short by a
    // failed read is still shown.
    topUp(generation, current);
    m_updating = false;
    setHighlight(current);
    return true;
}

// Fills a short page first from behind its last row, then from ahead of its first. With room for
// 10, 4 rows held and 3 more found behind, 3 are asked for ahead; if they come, current goes up by
// 3 to stay on its row.
bool BrowseList::topUp(quint64 generation, int& current) {
    const int page = pageRows();
    if (!hasRows() || m_model->rowCount() >= page)
        return true;
    QList<BrowseRow> more;
    Outcome out = m_browse.pageAfter(m_model->rows().last(), page - m_model->rowCount(), more);
    if (failed(out, Failure::Retrieval) || !m_model->append(generation, more))
        return false;
    if (m_model->rowCount() < page) {
        out = m_browse.pageBefore(m_model->rows().first(), page - m_model->rowCount(), more);
        if (failed(out, Failure::Retrieval) || !m_model->prepend(generation, more))
            return false;
        current += static_cast<int>(more.size());
    }
    return true;
}

// The selection signal is held back and followCurrentRow called directly, so that it runs once
// even when the row number is unchanged but the row behind it is another. An index out of range
// clears the selection.
void BrowseList::setHighlight(int index) {
    m_updating = true;
    if (index >= 0 && index < m_model->rowCount())
        m_view->selectionModel()->setCurrentIndex(m_model->index(index, 0),
                                                  QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    else
        m_view->selectionModel()->clear();
    m_updating = false;
    followCurrentRow();
}

// The description is read before the signal goes out, because listeners such as
// JournalWindow::follow take it from the highlighted row.
void BrowseList::followCurrentRow() {
    describeHighlighted();
    updateThumb();
    emit highlightChanged();
}

void BrowseList::describeHighlighted() {
    const int i = highlightIndex();
    if (i < 0 || i >= m_model->rowCount())
        return;
    // Gone since the page was read: the row stays without one, until the
    // refresh that the other station's delete brings.
    const Outcome out = m_browse.describe(m_model->rowToDescribe(i));
    // Called for its message only; the highlight moves on whether or not the description came.
    failed(out, Failure::Retrieval);
}

void BrowseList::updateThumb() {
    // Leaves the bar under the mouse while it is dragged; sliderReleased calls this again.
    if (m_thumb->isSliderDown())
        return;
    const BrowseRow* row = highlighted();
    m_thumb->setValue(row ? m_browse.thumbEstimate(*row) : 0);
}

bool BrowseList::fillFirst() {
    // Begun before the read, so that wheel and drag steps queued for the old rows find another
    // generation and do nothing.
    const quint64 generation = m_model->newGeneration();
    QList<BrowseRow> rows;
    if (failed(m_browse.firstPage(pageRows(), rows), Failure::Retrieval))
        return false;
    return present(generation, std::move(rows), 0);
}

bool BrowseList::fillLast() {
    const quint64 generation = m_model->newGeneration();
    QList<BrowseRow> rows;
    if (failed(m_browse.lastPage(pageRows(), rows), Failure::Retrieval))
        return false;
    // Counted before the call: the order of its arguments is unspecified.
    const int last = static_cast<int>(rows.size()) - 1;
    return present(generation, std::move(rows), last);
}

// Reads a page with the record at the highlight's present place: with 10 rows and the highlight at
// index 3, 3 rows ahead and 6 after. `gone` is set only when the record is not found, so a caller
// can tell that from a failed read, which is reported here.
bool BrowseList::fillAround(store::Position position, bool* gone) {
    if (gone)
        *gone = false;
    const quint64 generation = m_model->newGeneration();
    const int before = slot();
    const int after = pageRows() - 1 - before;
    QList<BrowseRow> rows;
    int current = -1;
    Outcome out = m_browse.fillAround(position, before, after, rows, current);
    if (out.notFound()) {
        if (gone)
            *gone = true;
        return false;
    }
    if (failed(out, Failure::ViewOpen))
        return false;
    if (current < 0 && before > 0) {
        // The order leaves the entry out: stand on the first entry after its
        // key values, which is the first row when none are asked for ahead.
        out = m_browse.fillAround(position, 0, pageRows() - 1, rows, current);
        if (failed(out, Failure::ViewOpen))
            return false;
    }
    // After the second read current may still be -1, and row 0 is then the one to stand on.
    return present(generation, std::move(rows), qMax(0, current));
}

// Like fillAround, but when the record no longer exists it goes by the key values kept in `row`. A
// read that failed for another reason ends it, as `gone` is then false.
bool BrowseList::fillNear(const BrowseRow& row) {
    bool gone = false;
    if (fillAround(row.position, &gone))
        return true;
    if (!gone)
        return false;
    // Gone: the rows around its key values, standing on the one after it.
    const quint64 generation = m_model->newGeneration();
    const int before = slot();
    QList<BrowseRow> ahead;
    QList<BrowseRow> behind;
    if (failed(m_browse.pageBefore(row, before, ahead), Failure::ViewOpen) ||
        failed(m_browse.pageAfter(row, pageRows() - before, behind), Failure::ViewOpen))
        return false;
    // The first row of `behind` follows directly on those ahead: with 3 ahead and 7 behind,
    // current is 3. With none behind it is the last one ahead, and -1 if both are empty.
    const int current = static_cast<int>(behind.isEmpty() ? ahead.size() - 1 : ahead.size());
    return present(generation, ahead + behind, current);
}

// Stands on the first entry at or after the typed value, keeping the highlight's height on the
// page. A failed read leaves without calling present.
bool BrowseList::fillFromLocator(const QString& locator) {
    const quint64 generation = m_model->newGeneration();
    const int before = slot();
    QList<BrowseRow> rows;
    int current = -1;
    if (failed(m_browse.fillFromLocator(locator, before, pageRows() - 1 - before, rows, current),
               Failure::ViewOpen))
        return false;
    // Nothing at or after the value: stand on the last entry.
    if (current < 0)
        current = static_cast<int>(rows.size()) - 1;
    return present(generation, std::move(rows), current);
}

bool BrowseList::fillAtStep(int step) {
    const quint64 generation = m_model->newGeneration();
    const int before = slot();
    QList<BrowseRow> rows;
    int current = -1;
    if (failed(m_browse.fillAtStep(step, before, pageRows() - 1 - before, rows, current),
               Failure::ViewOpen))
        return false;
    return present(generation, std::move(rows), current);
}

// Moves the highlight and reads only the rows missing at that end. It stays in the current
// generation, since it extends the rows held and does not replace them.
void BrowseList::moveBy(int delta) {
    if (!hasRows() || delta == 0)
        return;
    const quint64 generation = m_model->generation();
    const int page = pageRows();
    int target = highlightIndex() + delta;
    QList<BrowseRow> more;
    m_updating = true;
    if (target >= m_model->rowCount()) {
        // With 10 rows on a page of 10, the highlight at 9 and delta 3, target is 12 and 3 rows
        // are needed; after the append 3 are dropped in front and target is 9 again.
        const int need = target - (m_model->rowCount() - 1);
        if (!failed(m_browse.pageAfter(m_model->rows().last(), need, more), Failure::Retrieval) &&
            m_model->append(generation, more)) {
            const int over = qMax(0, m_model->rowCount() - page);
            m_model->dropFront(over);
            target -= over;
        }
        // At the end of the data, or after a failed read, fewer rows came than asked for: stop on
        // the last one held.
        target = qMin(target, m_model->rowCount() - 1);
    } else if (target < 0) {
        if (!failed(m_browse.pageBefore(m_model->rows().first(), -target, more),
                    Failure::Retrieval) &&
            m_model->prepend(generation, more)) {
            // The rows put in front shift the indexes: target -3 with 3 rows read becomes 0. If
            // only 2 came it is -1, and the bound below makes it 0.
            target += static_cast<int>(more.size());
            m_model->dropBack(qMax(0, m_model->rowCount() - page));
        }
        target = qMax(target, 0);
    }
    m_updating = false;
    setHighlight(target);
}

// Reads the page again in place without error messages. It is refused, with false, while suspended
// or while the bar is dragged, when a refill would pull the rows away from the user.
bool BrowseList::refreshPage() {
    if (m_suspended || m_thumb->isSliderDown())
        return false;
    m_quiet = true;
    // The row is copied because the fills change the model that highlighted points into.
    const bool done = hasRows() ? fillNear(BrowseRow(*highlighted())) : fillFirst();
    m_quiet = false;
    return done;
}

// Queued wheel and drag steps are void after either change of state. A resize that came while
// suspended is made up for once on resuming.
void BrowseList::setSuspended(bool suspended) {
    m_suspended = suspended;
    m_model->newGeneration(); // what was asked for before is dropped
    if (!suspended && std::exchange(m_resizedWhileSuspended, false))
        pageRowsChanged();
}

// One row short of a page, so that a row of the old page stays in sight: 10 rows move by 9. A page
// of a single row still moves by 1.
void BrowseList::pageDown() {
    moveBy(qMax(1, pageRows() - 1));
}

void BrowseList::pageUp() {
    moveBy(-qMax(1, pageRows() - 1));
}

// Typing one letter again and again walks through the entries that begin with it: the highlight
// first goes down a row and stays there if that row fits. Otherwise the list is searched from the
// typed letter.
void BrowseList::locate(QChar typed) {
    if (typed.isNull())
        return;
    if (hasRows())
        moveBy(1);
    if (const BrowseRow* row = highlighted()) {
        // Same first letter in the collation ("u" begins "Über alles"):
        // stay on the row below.
        if (m_browse.beginsWith(m_browse.locatorField(*row), QString(typed)))
            return;
    }
    fillFromLocator(QString(typed));
}

void BrowseList::thumbAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        moveBy(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        moveBy(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        pageDown();
        break;
    case QAbstractSlider::SliderPageStepSub:
        pageUp();
        break;
    case QAbstractSlider::SliderToMinimum:
        fillFirst();
        break;
    case QAbstractSlider::SliderToMaximum:
        fillLast();
        break;
    default:
        return; // dragging: sliderMoved
    }
    // The bar shows the estimate, not where the action would have put it.
    const BrowseRow* row = highlighted();
    // Qt signals the action after moving the slider position but before taking the value from it,
    // so the position set here is the one that counts.
    m_thumb->setSliderPosition(row ? m_browse.thumbEstimate(*row) : 0);
}

void BrowseList::queueWheel(int rows) {
    // Wheel notches arrive in bursts: read once for all that arrived, and
    // drop the read if the list was filled again meanwhile.
    const bool queued = m_pendingWheel != 0;
    // Rows add up until the timer runs: three notches of 3 rows become one moveBy(9).
    m_pendingWheel += rows;
    if (queued)
        return;
    const quint64 generation = m_model->generation();
    QTimer::singleShot(0, this, [this, generation] {
        // Emptied before the test, so that a dropped read does not leave later notches waiting for
        // a timer that has already run.
        const int pending = std::exchange(m_pendingWheel, 0);
        if (generation == m_model->generation() && !m_suspended)
            moveBy(pending);
    });
}

// Unlike wheel rows, steps replace one another: 40, 41 and 55 in one burst lead to a single fill
// at 55. The optional tells no step waiting from step 0.
void BrowseList::queueStep(int step) {
    const bool queued = m_pendingStep.has_value();
    m_pendingStep = step;
    if (queued)
        return;
    const quint64 generation = m_model->generation();
    QTimer::singleShot(0, this, [this, generation] {
        const std::optional<int> pending = std::exchange(m_pendingStep, std::nullopt);
        if (pending && generation == m_model->generation() && !m_suspended)
            fillAtStep(*pending);
    });
}

// Fits the rows held to the new height of the table. While suspended it only notes that a resize
// came, and setSuspended calls it again.
void BrowseList::pageRowsChanged() {
    if (m_suspended) {
        m_resizedWhileSuspended = true;
        return;
    }
    const int page = pageRows();
    if (!hasRows() || page == m_model->rowCount())
        return;
    int current = highlightIndex();
    const quint64 generation = m_model->generation();
    m_updating = true;
    if (m_model->rowCount() > page) {
        // Keep the highlight in view: drop from the end it is far from.
        const int fromBack = qMin(m_model->rowCount() - page, m_model->rowCount() - 1 - current);
        m_model->dropBack(fromBack);
        const int fromFront = m_model->rowCount() - page;
        m_model->dropFront(fromFront);
        current -= qMax(0, fromFront);
    } else {
        topUp(generation, current);
    }
    m_updating = false;
    setHighlight(current);
}

bool BrowseList::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_view->viewport() && type == QEvent::Resize) {
        // Once the resize has been laid out.
        QTimer::singleShot(0, this, &BrowseList::pageRowsChanged);
    } else if (watched == m_view && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // The keys handled here return true, so the table never moves its current row by itself
        // past the few rows it holds.
        switch (key->key()) {
        case Qt::Key_Down:
            moveBy(1);
            return true;
        case Qt::Key_Up:
            moveBy(-1);
            return true;
        case Qt::Key_PageDown:
            pageDown();
            return true;
        case Qt::Key_PageUp:
            pageUp();
            return true;
        case Qt::Key_Home:
            fillFirst();
            return true;
        case Qt::Key_End:
            fillLast();
            return true;
        default:
            break;
        }
        const QString text = key->text();
        // Only plain typing searches; combinations with Ctrl, Alt or Meta pass on to the table.
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            text.size() == 1 && (text[0].isPrint() || text[0].isNull())) {
            locate(text[0]);
            return true;
        }
    } else if ((watched == m_view->viewport() || watched == m_thumb) && type == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        m_wheelDelta += wheel->angleDelta().y();
        // Fine wheels send parts of a notch, so the rest is carried over: three deltas of 50 make
        // 150, one notch of 120 with 30 left. Division rounds toward zero, so the same holds for
        // the other direction.
        const int notches = m_wheelDelta / QWheelEvent::DefaultDeltasPerStep;
        m_wheelDelta -= notches * QWheelEvent::DefaultDeltasPerStep;
        if (notches != 0)
            queueWheel(-notches * kWheelRows);
        return true;
    } else if (watched == m_view->viewport() && type == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The row under the mouse is highlighted before the signal, so a menu opened from it
            // finds that row. A click below the last row keeps the highlight but still asks for
            // the menu.
            const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
            if (index.isValid())
                setHighlight(index.row());
            emit popupRequested(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace notivar::browse
