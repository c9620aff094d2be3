/*
 * Answers search requests a page at a time on a worker thread. request() stores the newest
 * generation in the atomic m_latest and queues run() to m_inThread; run() opens the engine on
 * first use and keeps it for later pages. It compares its own generation with m_latest before,
 * during and after the search, so superseded work ends without an answer.
 */
#include "SearchWorker.h"

#include "store/core/Engine.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace notivar::browse {

SearchWorker::SearchWorker(const QString& path) : m_path(path) {
    // A page crosses threads in a queued signal, which needs the type registered.
    qRegisterMetaType<SearchPage>();
    m_inThread = new QObject;
    m_inThread->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_inThread, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("search"));
    m_thread.start();
}

SearchWorker::~SearchWorker() {
    m_latest = ~quint64(0); // cancels what runs now
    // Releases the engine on the thread that opened it and waits for that; after quit() the event
    // loop might never run this call.
    QMetaObject::invokeMethod(
        m_inThread, [this] { m_engine.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void SearchWorker::request(quint64 generation, const store::search::SearchQuery& query,
                           const store::SearchCursor& after, int limit) {
    m_latest = generation;
    QMetaObject::invokeMethod(
        m_inThread,
        [this, generation, query, after, limit] { run(generation, query, after, limit); },
        Qt::QueuedConnection);
}

void SearchWorker::run(quint64 generation, const store::search::SearchQuery& query,
                       const store::SearchCursor& after, int limit) {
    if (generation != m_latest.load())
        return; // a newer request is queued behind this one
    SearchPage page;
    page.generation = generation;
    page.first = !after.valid;
    if (!m_engine) {
        m_engine = store::createEngine(store::FileId::Notivar);
        store::Engine::OpenOptions options;
        options.write = false;
        page.status = m_engine->open(m_path, options);
        // A failed open drops the engine, so the next request tries again.
        if (!page.status.ok())
            m_engine.reset();
    }
    store::SearchIndex* index = m_engine ? m_engine->searchIndex() : nullptr;
    if (index) {
        index->setCancelCheck([this, generation] { return generation != m_latest.load(); });
        // Only the first page asks for the count; later pages keep matches at -1.
        page.status =
            index->search(query, after, limit, page.hits, page.first ? &page.matches : nullptr);
        const QList<store::search::Term> terms = query.positiveTerms();
        for (const store::SearchHit& h : std::as_const(page.hits))
            page.snippets.append(store::search::makeSnippet(h.description, terms));
    } else if (page.status.ok()) {
        page.status = {
            store::Fault::Other,
            {QCoreApplication::translate("SearchWorker", "This store has no search index"), 0},
            {}};
    }
    if (generation == m_latest.load())
        emit pageReady(page);
}

} // namespace notivar::browse
