#pragma once

#include "store/core/SearchIndex.h"
#include "store/core/SearchQuery.h"
#include "store/core/SearchText.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

namespace notivar::store {
class Engine;
}

namespace notivar::browse {

// One page of results as the worker hands it over.
struct SearchPage {
    quint64 generation = 0;
    bool first = false; // the first page of its query (carries the count)
    QList<store::SearchHit> hits;
    QList<store::search::Snippet> snippets; // one per hit
    qint64 matches = -1;
    store::EngineStatus status;
};

// Runs the window's searches on a thread and a read-only connection of its
// own, so typing never waits for a query: a newer request cancels the one
// under way (between the engine's steps), and the window drops any answer
// whose generation is not the latest.
class SearchWorker : public QObject {
    Q_OBJECT
public:
    // `path`: Notivar.TPS, opened read-only at the first request.
    explicit SearchWorker(const QString& path);
    ~SearchWorker() override;

    // Asks for a page; answered by pageReady with the same generation.
    void request(quint64 generation, const store::search::SearchQuery& query,
                 const store::SearchCursor& after, int limit);
    // Drops every request before `generation` (the one under way stops).
    void cancel(quint64 generation) { m_latest = generation; }
    quint64 latest() const { return m_latest.load(); }

signals:
    void pageReady(const notivar::browse::SearchPage& page);

private:
    // On the worker thread.
    void run(quint64 generation, const store::search::SearchQuery& query,
             const store::SearchCursor& after, int limit);

    QString m_path;
    QThread m_thread;
    QObject* m_inThread = nullptr; // lives on m_thread; requests are queued to it
    std::unique_ptr<store::Engine> m_engine;
    std::atomic<quint64> m_latest{0};
};

} // namespace notivar::browse

Q_DECLARE_METATYPE(notivar::browse::SearchPage)
