// Journal benchmarks on record files or a server, each beside the raw engine
// doing the same work in the same run (counters ours_us, raw_us,
// ours_over_raw).
//  - JournalBrowse/<size>/<order>/<action>: the journal browse's actions on
//    its window, in each of the journal's orders, on journals of 1,000 and
//    1,000,000 records: first (Home), down (Page Down), last (End), up
//    (Page Up), locate (a typed letter or digit), step (the thumb dragged
//    to the middle) and order (a tab chosen, on the highlighted record);
//    raw: the keyset statements that action reads, on a connection of its
//    own, prepared once (SQLCipher, or libpq on a server).
//  - Save: what an OK on a changed entry writes, the journal copy and the
//    watched change of the entry, with the journal's provenance (ours_us)
//    and with the journal in its earlier shape (before_us: the copy as the
//    store wrote it then, numbered under the store's write lock and stored
//    by the fold-guarded insert into a table with the five key indexes and
//    without the provenance columns and the entry index; the entry's change
//    through the store as ever), in turn in every iteration; raw: both
//    rows, today's copy with its provenance, by plain statements on the
//    bare connection. Record files only.
//
//   NOTIVAR_BENCH_DIR   folder for the data (journal-1k/, journal-1m/, made
//                       once and kept); /tmp/nb when not set
//   NOTIVAR_SERVER      the server (a libpq connection string): the journals
//                       in the schemas bench_journal1k and bench_journal1m,
//                       made once and kept
#include "browse/journal/JournalWindow.h"
#include "browse/list/BrowseList.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/JournalBrowseView.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/engine/postgres/PostgresEngine.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sql/SqlSchema.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include "bench/BenchTiming.h"

#include <libpq-fe.h>
#include <sqlcipher/sqlite3.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTableView>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace notivar;
using namespace notivar::store;
using namespace notivar::bench;

