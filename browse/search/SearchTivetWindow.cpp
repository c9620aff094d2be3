/*
 * Searches while the user types and previews the highlighted match. An edit restarts a pause
 * timer, whose timeout runs searchNow(); that raises m_generation and sends a request to the
 * worker, and pageReady() hands the answer to the model if its generation is still current.
 * Scrolling requests further pages under the same generation. start() must follow construction,
 * since it makes the changed notice and joins the change feed, and openWindow() must have created
 * the worker before a request is sent.
 */
#include "SearchTivetWindow.h"

#include "MarkedTextDelegate.h"
#include "SearchResultsModel.h"
#include "SearchWorker.h"

#include "browse/list/BrowseList.h"
#include "browse/list/BrowseTivetWindow.h"
#include "platform/core/Globals.h"
#include "platform/core/ListFormat.h"
#include "platform/core/Procedures.h"
#include "platform/widgets/ListColumns.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"
#include "platform/widgets/WindowMemory.h"
#include "store/core/ChangeFeed.h"
#include "store/core/Context.h"
#include "store/core/SearchSession.h"
#include "store/inout/SingleEntry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>

namespace notivar::browse {

namespace {

using store::TableId;
using namespace store::search;

forms::WindowSettings searchSettings() {
    return {QStringLiteral("SearchTivet"),
            QStringLiteral("?SEARCH:QUERY:PROMPT"),
            {TableId::Category, TableId::Tivet, TableId::OpSys}};
}

// Rounds up to whole seconds, so a remainder never shows as 0 s: 61001 ms becomes 62 s and reads
// "1 min 02 s".
QString duration(qint64 ms) {
    const qint64 s = (ms + 999) / 1000;
    if (s < 60)
        return QCoreApplication::translate("SearchTivetWindow", "%1 s").arg(s);
    return QCoreApplication::translate("SearchTivetWindow", "%1 min %2 s")
        .arg(s / 60)
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Returns the first browse window in the area and sets *sub to its frame. With none open, *sub is
// left untouched, so the caller must initialise it.
BrowseTivetWindow* browseIn(QMdiArea* area, QMdiSubWindow** sub) {
    for (QMdiSubWindow* s : area->subWindowList())
        if (auto* b = qobject_cast<BrowseTivetWindow*>(s->widget())) {
            *sub = s;
            return b;
        }
    return nullptr;
}

} // namespace

SearchTivetWindow::SearchTivetWindow()
    : m_context(std::make_unique<store::Context>()),
      m_procedure(*m_context, searchSettings(), *this) {
    setObjectName(QStringLiteral("SearchTivet"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = WindowControls::build(WindowLayout::require(QStringLiteral("SearchTivet")), this);
    WindowBehaviour* behaviour = WindowBehaviour::install(m_controls);
    // Goes through closeWindow() so that the MDI frame, when there is one, closes along with its
    // content.
    behaviour->setCloseCommand([this] { closeWindow(); });

    m_query = m_controls->get<QLineEdit>(QStringLiteral("?SEARCH:QUERY"));
    m_note = m_controls->get<QLabel>(QStringLiteral("?SEARCH:NOTE"));
    m_list = m_controls->get<QTableView>(QStringLiteral("?SEARCH:RESULTS"));
    m_preview = m_controls->get<QPlainTextEdit>(QStringLiteral("?SEARCH:PREVIEW"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Alt+I goes to the query, as the prompt's access key says; Alt+F
    // stays the frame's File menu.
    if (auto* prompt = m_controls->get<QLabel>(QStringLiteral("?SEARCH:QUERY:PROMPT")))
        prompt->setBuddy(m_query);

    m_model = new SearchResultsModel(this);
    m_list->setModel(m_model);
    if (const ControlDef* def = m_controls->def(QStringLiteral("?SEARCH:RESULTS")))
        if (const auto format = ListFormat::parse(def->format))
            applyListFormat(m_list, *format, m_controls->units());
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    auto* marked = new MarkedTextDelegate(SearchResultsModel::MarksRole, m_list);
    m_list->setItemDelegateForColumn(SearchResultsModel::Title, marked);
    m_list->setItemDelegateForColumn(SearchResultsModel::Found, marked);
    m_preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    // Each edit restarts the timer, so a search starts only after kPauseMs without typing.
    // textEdited reports the user's edits, not text set by code.
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &SearchTivetWindow::searchNow);
    connect(m_query, &QLineEdit::textEdited, this, [this] { m_pause.start(); });
    // A running timer means the text changed since the last search: the current row may belong to
    // the older query, so a search runs instead of a view.
    connect(m_query, &QLineEdit::returnPressed, this, [this] {
        // Enter views the best match once the results are there.
        if (!m_pause.isActive() && current())
            viewEntry();
        else
            searchNow();
    });
    m_query->installEventFilter(this);
    connect(m_list, &QAbstractItemView::activated, this, [this] { viewEntry(); });
    // setModel() creates the selection model, so this connection has to come after it.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showPreview(); });
    // A further page keeps the generation of the query on show; a newer search raises it, and the
    // late page is then dropped in pageReady().
    connect(m_model, &SearchResultsModel::moreWanted, this, [this] {
        m_worker->request(m_generation, m_model->query(), m_model->cursor(), kPage);
    });
    // Queued, so the slot runs from the event loop after the button has finished with its click,
    // not inside the button's own event handling.
    const auto button = [this](const char* label, auto slot) {
        if (auto* b = m_controls->get<QPushButton>(QLatin1String(label)))
            connect(b, &QPushButton::clicked, this, slot, Qt::QueuedConnection);
    };
    button("?SEARCH:VIEW", &SearchTivetWindow::viewEntry);
    button("?SEARCH:BROWSE", &SearchTivetWindow::showInBrowse);
    button("?SEARCH:CLOSE", &SearchTivetWindow::closeWindow);
}

SearchTivetWindow::~SearchTivetWindow() {
    m_worker.reset(); // before the context's files close
    // Pairs stop() with the feed's start() in start(); a window that was never started leaves the
    // feed alone.
    if (std::exchange(m_hearsChanges, false))
        store::ChangeFeed::instance().stop();
}

void SearchTivetWindow::start() {
    // On the note's line, at its right end.
    m_changed = new QLabel(this);
    m_changed->setObjectName(QStringLiteral("?SEARCH:CHANGED"));
    m_changed->setGeometry(m_note->geometry());
    m_changed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_changed->setTextFormat(Qt::RichText);
    m_changed->setStyleSheet(QStringLiteral("color: #a00000"));
    m_changed->hide();
    connect(m_changed, &QLabel::linkActivated, this, [this] { searchNow(); });
    store::ChangeFeed& feed = store::ChangeFeed::instance();
    m_hearsChanges = true;
    feed.start();
    connect(&feed, &store::ChangeFeed::changed, this, &SearchTivetWindow::storeChanged);
    // After a loss the collected entry numbers are incomplete, so the notice drops its count until
    // the next search resets the flag.
    connect(&feed, &store::ChangeFeed::lost, this, [this] {
        m_changesLost = true;
        showChanged();
    });
    m_procedure.start();
}

void SearchTivetWindow::openWindow() {
    m_session = std::make_unique<store::SearchSession>(*m_context);
    if (m_session->open())
        buildIndex();
    // The path is made absolute now, so a later change of the current directory does not affect
    // the worker.
    m_worker = std::make_unique<SearchWorker>(QDir::current().absoluteFilePath(
        QString::fromLatin1(store::fileName(store::FileId::Notivar))));
    connect(m_worker.get(), &SearchWorker::pageReady, this, &SearchTivetWindow::pageReady);
    // An empty indexNote() just clears the line, so the warning colour shows only when there is
    // something to report.
    setNote(indexNote(), true);
    if (QMdiArea* area = Procedures::documentArea()) {
        m_subWindow = addBorderlessMdiChild(area, this);
        m_subWindow->setObjectName(QStringLiteral("SearchTivet:window"));
        m_subWindow->setWindowTitle(tr("Search"));
        m_subWindow->setMinimumSize(m_subWindow->size());
        rememberPlace(this, QStringLiteral("SearchTivet"));
        m_subWindow->show();
    } else {
        show();
    }
    m_query->setFocus();
}

// Leaves the outcome in m_index and m_buildError, which indexNote() turns into words. It runs on
// the window's own thread and returns only when the build has ended or was put off.
void SearchTivetWindow::buildIndex() {
    m_index = {};
    m_buildError = {};
    store::SearchIndex* index = m_session ? m_session->index() : nullptr;
    if (!index)
        return;
    const store::EngineStatus prepared = m_session->prepare(m_index);
    if (!prepared.ok()) {
        m_index = {}; // nothing of it is known: the note says why
        m_buildError = prepared.error;
        return;
    }
    // Without an index there is nothing to build on, and a complete one needs no work; both skip
    // the dialog.
    if (!m_index.present || m_index.complete())
        return;
    // A batch at a time, each a short write transaction: other stations go
    // on working, and any of them may build on where this one stops.
    // Over the frame: this window is not placed in it yet, and a dialog
    // over a hidden window opens in the screen's corner.
    QMdiArea* area = Procedures::documentArea();
    QProgressDialog progress(tr("Building the search index…"), tr("Later"), 0, 1000,
                             area ? area->window() : this);
    progress.setObjectName(QStringLiteral("SearchIndexProgress"));
    progress.setWindowTitle(tr("Search"));
    progress.setWindowModality(Qt::ApplicationModal);
    // A build expected to take less than 700 ms shows no dialog.
    progress.setMinimumDuration(700);
    QElapsedTimer clock;
    clock.start();
    const store::EngineStatus built =
        store::buildSearchIndex(*index, [&](qint64 done, qint64 total) {
            // The label first: the dialog takes its size from it when it
            // first shows, so it opens centred at the size it keeps.
            const qint64 left = done > 0 ? clock.elapsed() * (total - done) / done : 0;
            // The time left assumes the average pace so far: 2000 of 10000 entries in 4000 ms
            // leave 4000 * 8000 / 2000 = 16000 ms, shown as 16 s. Before the first entry there is
            // no pace to go by, and the division by done is skipped.
            progress.setLabelText(
                tr("Building the search index of this file, once: %L1 of %L2 entries.\n"
                   "About %3 left. Other stations can go on working meanwhile;\n"
                   "with Later, the search finds only the entries indexed so far.")
                    .arg(done)
                    .arg(total)
                    .arg(done > 0 ? duration(left) : tr("a moment")));
            // Scaled to the dialog's range of 1000: 2500 of 10000 entries give 250. A total of 0
            // must not reach the division.
            progress.setValue(total > 0 ? int(1000 * done / total) : 0);
            // The build holds this thread, so a click on Later is only noticed if events are
            // processed here; the modal dialog keeps input from the other windows meanwhile.
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    // What the index holds now, however far the build came; a failed
    // build says why in the note.
    const store::EngineStatus read = index->state(m_index);
    // The build's own error comes first; a failure to read the state counts only when the build
    // reported none.
    m_buildError = !built.ok() ? built.error : read.ok() ? ErrorInfo{} : read.error;
}

// Checks from worst to mildest: no index available, index absent, index incomplete, then an error
// on an index that is complete. An empty result means nothing to report, and callers test for
// that.
QString SearchTivetWindow::indexNote() const {
    if (!m_session || !m_session->index())
        return tr("This store cannot be searched.");
    const QString why =
        m_buildError.code ? QStringLiteral("%1 (%2)").arg(m_buildError.text).arg(m_buildError.code)
                          : m_buildError.text;
    if (!m_index.present)
        return m_buildError.text.isEmpty()
                   ? tr("The search index could not be built (the file is read-only or "
                        "busy): nothing can be found yet.")
                   : tr("The search index could not be built: %1. Nothing can be found yet.")
                         .arg(why);
    const QString failed = m_buildError.text.isEmpty()
                               ? QString()
                               : tr("The search index could not be built further: %1. ").arg(why);
    // A highest number of 5000 with 1200 remaining reads 3800 of 5000. The difference is kept from
    // falling below 0.
    if (!m_index.complete())
        return failed + tr("The search index holds about %L1 of %L2 entries so far: what is "
                           "not yet indexed is not found.")
                            .arg(std::max<qint64>(0, m_index.highest - m_index.remaining()))
                            .arg(m_index.highest);
    if (!failed.isEmpty())
        return failed.trimmed();
    return {};
}

QString SearchTivetWindow::note() const {
    return m_note->text();
}

void SearchTivetWindow::setNote(const QString& text, bool warning) {
    m_note->setText(text);
    m_note->setStyleSheet(warning ? QStringLiteral("color: #a00000") : QString());
    // A note longer than its line takes the lines it needs from the top of
    // the results, so it is never cut off.
    const QString note = QStringLiteral("?SEARCH:NOTE");
    const QString results = QStringLiteral("?SEARCH:RESULTS");
    // Both rectangles come from the design and not from the current geometry, so repeated calls do
    // not add up and a short note gives the list its full height back.
    const QRect line = m_controls->designRect(note);
    const QRect list = m_controls->designRect(results);
    const int needed = qMax(line.height(), m_note->heightForWidth(line.width()));
    const int grow = qMin(needed - line.height(), list.height() / 2);
    m_controls->setWindowRect(note, line.adjusted(0, 0, 0, grow));
    m_controls->setWindowRect(results, list.adjusted(0, grow, 0, 0));
}

QString SearchTivetWindow::changedNote() const {
    // isHidden() tells whether the label itself was hidden, so the notice is still reported while
    // the whole window is not on screen.
    if (!m_changed || m_changed->isHidden())
        return {};
    QTextDocument doc;
    doc.setHtml(m_changed->text());
    return doc.toPlainText();
}

void SearchTivetWindow::storeChanged(const QList<store::Change>& changes) {
    // Entries are collected by number, so one saved several times counts once. Changes to other
    // tables do not count.
    for (const store::Change& c : changes)
        if (c.table == store::TableId::Tivet)
            m_changedEntries.insert(c.number);
    showChanged();
}

void SearchTivetWindow::showChanged() {
    // Only once results are shown: a search under way reads them afresh.
    const qint64 count = m_changedEntries.size();
    // m_matches is -1 from searchNow() until the first page arrives. Changes heard in between stay
    // collected, and pageReady() calls here again to show them.
    if (m_matches < 0 || (count == 0 && !m_changesLost)) {
        m_changed->hide();
        return;
    }
    const QString what = m_changesLost ? tr("Entries may have changed since this search")
                         : count == 1  ? tr("1 entry changed since this search")
                                       : tr("%L1 entries changed since this search").arg(count);
    // The label is rich text, so the translated words are escaped; activating the link runs
    // searchNow().
    m_changed->setText(
        what.toHtmlEscaped() +
        QStringLiteral(" — <a href=\"refresh\">%1</a>").arg(tr("refresh").toHtmlEscaped()));
    m_changed->show();
}

void SearchTivetWindow::searchNow() {
    m_pause.stop();
    m_changedEntries.clear();
    m_changesLost = false;
    if (m_changed)
        m_changed->hide();
    const SearchQuery q = parseQuery(m_query->text());
    // From here on pageReady() drops answers to earlier queries, even when the new text is not
    // searchable and no request follows.
    ++m_generation;
    m_matches = -1;
    m_preview->clear();
    if (!q.searchable()) {
        // An empty query shows nothing and costs nothing; a refused one says why.
        m_model->clear();
        if (m_worker)
            m_worker->cancel(m_generation);
        // The warning colour marks a refused query or an index with something to report; an empty
        // query over a complete index leaves a plain, empty line.
        setNote(q.note == QueryNote::Empty ? indexNote() : noteText(q.note),
                q.note != QueryNote::Empty || !indexNote().isEmpty());
        return;
    }
    // The model takes the new query before the request goes out, because its rows, title marks and
    // later page requests all depend on it. An unclosed quote can still be searched, so its note
    // is kept for pageReady() to put after the count.
    m_model->reset(q);
    m_queryNote = q.note == QueryNote::UnclosedQuote ? noteText(q.note) : QString();
    setNote(tr("Searching…"));
    m_worker->request(m_generation, q, {}, kPage);
}

void SearchTivetWindow::pageReady(const SearchPage& page) {
    if (page.generation != m_generation)
        return; // an answer to an older query
    if (!page.status.ok()) {
        // No index to search, which this station may not make: say what helps.
        // A state that cannot be read keeps the last one known; the note
        // then says why the search failed.
        if (store::SearchIndex* index = m_session ? m_session->index() : nullptr)
            std::ignore = index->state(m_index);
        if (m_session && m_session->index() && !m_index.present)
            setNote(indexNote() + tr(" Ask someone who may write to the files to open the "
                                     "program once, or to run notivar-admin rebuild; then "
                                     "search again."),
                    true);
        else
            setNote(tr("The search failed: %1").arg(page.status.error.errorText()), true);
        // The empty page clears the model's outstanding request and ends paging; rows already
        // listed stay.
        m_model->append({}, false);
        return;
    }
    // A full page may have a successor. When the matches are an exact multiple of kPage, one more
    // request is made and its empty page ends the paging.
    const bool more = page.hits.size() == kPage;
    m_model->append(page, more);
    // The count, the note and the jump to the top row belong to the first page; doing them again
    // would move the user's highlight while scrolling.
    if (!page.first)
        return;
    m_matches = page.matches;
    QStringList parts;
    parts << (m_matches == 0   ? tr("No entry found.")
              : m_matches == 1 ? tr("1 entry found.")
                               : tr("%L1 entries found.").arg(m_matches));
    if (!m_queryNote.isEmpty())
        parts << m_queryNote;
    if (!indexNote().isEmpty())
        parts << indexNote();
    setNote(parts.join(QLatin1Char(' ')), parts.size() > 1);
    showChanged();
    // Making the first row current also fills the preview, through currentRowChanged.
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(0, 0));
}

std::unique_ptr<store::inout::EntrySource> SearchTivetWindow::listedEntries() {
    // The same query as the list shows, read again a page at a time.
    QString error;
    return store::inout::searchResults(*m_context, m_query->text(), &error);
}

std::unique_ptr<store::inout::EntrySource> SearchTivetWindow::highlightedEntry() {
    const store::SearchHit* hit = current();
    if (!hit)
        return nullptr;
    return std::make_unique<store::inout::SingleEntry>(*m_context, hit->position);
}

const store::SearchHit* SearchTivetWindow::current() const {
    const QModelIndex i = m_list->currentIndex();
    return i.isValid() ? m_model->hit(i.row()) : nullptr;
}

void SearchTivetWindow::showPreview() {
    const store::SearchHit* h = current();
    if (!h) {
        m_preview->clear();
        return;
    }
    m_preview->setPlainText(h->description);
    QList<QTextEdit::ExtraSelection> selections;
    QTextCharFormat format;
    format.setBackground(MarkedTextDelegate::markColour());
    format.setForeground(Qt::black); // the mark's yellow under a dark theme's light text
    format.setFontWeight(QFont::Bold);
    // The marks are computed anew on the whole description, since those in the model are offsets
    // into the snippet.
    for (const Mark& m :
         findMarks(h->description, m_model->query().positiveTerms(), DescriptionColumn)) {
        QTextCursor c(m_preview->document());
        c.setPosition(int(m.start));
        // Keeping the anchor selects the range: start 10 and length 4 cover positions 10 to 14.
        c.setPosition(int(m.start + m.length), QTextCursor::KeepAnchor);
        selections.append({c, format});
    }
    m_preview->setExtraSelections(selections);
    // A separate cursor without a selection scrolls the preview to the first mark, or to the top
    // when there is none.
    QTextCursor first(m_preview->document());
    if (!selections.isEmpty())
        first.setPosition(selections.first().cursor.selectionStart());
    m_preview->setTextCursor(first);
    m_preview->ensureCursorVisible();
}

void SearchTivetWindow::viewEntry() {
    const store::SearchHit* h = current();
    if (!h)
        return;
    // The record number travels in a global, so it must be set before the starter runs.
    globals::setPassedRecordNumber(static_cast<int32_t>(h->position));
    if (const WindowStarter view = Procedures::starter(QStringLiteral("ViewTivet")))
        view();
}

void SearchTivetWindow::showInBrowse() {
    const store::SearchHit* h = current();
    QMdiArea* area = Procedures::documentArea();
    if (!h || !area)
        return;
    // The hit points into the model's rows, so its position is copied before other windows are
    // opened.
    const store::Position position = h->position;
    QMdiSubWindow* sub = nullptr;
    BrowseTivetWindow* browse = browseIn(area, &sub);
    if (!browse) {
        if (const WindowStarter start = Procedures::starter(QStringLiteral("BrowseTivet")))
            start();
        // The starter hands back no window here, so the area is searched again; if there is still
        // none, the method ends without a message.
        browse = browseIn(area, &sub);
    }
    if (!browse || !browse->list())
        return;
    bool gone = false;
    // Only a failure with `gone` set stops here. A failure for another reason still brings the
    // browse forward.
    if (!browse->list()->fillAround(position, &gone) && gone) {
        setNote(tr("Entry %1 is no longer on file.").arg(position), true);
        return;
    }
    browse->refresh();
    if (sub->isMinimized())
        sub->showNormal();
    area->setActiveSubWindow(sub);
    browse->list()->view()->setFocus();
}

bool SearchTivetWindow::eventFilter(QObject* watched, QEvent* event) {
    // Up and Down in the query move through the results.
    if (watched == m_query && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown ||
             key == Qt::Key_PageUp) &&
            m_model->rowCount() > 0) {
            // The list gets the key while the focus stays in the query, so typing can go on. With
            // no results the field handles the key itself.
            QApplication::sendEvent(m_list, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The given title is ignored; openWindow() titles the MDI frame itself.
void SearchTivetWindow::setTitle(const QString&) {}

void SearchTivetWindow::focusControl(const QString& label) {
    m_controls->focusFrom(label);
}

void SearchTivetWindow::closeWindow() {
    if (m_subWindow)
        m_subWindow->close();
    else
        close();
}

void SearchTivetWindow::redisplay(const QString&) {}

void SearchTivetWindow::closeEvent(QCloseEvent* event) {
    // The timer stops first, because a timeout after this would call for the worker destroyed
    // next. Worker and session go before the procedure ends, as both work on the store, and the
    // check keeps end() from running twice.
    m_pause.stop();
    m_worker.reset();
    m_session.reset();
    if (m_procedure.started() && !m_procedure.ended())
        m_procedure.end();
    event->accept();
}

} // namespace notivar::browse
