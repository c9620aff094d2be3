// search QUERY [--limit N] [--json]: the entries a search finds, best first,
// as number, score and title; the index is built first where it is missing.
#include "Command.h"
#include "ProgressLine.h"

#include "store/core/Backend.h"
#include "store/core/Context.h"
#include "store/core/SearchQuery.h"
#include "store/core/SearchSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace notivar::admin {

namespace {
// Both names serve twice, in the option definitions and in the parser look-ups of runSearch, so
// one spelling holds for both.
const QString kLimit = QStringLiteral("limit");
const QString kJson = QStringLiteral("json");
// The most hits asked of the index in one call; a larger result is fetched page by page.
constexpr int kPage = 100;
} // namespace

// The default of 20 is given to the parser as text, so runSearch reads the limit the same way
// whether or not it was typed.
QList<QCommandLineOption> searchOptions() {
    return {
        {kLimit,
         QCoreApplication::translate("AdminSearch", "at most N results (default 20; 0 for all)"),
         QStringLiteral("N"), QStringLiteral("20")},
        {kJson, QCoreApplication::translate("AdminSearch",
                                            "print a JSON array of {number, score, title}")},
    };
}

// Works from the cheap checks to the costly ones: the arguments first, then the store, then the
// index build, and last the paged search. Faults in the arguments return UsageError, the later
// ones Failure.
ExitCode runSearch(const Invocation& run) {
    using namespace store;
    bool ok = false;
    // Text that is no number leaves ok false, and a negative number is caught by the range check.
    // Zero passes and means no limit.
    const qint64 limit = run.parser.value(kLimit).toLongLong(&ok);
    if (!ok || limit < 0) {
        run.say(
            QCoreApplication::translate("AdminSearch", "--limit takes a number of results, not %1")
                .arg(run.parser.value(kLimit)));
        return UsageError;
    }
    const search::SearchQuery query = search::parseQuery(run.arguments.value(0));
    if (!query.searchable()) {
        run.say(query.note == search::QueryNote::Empty
                    ? QCoreApplication::translate("AdminSearch", "the search is empty")
                    : search::noteText(query.note));
        return UsageError;
    }
    // A query can be searchable and still carry a note; the user is told and the search goes on.
    if (query.note != search::QueryNote::None)
        run.say(search::noteText(query.note));
    // A search never makes the files it reads.
    if (!backend().storeExists()) {
        run.say(
            QCoreApplication::translate("AdminSearch", "no record files in %1").arg(run.dataDir));
        return Failure;
    }
    Context context;
    // The session works on the context, so the context is declared first and is destroyed after
    // it.
    SearchSession session(context);
    if (!session.open())
        return Failure;
    SearchIndex* index = session.index();
    if (!index) {
        run.say(QCoreApplication::translate("AdminSearch", "this store has no search index"));
        return Failure;
    }
    const store::admin::Progress progress = run.reporter();
    EngineStatus st = session.build([&](qint64 done, qint64 total) {
        progress(QCoreApplication::translate("AdminSearch", "Indexing the entries for search"),
                 done, total);
        return true;
    });
    SearchIndexState state;
    // The state counts only if it could be read. With an index present, a read-only store falls
    // through to the warning below and is still searched.
    if (st.fault == Fault::ReadOnly && index->state(state).ok() && !state.present) {
        // Nothing to search in, and this run may not make it.
        run.say(QCoreApplication::translate(
            "AdminSearch", "the file is read-only and has no search index yet, so it "
                           "cannot be searched: ask someone who may write to the files to "
                           "open the program once, or run notivar-admin rebuild where they "
                           "can be written"));
        return Failure;
    }
    // Read-only is the one fault that lets the search continue, on whatever the index already
    // holds.
    if (st.fault == Fault::ReadOnly)
        run.say(QCoreApplication::translate(
            "AdminSearch", "the file is read-only and its search index is not complete: "
                           "some entries may be missing from the results"));
    else if (!st.ok()) {
        run.say(
            QCoreApplication::translate("AdminSearch", "the search index could not be built: %1")
                .arg(st.error.errorText()));
        return Failure;
    }
    run.progress.clear();

    QJsonArray json;
    // The default cursor starts at the best hit; later it carries the score and number of the last
    // hit seen.
    SearchCursor after;
    qint64 printed = 0;
    for (;;) {
        // With a limit of 250 the pages are 100, 100 and 50, and then 0 ends the loop. Without a
        // limit the page stays at 100 and a short page ends it.
        const int page = int(limit == 0 ? kPage : std::min<qint64>(kPage, limit - printed));
        if (page <= 0)
            break;
        QList<SearchHit> hits;
        st = index->search(query, after, page, hits, nullptr);
        if (!st.ok()) {
            run.say(QCoreApplication::translate("AdminSearch", "the search failed: %1")
                        .arg(st.error.errorText()));
            return Failure;
        }
        for (const SearchHit& h : hits) {
            // JSON is collected for one array at the end, while plain lines go out page by page.
            // Both show four decimals: 0.123456 becomes 0.1235. The title is filled in last, so a
            // percent sign in it is not taken for a place marker.
            if (run.parser.isSet(kJson))
                json.append(QJsonObject{{"number", h.position},
                                        {"score", std::round(h.score * 1e4) / 1e4},
                                        {"title", h.title}});
            else
                run.report(QStringLiteral("%1\t%2\t%3")
                               .arg(h.position)
                               .arg(h.score, 0, 'f', 4)
                               .arg(h.title));
        }
        printed += hits.size();
        // A short page is the last one. Past this check the list holds at least one hit, which the
        // call of last() below needs.
        if (hits.size() < page)
            break;
        after = {true, hits.last().score, hits.last().position};
    }
    // Finding nothing still prints an empty array and counts as Success.
    if (run.parser.isSet(kJson))
        run.report(
            QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented)).trimmed());
    return Success;
}

} // namespace notivar::admin