namespace {

QString dataDir(const char* size) {
    return qEnvironmentVariable("NOTIVAR_BENCH_DIR", "/tmp/nb") + "/journal-" + size;
}

// The journal of `size` is used from here on: its folder, or on a server
// its schema.
void useJournal(const char* size) {
    const QString dir = dataDir(size);
    QDir().mkpath(dir);
    QDir::setCurrent(dir);
    if (usesServer())
        qputenv("NOTIVAR_SCHEMA", QByteArray("bench_journal") + size);
}

const char* const kWords[] = {"alpha", "backup", "cron",   "disk",  "editor", "firewall",
                              "grep",  "host",   "init",   "jobs",  "kernel", "locale",
                              "mount", "nfs",    "orphan", "print", "quota",  "route",
                              "shell", "tar",    "user",   "vi",    "wine",   "xorg"};

// A journal of `count` records: 50 categories, 20 systems, ten saves of
// each entry, one in twenty from before the journal named the entry.
void makeJournal(const char* size, int count) {
    useJournal(size);
    if (!usesServer() && QFile::exists(QStringLiteral("UpDate.TPS")))
        return;
    Context ctx;
    ctx.table(TableId::UpDate).open();
    ctx.table(TableId::UpDate).ensureOpen();
    Engine& e = ctx.engine(FileId::UpDate);
    qint64 held = 0;
    notivar::bench::require(e.highestNumber(TableId::UpDate, held), "highest number");
    if (held == count) {
        ctx.table(TableId::UpDate).close();
        return;
    }
    if (held != 0) {
        std::fprintf(stderr, "the journal of %s holds %lld records, not %d: drop it\n", size,
                     static_cast<long long>(held), count);
        std::abort();
    }
    std::fprintf(stderr, "making %d journal records for %s\n", count, size);
    e.sizeCacheForBulk(true);
    RecordBuffer b(TableId::UpDate);
    QRandomGenerator rng(42);
    qint64 version = 0;
    notivar::bench::require(e.begin(true), "begin");
    for (int i = 1; i <= count; ++i) {
        b.clear();
        auto& u = b.as<UpDateRecord>();
        u.recordNumber = quint32(i);
        u.category = 1 + int(rng.bounded(50));
        setFieldText(u.catName,
                     QStringLiteral("%1 %2").arg(kWords[u.category % 24]).arg(u.category));
        u.os = 1 + int(rng.bounded(20));
        setFieldText(u.osName, QStringLiteral("%1 %2").arg(kWords[(u.os * 7) % 24]).arg(u.os));
        u.dateOfRecord = 80000 + i % 5000;
        setFieldText(u.title, QStringLiteral("%1 %2 %3")
                                  .arg(kWords[rng.bounded(24)], kWords[rng.bounded(24)])
                                  .arg(i));
        b.setMemoText(QStringLiteral("Saved copy %1: ").arg(i) + kWords[i % 24] +
                      QStringLiteral(" with its options, as the entry form wrote it."));
        const bool older = i % 20 == 0;
        b.stamp().entry = older ? 0 : quint32(1 + (i - 1) / 10);
        b.stamp().kind = older ? JournalKind::Unknown : JournalKind::Changed;
        notivar::bench::require(e.insertRecord(b, version), "journal record");
        if (i % 100000 == 0) {
            notivar::bench::require(e.commit(), "commit");
            notivar::bench::require(e.begin(true), "begin");
        }
    }
    notivar::bench::require(e.commit(), "commit");
    e.sizeCacheForBulk(false);
    ctx.table(TableId::UpDate).close();
}

// On a server: above every folded text, as the engine bounds First and Last.
const QString& highestText() {
    static const QString text = [] {
        const char32_t top[] = {0x10FFFF, 0x10FFFF, 0x10FFFF, 0x10FFFF};
        return QString::fromUcs4(top, 4);
    }();
    return text;
}

// The raw side: the keyset statements of the journal's reading, prepared
// once on a connection of their own.
class RawJournal {
public:
    RawJournal() : m_ctx(std::make_unique<Context>()) {
        m_ctx->table(TableId::UpDate).open();
        m_ctx->table(TableId::UpDate).ensureOpen();
        if (usesServer()) {
            m_pg = PQconnectdb(serverConnection().constData());
            PQclear(PQexec(m_pg, "SET search_path = \"" + qgetenv("NOTIVAR_SCHEMA") + '"'));
        } else {
            m_db = rawConnection(static_cast<SqlCipherEngine&>(m_ctx->engine(FileId::UpDate)));
        }
    }
    ~RawJournal() {
        for (sqlite3_stmt* s : m_statements)
            sqlite3_finalize(s);
        if (m_pg)
            PQfinish(m_pg);
        m_ctx->table(TableId::UpDate).close();
    }
    const Engine& engine() const { return m_ctx->engine(FileId::UpDate); }

    // Where record `position` stands in `order` (what a tab switch reads
    // from once it has fetched the record).
    KeyTuple tupleAt(Key order, Position position) {
        RecordBuffer record(TableId::UpDate);
        qint64 version = 0;
        Engine& e = m_ctx->engine(FileId::UpDate);
        notivar::bench::require(e.fetchPosition(position, record, version), "fetch");
        return keyTupleOf(order, record, position, e);
    }

