// The change feed's cost beside raw SQLCipher doing the same reads:
//   idle_poll/<size>           one poll of a store nobody writes: ours
//                              (SqlCipherChangeSource::take) and the raw
//                              PRAGMA data_version
//   refresh_one_change/<size>  after another connection changed one entry
//                              of the page: the poll, the log read and the
//                              open browse reading its page again, beside
//                              raw data_version, the log read and one
//                              joined page of 20 by record number
#include "BenchTiming.h"
#include "browse/BrowseBench.h"

#include "browse/list/BrowseList.h"
#include "browse/list/BrowseTivetWindow.h"
#include "platform/core/Globals.h"
#include "store/core/ChangeFeed.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/engine/sqlcipher/SqlCipherChanges.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>

using namespace notivar;
using namespace notivar::bench;

namespace {

// A plain connection beside ours, keyed with the owner password.
struct Raw {
    sqlite3* db = nullptr;
    Raw() {
        // The name is relative, so the file is looked for in the current folder.
        sqlite3_open("Notivar.TPS", &db);
        const QByteArray& pw = globals::ownerPassword();
        // The key has to be given before the first statement touches the file, since SQLCipher
        // needs it to read even the first page.
        sqlite3_key(db, pw.constData(), int(pw.size()));
    }
    ~Raw() { sqlite3_close(db); }
    // The caller owns the statement and must finalize it before the Raw goes out of scope:
    // sqlite3_close refuses to close a connection that still has statements. A statement that
    // fails to compile is reported on stderr and comes back null.
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
        return st;
    }
};

// Steps through the whole result so that every row is really read, then discards it.
void drain(sqlite3_stmt* st) {
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    // The reset ends the statement's read, so the next run can see later commits. It also allows
    // new values to be bound, while those bound before stay in place.
    sqlite3_reset(st);
}

void idlePoll(benchmark::State& state, const QString& size) {
    useDataSet(size);
    store::SqlCipherChangeSource source;
    if (!source.open().ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    qint64 entries = 0;
    std::optional<store::Change> last;
    notivar::bench::require(source.tally(entries, last), "tally");
    QList<store::Change> out;
    bool lost = false;
    const auto start = Clock::now();
    for (auto _ : state)
        notivar::bench::require(source.take(out, lost), "take");
    const auto end = Clock::now();
    // An idle poll must hand out no change and never read the log. If either happened, the time
    // measured was not that of an idle store.
    if (!out.isEmpty() || source.logReads() != 0)
        state.SkipWithError("the store was written during the poll");
    Raw raw;
    sqlite3_stmt* version = raw.prepare("PRAGMA data_version");
    report(state, start, end, [&] { drain(version); });
    sqlite3_finalize(version);
}

void refreshOneChange(benchmark::State& state, const QString& size) {
    useDataSet(size);
    Frame frame;
    browse::BrowseTivetWindow* window = browse::BrowseTivetWindow::open(frame.area);
    if (!window) {
        state.SkipWithError("the browse did not open");
        return;
    }
    QApplication::processEvents();
    browse::BrowseList* list = window->list();
    list->fillAtStep(50); // the middle of the table
    // A copy, because the list reads its page again during the run, while both loops still need
    // this entry's position and number.
    const store::BrowseRow row = *list->highlighted();
    store::Context writer;
    writer.relation(store::TableId::Tivet).open();
    store::TableManager& tivet = writer.table(store::TableId::Tivet);
    store::ChangeFeed& feed = store::ChangeFeed::instance();
    int serial = 0;
    // Fetches the entry afresh, then saves it under a title not used before in this run, so each
    // call is a real change. Its cost is kept out of both measurements.
    const auto change = [&] {
        notivar::bench::require(tivet.fetchByPosition(row.position), "fetch");
        store::setFieldText(writer.tivet().title, QStringLiteral("changed %1").arg(++serial));
        notivar::bench::require(writer.relation(store::TableId::Tivet).update(false) ==
                                    notivar::store::UpdateResult::Ok,
                                "update");
    };
    std::vector<double> ours;
    for (auto _ : state) {
        state.PauseTiming();
        change();
        state.ResumeTiming();
        // The reported figure comes from this clock, taken round checkNow alone, not from the
        // library's own timing.
        const auto a = Clock::now();
        feed.checkNow();
        ours.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
    }
    // No events are processed between the loop and this test, so the new title must have reached
    // the list through checkNow itself. The test has to come before the raw loop, which raises
    // serial further without polling the feed.
    if (list->highlighted()->title != QStringLiteral("changed %1").arg(serial))
        state.SkipWithError("the browse did not show the change");
    Raw raw;
    sqlite3_stmt* version = raw.prepare("PRAGMA data_version");
    sqlite3_stmt* log = raw.prepare("SELECT serial, tbl, number, kind, at, station, origin FROM "
                                    "nv_changes WHERE serial > ?1 ORDER BY serial");
    // The left joins keep an entry whose category or system has no match, with nulls in those
    // columns, so it still counts towards the 20.
    sqlite3_stmt* page = raw.prepare(
        "SELECT t.recordnumber, c.description, t.dateofrecord, o.name, t.title, t.description, "
        "t.osname, t.catname, t.os, t.category, o.os, c.category FROM Tivet AS t LEFT JOIN "
        "Category AS c ON c.category = t.category LEFT JOIN OpSys AS o ON o.os = t.os WHERE "
        "t.recordnumber >= ?1 ORDER BY t.recordnumber LIMIT 20");
    std::vector<double> raws;
    // As many rounds as ours had, each after a fresh change, so the two medians rest on equal
    // samples.
    for (size_t i = 0; i < ours.size(); ++i) {
        change();
        const auto a = Clock::now();
        drain(version);
        sqlite3_bind_int64(log, 1, 0x7fffffffffffffffLL - 1); // nothing after: the seek alone
        drain(log);
        // Starts ten numbers before the changed entry, so it falls inside the page: for 500 the
        // page begins at 490 and, without gaps, ends at 509. The signed type lets a small number
        // go below zero: 4 gives -6, and the page starts at the first record.
        sqlite3_bind_int64(page, 1, qint64(row.recordNumber) - 10);
        drain(page);
        raws.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
    }
    sqlite3_finalize(version);
    sqlite3_finalize(log);
    sqlite3_finalize(page);
    setCounters(state, median(ours), median(raws));
    writer.relation(store::TableId::Tivet).close();
    window->close();
    // Handles what closing the window queued while the frame it was opened in still exists.
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    setUpProcess();
    QApplication app(argc, argv);
    if (!loadPassword()) {
        std::fprintf(stderr, "no owner password (NOTIVAR_OWNER_PASSWORD_FILE)\n");
        return 1;
    }
    for (const char* size : {"1k", "1m"}) {
        benchmark::RegisterBenchmark((std::string("idle_poll/") + size).c_str(), idlePoll,
                                     QString::fromLatin1(size));
        // The count is fixed because the library otherwise chooses it from the timed part alone,
        // and the paused saves could make such a run very long.
        benchmark::RegisterBenchmark((std::string("refresh_one_change/") + size).c_str(),
                                     refreshOneChange, QString::fromLatin1(size))
            ->Iterations(200);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