    // Reads up to `limit` records from `from`, every column, as a page does.
    int read(Key key, Seek seek, const KeyTuple& from, int limit) {
        KeyTuple t = from;
        if (seek == Seek::First || seek == Seek::Last)
            boundTuple(key, seek == Seek::Last, t);
        if (m_pg)
            return serverRead(key, seek, t, limit);
        sqlite3_stmt* st = statement(key, seek);
        for (int i = 0; i < t.count; ++i) {
            const QVariant& v = t.parts[i];
            if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray b = v.toByteArray();
                sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::QString) {
                const QByteArray s = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            }
        }
        sqlite3_bind_int(st, t.count + 1, limit);
        int rows = 0;
        qint64 bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                bytes += sqlite3_column_bytes(st, c);
            ++rows;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(bytes);
        return rows;
    }
    void fetch(Position position) {
        if (m_pg) {
            const QByteArray text = "SELECT " + sql::recordColumns(TableId::UpDate) +
                                    " FROM \"UpDate\" WHERE recordnumber = ?";
            serverRun(text, {QByteArray::number(position)});
            return;
        }
        if (!m_byNumber) {
            const QByteArray text = "SELECT " + sql::recordColumns(TableId::UpDate) +
                                    " FROM \"UpDate\" WHERE recordnumber = ?";
            sqlite3_prepare_v2(m_db, text.constData(), -1, &m_byNumber, nullptr);
            m_statements.push_back(m_byNumber);
        }
        sqlite3_bind_int64(m_byNumber, 1, position);
        while (sqlite3_step(m_byNumber) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_bytes(m_byNumber, 8));
        sqlite3_reset(m_byNumber);
    }

private:
    // As the engine reads a page: the page size in the text, text bounds
    // above every folded text, values as text parameters.
    int serverRead(Key key, Seek seek, const KeyTuple& t, int limit) {
        QByteArray text = sql::selectOrdered(key, seek, false);
        if (text.endsWith(" LIMIT ?"))
            text = text.chopped(int(qstrlen(" LIMIT ?"))) + " LIMIT " + QByteArray::number(limit);
        QList<QByteArray> values;
        for (int i = 0; i < t.count; ++i) {
            const QVariant& v = t.parts[i];
            if (v.typeId() == QMetaType::QByteArray)
                values.append(highestText().toUtf8());
            else if (v.typeId() == QMetaType::QString)
                values.append(v.toString().toUtf8());
            else
                values.append(QByteArray::number(v.toLongLong()));
        }
        return serverRun(text, values);
    }
    // Runs a statement prepared once and copies every value's bytes out.
    int serverRun(const QByteArray& text, const QList<QByteArray>& values) {
        QByteArray name = m_prepared.value(text);
        if (name.isEmpty()) {
            name = "raw" + QByteArray::number(m_prepared.size());
            PGresult* r = PQprepare(m_pg, name.constData(),
                                    PostgresEngine::numberedMarks(text).constData(), 0, nullptr);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                std::fprintf(stderr, "raw prepare failed: %s", PQresultErrorMessage(r));
            PQclear(r);
            m_prepared.insert(text, name);
        }
        std::vector<const char*> p;
        for (const QByteArray& v : values)
            p.push_back(v.constData());
        PGresult* r =
            PQexecPrepared(m_pg, name.constData(), int(p.size()), p.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            std::fprintf(stderr, "raw statement failed: %s", PQresultErrorMessage(r));
        const int rows = PQntuples(r);
        qint64 bytes = 0;
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < PQnfields(r); ++c) {
                const int size = PQgetlength(r, i, c);
                if (m_buffer.size() < size_t(size))
                    m_buffer.resize(size_t(size));
                if (size)
                    std::memcpy(m_buffer.data(), PQgetvalue(r, i, c), size_t(size));
                bytes += size;
            }
        PQclear(r);
        benchmark::DoNotOptimize(bytes);
        return rows;
    }

    sqlite3_stmt* statement(Key key, Seek seek) {
        const int slot = int(key) * 8 + int(seek);
        if (m_bySlot.size() <= size_t(slot))
            m_bySlot.resize(slot + 1, nullptr);
        if (!m_bySlot[slot]) {
            const QByteArray text = sql::selectOrdered(key, seek, false);
            if (sqlite3_prepare_v2(m_db, text.constData(), -1, &m_bySlot[slot], nullptr) !=
                SQLITE_OK)
                std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(m_db));
            m_statements.push_back(m_bySlot[slot]);
        }
        return m_bySlot[slot];
    }

    std::unique_ptr<Context> m_ctx;
    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_bySlot;
    std::vector<sqlite3_stmt*> m_statements;
    sqlite3_stmt* m_byNumber = nullptr;
    PGconn* m_pg = nullptr;
    QHash<QByteArray, QByteArray> m_prepared;
    std::vector<char> m_buffer;
};

enum Action { First, Down, Last, Up, Locate, Step, Order };
const char* const kActions[] = {"first", "down", "last", "up", "locate", "step", "order"};

KeyTuple leading(Key order, const QVariant& first) {
    KeyTuple t;
    boundTuple(order, false, t);
    t.parts[0] = first;
    return t;
}

bool numericLead(Key order) {
    return tableInfo(TableId::UpDate).fields[keyDef(order).components[0] - 1].type !=
           FieldType::String;
}

struct Window {
    Window() {
        frame.resize(1000, 700);
        area = new QMdiArea(&frame);
        frame.setCentralWidget(area);
        frame.show();
        journal = new browse::JournalWindow;
        journal->start(area);
        list = journal->findChild<QTableView*>(QStringLiteral("?JOURNAL:LIST"));
    }
    ~Window() { delete journal; }
    QMainWindow frame;
    QMdiArea* area;
    browse::JournalWindow* journal;
    QTableView* list;
};

void BM_JournalBrowse(benchmark::State& state, const char* size, int count, int tab, Action act) {
    makeJournal(size, count);
    Window w;
    browse::BrowseList* list = w.journal->list();
    QTabBar* tabs = w.journal->orders();
    tabs->setCurrentIndex(tab);
    const Key order = list->order();
    RawJournal raw;
    const int page = list->pageRows();
    const QChar typed = numericLead(order) ? QChar(u'2') : QChar(u'm');
    const QVariant typedKey =
        numericLead(order) ? QVariant(qint64(2)) : raw.engine().foldPrefix(QString(typed));
    std::vector<double> oursUs;
    std::vector<double> rawUs;
    for (auto _ : state) {
        // Where the action starts, untimed: the middle of the journal, or
        // for the order switch the same record in the previous order.
        state.PauseTiming();
        if (act == Order)
            tabs->setCurrentIndex((tab + 4) % 5);
        list->fillAtStep(act == Up ? 60 : 40);
        const QList<BrowseRow> shown = list->model()->rows();
        const Position on = list->highlighted() ? list->highlighted()->position : 0;
        state.ResumeTiming();
        const auto a = Clock::now();
        switch (act) {
        case First:
            list->fillFirst();
            break;
        case Down:
            list->pageDown();
            break;
        case Last:
            list->fillLast();
            break;
        case Up:
            list->pageUp();
            break;
        case Locate:
            list->locate(typed);
            break;
        case Step:
            list->fillAtStep(50);
            break;
        case Order:
            tabs->setCurrentIndex(tab);
            break;
        }
        const auto b = Clock::now();
        state.PauseTiming();
        const int slot = page / 2;
        // The switch reads around the record in the new order's terms.
        const KeyTuple at = act == Order ? raw.tupleAt(order, on) : KeyTuple{};
        const auto c = Clock::now();
        switch (act) {
        case First:
            raw.read(order, Seek::First, {}, page);
            break;
        case Down:
            raw.read(order, Seek::After, shown.last().key, page);
            break;
        case Last:
            raw.read(order, Seek::Last, {}, page);
            break;
        case Up:
            raw.read(order, Seek::Before, shown.first().key, page);
            break;
        case Locate:
        case Step: {
            const KeyTuple from =
                leading(order, act == Locate ? typedKey : shown.first().key.parts[0]);
            raw.read(order, Seek::Before, from, slot);
            raw.read(order, Seek::AtOrAfter, from, page - slot);
            break;
        }
        case Order: {
            raw.fetch(on);
            raw.read(order, Seek::Before, at, slot);
            raw.read(order, Seek::AtOrAfter, at, page - slot);
            break;
        }
        }
        const auto d = Clock::now();
        state.ResumeTiming();
        oursUs.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        rawUs.push_back(std::chrono::duration<double, std::micro>(d - c).count());
    }
    // Medians: a page read is short, and one descheduling would swamp a mean.
    setCounters(state, median(oursUs), median(rawUs));
    state.counters["rows"] = list->model()->rowCount();
}

// The journal copy and the watched change an OK writes, on an entry whose
// number is 1.
void BM_Save(benchmark::State& state) {
    const QString dir = dataDir("save");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    QDir::setCurrent(dir);
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    ctx.table(TableId::UpDate).open();
    ctx.table(TableId::UpDate).ensureOpen();
    TableManager& entries = ctx.table(TableId::Tivet);
    entries.primeRecord();
    setFieldText(ctx.tivet().title, QStringLiteral("An entry"));
    entries.insert();
    const QByteArray memo = QByteArray(1000, 'x');

    Engine& journal = ctx.engine(FileId::UpDate);
    sqlite3* journalDb = rawConnection(static_cast<SqlCipherEngine&>(journal));
    sqlite3* entryDb = rawConnection(static_cast<SqlCipherEngine&>(ctx.engine(FileId::Notivar)));
    const auto prepare = [](sqlite3* db, const QByteArray& text) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db));
        return st;
    };
    // The journal's earlier shape beside it in the same file: the table
    // without the provenance columns, with the journal's five key indexes
    // and without the entry index.
    QByteArray old = sql::createTable(TableId::UpDate).replace("\"UpDate\"", "updt_before");
    for (int i = 0; i < sql::kStampColumns; ++i)
        old.replace(", " + sql::stampColumnDef(i), "");
    sqlite3_exec(journalDb, old.constData(), nullptr, nullptr, nullptr);
    for (const KeyDef& k : tableInfo(TableId::UpDate).keys)
        if (!k.primary)
            sqlite3_exec(journalDb,
                         sql::createIndex(k.key)
                             .replace("INDEX updt_", "INDEX before_")
                             .replace("ON \"UpDate\"", "ON updt_before")
                             .constData(),
                         nullptr, nullptr, nullptr);
    // The earlier copy as the store wrote it: numbered under the store's
    // write lock, inserted by the fold-guarded statement.
    QByteArray beforeText = sql::insertRecord(TableId::UpDate, true, true);
    beforeText.replace("\"UpDate\"", "updt_before");
    sqlite3_stmt* before = prepare(journalDb, beforeText);
    sqlite3_stmt* highestBefore = prepare(journalDb, "SELECT max(recordnumber) FROM updt_before");
    QByteArray fold;
    {
        sqlite3_stmt* meta =
            prepare(journalDb, "SELECT value FROM notivar_meta WHERE name = 'fold'");
        if (sqlite3_step(meta) == SQLITE_ROW)
            fold = reinterpret_cast<const char*>(sqlite3_column_text(meta, 0));
        sqlite3_finalize(meta);
    }
    const QByteArray blank = journal.fold(QString()).toByteArray();
    // The same copy as ours writes: fields, folded texts, then (for the
    // current shape) the provenance, then the row version.
    const auto bindCopy = [&](sqlite3_stmt* st, const QByteArray& number, const QString& title,
                              bool stamped) {
        const QByteArray text = title.toUtf8();
        const char* fields[] = {number.constData(), "0", "0", "", "0", "", "0", text.constData(),
                                memo.constData()};
        int i = 1;
        for (const char* f : fields)
            sqlite3_bind_text(st, i++, f, -1, SQLITE_TRANSIENT);
        const QByteArray folded[] = {blank, blank, journal.fold(title).toByteArray()};
        for (const QByteArray& f : folded) // catname, osname, title
            sqlite3_bind_blob(st, i++, f.constData(), int(f.size()), SQLITE_TRANSIENT);
        if (stamped) {
            sqlite3_bind_int64(st, i++, 1);
            sqlite3_bind_int64(st, i++, int(JournalKind::Changed));
            sqlite3_bind_int64(st, i++, QDateTime::currentMSecsSinceEpoch());
            sqlite3_bind_text(st, i++, "bench@host", -1, SQLITE_STATIC);
        }
        sqlite3_bind_int64(st, i++, 1);
        return i;
    };
    const auto earlierCopy = [&](const QString& title) {
        notivar::bench::require(journal.begin(true), "begin");
        sqlite3_step(highestBefore);
        const QByteArray number = QByteArray::number(sqlite3_column_int64(highestBefore, 0) + 1);
        sqlite3_reset(highestBefore);
        const int guard = bindCopy(before, number, title, false);
        sqlite3_bind_text(before, guard, fold.constData(), int(fold.size()), SQLITE_STATIC);
        if (sqlite3_step(before) != SQLITE_DONE || sqlite3_changes(journalDb) != 1)
            std::fprintf(stderr, "earlier copy: %s\n", sqlite3_errmsg(journalDb));
        sqlite3_reset(before);
        notivar::bench::require(journal.commit(), "commit");
    };
    // Raw: today's copy, provenance and all, by plain statements on the
    // bare connection.
    sqlite3_stmt* rawCopy = prepare(journalDb, sql::insertRecord(TableId::UpDate));
    sqlite3_stmt* highest = prepare(journalDb, "SELECT max(recordnumber) FROM \"UpDate\"");
    const auto plainCopy = [&](const QString& title) {
        sqlite3_exec(journalDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(highest);
        const QByteArray number = QByteArray::number(sqlite3_column_int64(highest, 0) + 1);
        sqlite3_reset(highest);
        bindCopy(rawCopy, number, title, true);
        if (sqlite3_step(rawCopy) != SQLITE_DONE)
            std::fprintf(stderr, "raw copy: %s\n", sqlite3_errmsg(journalDb));
        sqlite3_reset(rawCopy);
        sqlite3_exec(journalDb, "COMMIT", nullptr, nullptr, nullptr);
    };
    sqlite3_stmt* rawEntry =
        prepare(entryDb, "UPDATE \"Tivet\" SET title = ?, title_f = ?, description = ?, "
                         "rowversion = rowversion + 1 WHERE recordnumber = 1");
    int saves = 0;
    // As the entry form's OK: the journal copy first, then the change.
    const auto save = [&](bool withProvenance) {
        entries.watch();
        notivar::bench::require(entries.fetchByPosition(1), "entry read");
        const QString title = QStringLiteral("An entry, save %1").arg(++saves);
        if (withProvenance) {
            RecordBuffer& j = ctx.buffer(TableId::UpDate);
            setFieldText(j.as<UpDateRecord>().title, title);
            j.setMemo(memo);
            j.stamp().entry = 1;
            j.stamp().kind = JournalKind::Changed;
            ctx.table(TableId::UpDate).primeRecord(true);
        } else {
            earlierCopy(title);
        }
        setFieldText(ctx.tivet().title, title);
        ctx.buffer(TableId::Tivet).setMemo(memo);
        notivar::bench::require(ctx.relation(TableId::Tivet).update() == UpdateResult::Ok, "save");
    };
    const auto rawSave = [&] {
        const QString text = QStringLiteral("An entry, save %1").arg(++saves);
        plainCopy(text);
        const QByteArray title = text.toUtf8();
        sqlite3_bind_text(rawEntry, 1, title.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(rawEntry, 2, title.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(rawEntry, 3, memo.constData(), -1, SQLITE_STATIC);
        sqlite3_step(rawEntry);
        sqlite3_reset(rawEntry);
    };
    // All three in every iteration, in turn, so that each meets the disk in
    // the same state; a commit's cost varies, so per-call medians.
    std::vector<double> withUs, beforeUs, rawUs;
    const auto timed = [](std::vector<double>& into, const auto& work) {
        const auto a = Clock::now();
        work();
        into.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
    };
    for (auto _ : state) {
        timed(withUs, [&] { save(true); });
        timed(beforeUs, [&] { save(false); });
        timed(rawUs, rawSave);
    }
    const double with = median(withUs);
    const double earlier = median(beforeUs);
    setCounters(state, with, median(rawUs));
    state.counters["before_us"] = earlier;
    state.counters["ours_over_before"] = with / earlier;
    for (sqlite3_stmt* st : {highest, highestBefore, before, rawCopy, rawEntry})
        sqlite3_finalize(st);
    ctx.table(TableId::UpDate).close();
    ctx.relation(TableId::Tivet).close();
}

const char* const kOrders[] = {"catOsTitle", "osCatTitle", "category", "os", "title"};

void registerAll() {
    struct Size {
        const char* name;
        int count;
    };
    for (const Size& s : {Size{"1k", 1000}, Size{"1m", 1000000}})
        for (int tab = 0; tab < 5; ++tab)
            for (int a = First; a <= Order; ++a)
                benchmark::RegisterBenchmark((std::string("JournalBrowse/") + s.name + '/' +
                                              kOrders[tab] + '/' + kActions[a])
                                                 .c_str(),
                                             BM_JournalBrowse, s.name, s.count, tab, Action(a))
                    ->Iterations(200);
    if (!usesServer())
        benchmark::RegisterBenchmark("Save", BM_Save)->Iterations(200);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ErrorManager::instance().setFatalHandler([](Msg) { std::abort(); });
    globals::setOwnerPassword("bench pw");
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
