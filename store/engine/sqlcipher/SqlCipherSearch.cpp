#include "SqlCipherSearch.h"

#include "store/core/StoreErrors.h"
#include "store/engine/sql/SqlSchema.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

namespace notivar::store {

namespace {

using Plan = FtsPlan;
using PlanAtom = FtsPlanAtom;

constexpr char kSearchVersion[] = "1";
constexpr qint64 kComplete = SearchIndexState::kComplete;
// How far the build has come, read by every trigger; a missing row stops them.
constexpr char kUpTo[] =
    "(SELECT CAST(value AS INTEGER) FROM notivar_meta WHERE name = 'search_upto')";
constexpr char kColumns[] = "title, description, category, os";

const char* const kTriggers[] = {"tivet_search_ai",    "tivet_search_bu",    "tivet_search_au",
                                 "tivet_search_bd",    "category_search_bu", "category_search_au",
                                 "category_search_bd", "category_search_ad", "opsys_search_bu",
                                 "opsys_search_au",    "opsys_search_bd",    "opsys_search_ad"};

QByteArray insertFrom(const QByteArray& where) {
    return QByteArray("INSERT INTO tivet_search (docid, ") + kColumns + ") SELECT rowid, " +
           kColumns + " FROM tivet_search_source WHERE " + where + ';';
}

QByteArray deleteWhere(const QByteArray& where) {
    return "DELETE FROM tivet_search WHERE " + where + ';';
}

// The entries that carry one category or operating system, through the key
// on that number (the "<> 0" term is the one the partial key's condition
// needs; numbers start at 1). The unary + keeps the build mark from being
// taken for a range on the primary key.
QByteArray entriesOf(const char* column, const QByteArray& value) {
    return QByteArray("SELECT recordnumber FROM Tivet WHERE ") + column + " = " + value + " AND " +
           column + " <> 0 AND +recordnumber <= " + kUpTo;
}

QList<QByteArray> parentTriggers(const char* table, const char* prefix, const char* number,
                                 const char* name) {
    const QByteArray renamed = QByteArray("old.") + name + " IS NOT new." + name + " AND old." +
                               number + " = new." + number;
    const QByteArray on = QByteArray(" ON ") + table;
    const QByteArray base = QByteArray("CREATE TRIGGER ") + prefix;
    return {
        base + "_search_bu BEFORE UPDATE" + on + " WHEN " + renamed + " BEGIN " +
            deleteWhere("docid IN (" + entriesOf(number, QByteArray("old.") + number) + ")") +
            " END",
        base + "_search_au AFTER UPDATE" + on + " WHEN " + renamed + " BEGIN " +
            insertFrom("rowid IN (" + entriesOf(number, QByteArray("new.") + number) + ")") +
            " END",
        base + "_search_bd BEFORE DELETE" + on + " BEGIN " +
            deleteWhere("docid IN (" + entriesOf(number, QByteArray("old.") + number) + ")") +
            " END",
        base + "_search_ad AFTER DELETE" + on + " BEGIN " +
            insertFrom("rowid IN (" + entriesOf(number, QByteArray("old.") + number) + ")") +
            " END",
    };
}

// --- ranking ---------------------------------------------------------------

constexpr double kK1 = 1.2;
constexpr double kB = 0.75;

// What one statement of a search keeps between rows: the plan, and the
// scores of the best rows so far (the page's worth), to skip rows whose
// best possible score cannot reach the page.
struct RankRun {
    Plan plan;
    std::priority_queue<double, std::vector<double>, std::greater<double>> best;
    // Per phrase and column, from the first row (the same for every row of
    // one statement): the weight times the inverse document frequency, and
    // the average length; so no row computes a logarithm.
    std::vector<double> weight, average;
    sqlite3_stmt* lengths = nullptr; // the engine's, kept for the statement
};

void freeRun(void* p) {
    delete static_cast<RankRun*>(p);
}

// matchinfo 'pcnax': phrases, columns, rows, average tokens per column, then
// for each phrase and column: hits in this row, in all rows, rows with hits.
struct MatchInfo {
    const unsigned* mi = nullptr;
    unsigned phrases = 0;
    unsigned columns = 0;
    double rows = 0;
    const unsigned* average = nullptr;
    const unsigned* hits = nullptr;
    const unsigned* at(unsigned phrase, unsigned column) const {
        return hits + 3 * (phrase * columns + column);
    }
    bool read(const void* blob, int bytes) {
        mi = static_cast<const unsigned*>(blob);
        if (!mi || bytes < 12)
            return false;
        phrases = mi[0];
        columns = mi[1];
        if (columns != 4 || phrases > 1024 ||
            unsigned(bytes) != 4 * (3 + columns + 3 * phrases * columns))
            return false;
        rows = mi[2];
        average = mi + 3;
        hits = mi + 3 + columns;
        return true;
    }
};

// A row's hits: `tf(phrase, column)` for `phrases` phrases over kColumnCount
// columns, whichever matchinfo they came from.
constexpr unsigned kColumnCount = 4;

template <typename Hits> bool hitsIn(unsigned phrases, const Hits& tf, const PlanAtom& a) {
    if (unsigned(a.phrase) >= phrases)
        return false;
    for (unsigned c = 0; c < kColumnCount; ++c)
        if ((a.columns & (1 << c)) && tf(unsigned(a.phrase), c) > 0)
            return true;
    return false;
}

// Whether a row's hits satisfy the plan: every group, no excluded phrase.
template <typename Hits> bool matchesPlan(const Plan& plan, unsigned phrases, const Hits& tf) {
    for (const QList<PlanAtom>& group : plan.groups)
        if (std::none_of(group.begin(), group.end(),
                         [&](const PlanAtom& a) { return hitsIn(phrases, tf, a); }))
            return false;
    return std::none_of(plan.excluded.begin(), plan.excluded.end(),
                        [&](const PlanAtom& a) { return hitsIn(phrases, tf, a); });
}

// The per-statement figures of the run: `rows` in the table, the average
// length per column, and `df(phrase, column)`, the rows with hits.
template <typename Docs>
void prepareRun(RankRun& run, unsigned phrases, double rows, const unsigned* average,
                const Docs& df) {
    run.weight.assign(size_t(phrases) * kColumnCount, 0);
    run.average.assign(size_t(phrases) * kColumnCount, 1);
    for (unsigned p = 0; p < phrases; ++p)
        for (unsigned c = 0; c < kColumnCount; ++c) {
            const double d = df(p, c);
            const double idf = std::log(1.0 + (rows - d + 0.5) / (d + 0.5));
            run.weight[p * kColumnCount + c] = SqlCipherSearch::kWeights[c] * idf;
            run.average[p * kColumnCount + c] = average[c] ? double(average[c]) : 1.0;
        }
}

// BM25 over the columns; `lengths` null gives the bound for the shortest
// row that can hold this row's hits, which its real lengths cannot beat: a
// column holds at least as many words as any phrase has hits in it.
template <typename Hits>
double score(unsigned phrases, const Hits& tf, const RankRun& run, const unsigned* lengths) {
    unsigned floor[kColumnCount] = {0, 0, 0, 0};
    if (!lengths) {
        for (unsigned p = 0; p < phrases; ++p)
            for (unsigned c = 0; c < kColumnCount; ++c)
                floor[c] = std::max(floor[c], unsigned(tf(p, c)));
        lengths = floor;
    }
    double total = 0;
    for (const QList<PlanAtom>& group : run.plan.groups)
        for (const PlanAtom& a : group) {
            if (unsigned(a.phrase) >= phrases)
                continue;
            for (unsigned c = 0; c < kColumnCount; ++c) {
                const unsigned hits = tf(unsigned(a.phrase), c);
                if (!(a.columns & (1 << c)) || hits == 0)
                    continue;
                const double t = hits;
                const size_t at = size_t(a.phrase) * kColumnCount + c;
                const double norm = 1 - kB + kB * lengths[c] / run.average[at];
                total += run.weight[at] * t * (kK1 + 1) / (t + kK1 * norm);
            }
        }
    return total;
}

// nv_search_rank(docid, matchinfo(tivet_search, 'pcnax'), plan, page size,
//                after score, after docid)
// The row's score, or NULL when the row does not match the plan, comes
// before the cursor, or cannot reach the best `page size` rows.
void rankFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* self = static_cast<SqlCipherSearch*>(sqlite3_user_data(ctx));
    if (argc != 6) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* run = static_cast<RankRun*>(sqlite3_get_auxdata(ctx, 2));
    if (!run) {
        auto fresh = std::make_unique<RankRun>();
        if (!readFtsPlan(static_cast<const char*>(sqlite3_value_blob(argv[2])),
                         sqlite3_value_bytes(argv[2]), fresh->plan)) {
            sqlite3_result_error(ctx, "nv_search_rank: not a search plan", -1);
            return;
        }
        run = fresh.release();
        sqlite3_set_auxdata(ctx, 2, run, freeRun);
        run = static_cast<RankRun*>(sqlite3_get_auxdata(ctx, 2));
        if (!run) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
    }
    MatchInfo m;
    if (!m.read(sqlite3_value_blob(argv[1]), sqlite3_value_bytes(argv[1]))) {
        sqlite3_result_error(ctx, "nv_search_rank: not the matchinfo it needs", -1);
        return;
    }
    const auto tf = [&](unsigned p, unsigned c) { return m.at(p, c)[0]; };
    if (run->weight.size() != size_t(m.phrases) * kColumnCount)
        prepareRun(*run, m.phrases, m.rows, m.average,
                   [&](unsigned p, unsigned c) { return m.at(p, c)[2]; });
    if (!matchesPlan(run->plan, m.phrases, tf)) {
        sqlite3_result_null(ctx);
        return;
    }
    self->counted();

    const qint64 docid = sqlite3_value_int64(argv[0]);
    const size_t page = size_t(std::max<sqlite3_int64>(1, sqlite3_value_int64(argv[3])));
    if (run->best.size() >= page && score(m.phrases, tf, *run, nullptr) < run->best.top()) {
        sqlite3_result_null(ctx);
        return;
    }
    unsigned lengths[kColumnCount];
    const double exact =
        score(m.phrases, tf, *run,
              self->documentLengths(run->lengths, docid, lengths) ? lengths : nullptr);
    if (sqlite3_value_type(argv[4]) != SQLITE_NULL) {
        const double afterScore = sqlite3_value_double(argv[4]);
        const qint64 afterDocid = sqlite3_value_int64(argv[5]);
        if (exact > afterScore || (exact == afterScore && docid <= afterDocid)) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    run->best.push(exact);
    if (run->best.size() > page)
        run->best.pop();
    sqlite3_result_double(ctx, exact);
}

unsigned readVarint(const unsigned char*& p, const unsigned char* end) {
    quint64 v = 0;
    int shift = 0;
    while (p < end && shift < 64) {
        const unsigned char b = *p++;
        v |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            break;
        shift += 7;
    }
    return unsigned(std::min<quint64>(v, std::numeric_limits<unsigned>::max()));
}

// --- the query in FTS4's terms --------------------------------------------

constexpr qint32 kPlanVersion = 1;

const char* columnName(int column) {
    switch (column) {
    case search::TitleColumn:
        return "title";
    case search::DescriptionColumn:
        return "description";
    case search::CategoryColumn:
        return "category";
    default:
        return "os";
    }
}

bool singleColumn(int columns) {
    return columns == search::TitleColumn || columns == search::CategoryColumn ||
           columns == search::OsColumn || columns == search::DescriptionColumn;
}

// The tokenizer folds the words itself; lower case keeps keywords out.
QByteArray ftsWord(const QString& typed) {
    return typed.toLower().toUtf8();
}

// A quoted phrase of the term's words.
QByteArray phraseText(const search::Term& t) {
    QByteArray out = "\"";
    for (qsizetype w = 0; w < t.typed.size(); ++w)
        out += (w ? " " : "") + ftsWord(t.typed[w]);
    if (t.prefix)
        out += '*';
    return out + '"';
}

void putInt(QByteArray& out, qint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

bool readFtsPlan(const char* data, int size, FtsPlan& plan) {
    if (!data || size < 12 || size % 4 != 0)
        return false;
    const int count = size / 4;
    int at = 0;
    auto next = [&](qint32& v) {
        if (at >= count)
            return false;
        v = qFromLittleEndian<qint32>(data + 4 * at++);
        return true;
    };
    qint32 version, phrases, groups;
    if (!next(version) || version != kPlanVersion || !next(phrases) || !next(groups) ||
        phrases < 0 || phrases > 4 * search::kMaxWords || groups < 0 || groups > count)
        return false;
    plan = {};
    plan.phrases = phrases;
    auto atom = [&](FtsPlanAtom& a) {
        qint32 p, c;
        if (!next(p) || !next(c) || p < 0 || p >= phrases || c <= 0 || c > search::kAllColumns)
            return false;
        a = {p, c};
        return true;
    };
    for (qint32 g = 0; g < groups; ++g) {
        qint32 n;
        if (!next(n) || n <= 0 || n > count)
            return false;
        QList<FtsPlanAtom> atoms;
        for (qint32 i = 0; i < n; ++i) {
            FtsPlanAtom a;
            if (!atom(a))
                return false;
            atoms.append(a);
        }
        plan.groups.append(atoms);
    }
    qint32 n;
    if (!next(n) || n < 0 || n > count)
        return false;
    for (qint32 i = 0; i < n; ++i) {
        FtsPlanAtom a;
        if (!atom(a))
            return false;
        plan.excluded.append(a);
    }
    return at == count;
}

FtsQuery SqlCipherSearch::compile(const search::SearchQuery& query) {
    // Groups in order, each atom numbered as the index counts its phrases
    // (left to right, leaving out those after a -). Excluded terms the
    // syntax cannot exclude itself (phrases, fields) go in as alternatives
    // of the first group, so the index reports them and the plan rejects
    // the rows that hold them.
    const auto bareWord = [](const search::Term& t) {
        return t.typed.size() == 1 && t.columns == search::kAllColumns;
    };
    QByteArray match;
    int phrase = 0;
    QList<QList<PlanAtom>> planGroups;
    QList<PlanAtom> planExcluded;
    for (qsizetype g = 0; g < query.groups.size(); ++g) {
        QList<PlanAtom> atoms;
        QByteArray part;
        for (const search::Term& t : query.groups[g]) {
            if (!part.isEmpty())
                part += " OR ";
            if (t.typed.size() == 1 && singleColumn(t.columns))
                part += QByteArray(columnName(t.columns)) + ':' + ftsWord(t.typed[0]) +
                        (t.prefix ? "*" : "");
            else
                part += phraseText(t);
            atoms.append({phrase++, t.columns});
        }
        if (g == 0)
            for (const search::Term& t : query.excluded) {
                if (bareWord(t))
                    continue;
                part += " OR " + phraseText(t);
                planExcluded.append({phrase++, t.columns});
            }
        match += (match.isEmpty() ? "" : " ") + part;
        planGroups.append(atoms);
    }
    for (const search::Term& t : query.excluded)
        if (bareWord(t))
            match += " -" + ftsWord(t.typed[0]) + (t.prefix ? "*" : "");
    QByteArray plan;
    putInt(plan, kPlanVersion);
    putInt(plan, phrase);
    putInt(plan, qint32(planGroups.size()));
    for (const QList<PlanAtom>& atoms : planGroups) {
        putInt(plan, qint32(atoms.size()));
        for (const PlanAtom& a : atoms) {
            putInt(plan, a.phrase);
            putInt(plan, a.columns);
        }
    }
    putInt(plan, qint32(planExcluded.size()));
    for (const PlanAtom& a : planExcluded) {
        putInt(plan, a.phrase);
        putInt(plan, a.columns);
    }
    return {match, plan};
}

// Column lengths of rows a search has scored, one slot per entry number
// modulo the table's size: a common word's page reads thousands of them, a
// page of tivet_search_docsize deciphered apiece, and the next search reads
// most of them again. What the change log names as changed since is
// dropped; a change it can no longer name, one of a category or an OS
// (their text is part of their entries' rows) or of the file's schema (an
// index made again) drops everything.
class SqlCipherSearch::LengthCache {
public:
    LengthCache() = default;
    LengthCache(const LengthCache&) = delete;
    LengthCache& operator=(const LengthCache&) = delete;
    ~LengthCache() { sqlite3_free(m_slots); }

    // Enough slots for `rows` entries, up to a bound; false when out of memory.
    bool reserve(double rows) {
        size_t want = 1024;
        while (want < kMostSlots && double(want) < rows)
            want *= 2;
        if (m_slots && want <= m_mask + 1)
            return true;
        auto* grown = static_cast<Slot*>(sqlite3_malloc64(want * sizeof(Slot)));
        if (!grown)
            return false;
        sqlite3_free(m_slots);
        m_slots = grown;
        m_mask = want - 1;
        clear();
        return true;
    }
    void clear() {
        for (size_t i = 0; m_slots && i <= m_mask; ++i)
            m_slots[i].docid = -1;
    }
    bool find(qint64 docid, unsigned lengths[kColumnCount]) const {
        const Slot* s = slotOf(docid);
        if (!s)
            return false;
        std::copy(s->length, s->length + kColumnCount, lengths);
        return true;
    }
    void put(qint64 docid, const unsigned lengths[kColumnCount]) {
        if (std::any_of(lengths, lengths + kColumnCount, [](unsigned l) { return l > 0xffff; }))
            return; // longer than a description can be: looked up each time
        // Two slots per entry number, so that two numbers a table's size
        // apart, both among a common word's matches, do not keep taking each
        // other's place; a third takes the place of the one not just used.
        Slot* pair = m_slots + (size_t(docid) & m_mask & ~size_t(1));
        Slot& s = pair[0].docid == docid || pair[0].docid < 0   ? pair[0]
                  : pair[1].docid == docid || pair[1].docid < 0 ? pair[1]
                                                                : pair[m_next ^= 1];
        s.docid = docid;
        std::copy(lengths, lengths + kColumnCount, s.length);
    }
    void drop(qint64 docid) {
        if (Slot* s = const_cast<Slot*>(slotOf(docid)))
            s->docid = -1;
    }

    qint64 serial = -1; // the change log's last change taken into account
    qint64 schema = -1;

private:
    static constexpr size_t kMostSlots = size_t(1) << 17; // 2 MiB
    struct Slot {
        qint64 docid;
        quint16 length[kColumnCount];
    };
    const Slot* slotOf(qint64 docid) const {
        const Slot* pair = m_slots + (size_t(docid) & m_mask & ~size_t(1));
        return pair[0].docid == docid ? pair : pair[1].docid == docid ? pair + 1 : nullptr;
    }

    Slot* m_slots = nullptr;
    size_t m_mask = 0;
    unsigned m_next = 0;
};

SqlCipherSearch::SqlCipherSearch(SqlCipherEngine& engine) : m_engine(engine) {}

SqlCipherSearch::~SqlCipherSearch() {
    finalizeAll();
    if (m_registered && db())
        sqlite3_create_function(db(), "nv_search_rank", 6, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                nullptr);
}

sqlite3* SqlCipherSearch::db() const {
    return m_engine.handle();
}

sqlite3_stmt* SqlCipherSearch::statement(const QByteArray& sql, int& rc) {
    return m_statements.get(db(), sql, rc);
}

void SqlCipherSearch::finalizeAll() {
    m_statements.clear();
}

EngineStatus SqlCipherSearch::exec(const QByteArray& sql) {
    if (!db())
        return m_engine.fail(SQLITE_MISUSE);
    const int rc = sqlite3_exec(db(), sql.constData(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? EngineStatus{} : m_engine.fail(rc);
}

QList<QByteArray> SqlCipherSearch::schema() {
    QList<QByteArray> out;
    out.append("CREATE VIEW tivet_search_source AS SELECT t.recordnumber AS rowid, t.title AS "
               "title, t.description AS description, coalesce(c.description, '') AS category, "
               "coalesce(o.name, '') AS os FROM Tivet AS t LEFT JOIN Category AS c ON c.category "
               "= t.category LEFT JOIN OpSys AS o ON o.os = t.os");
    out.append(QByteArray("CREATE VIRTUAL TABLE tivet_search USING fts4(content=\"tivet_search_"
                          "source\", ") +
               kColumns + ", tokenize=unicode61 \"remove_diacritics=1\")");
    const QByteArray changed =
        "(old.recordnumber IS NOT new.recordnumber OR old.title IS NOT new.title OR "
        "old.description IS NOT new.description OR old.category IS NOT new.category OR "
        "old.os IS NOT new.os)";
    const QByteArray upTo(kUpTo);
    out.append("CREATE TRIGGER tivet_search_ai AFTER INSERT ON Tivet WHEN new.recordnumber <= " +
               upTo + " BEGIN " + insertFrom("rowid = new.recordnumber") + " END");
    out.append("CREATE TRIGGER tivet_search_bu BEFORE UPDATE ON Tivet WHEN " + changed +
               " AND old.recordnumber <= " + upTo + " BEGIN " +
               deleteWhere("docid = old.recordnumber") + " END");
    out.append("CREATE TRIGGER tivet_search_au AFTER UPDATE ON Tivet WHEN " + changed +
               " AND new.recordnumber <= " + upTo + " BEGIN " +
               insertFrom("rowid = new.recordnumber") + " END");
    out.append("CREATE TRIGGER tivet_search_bd BEFORE DELETE ON Tivet WHEN old.recordnumber <= " +
               upTo + " BEGIN " + deleteWhere("docid = old.recordnumber") + " END");
    out += parentTriggers("Category", "category", "category", "description");
    out += parentTriggers("OpSys", "opsys", "os", "name");
    return out;
}

QByteArray SqlCipherSearch::entriesOfCategory() {
    return entriesOf("category", "?");
}

QByteArray SqlCipherSearch::entriesOfOpSys() {
    return entriesOf("os", "?");
}

EngineStatus SqlCipherSearch::schemaPresent(bool& present) {
    present = false;
    int rc;
    sqlite3_stmt* st = statement(
        "SELECT sql FROM sqlite_master WHERE name IN ('tivet_search_source', 'tivet_search') OR "
        "(type = 'trigger' AND name LIKE '%\\_search\\_%' ESCAPE '\\')",
        rc);
    if (!st)
        return m_engine.fail(rc);
    StatementUse use{st};
    QList<QByteArray> found;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        found.append(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_DONE)
        return m_engine.fail(rc);
    const QList<QByteArray> wanted = schema();
    present = found.size() == wanted.size() &&
              std::all_of(wanted.begin(), wanted.end(),
                          [&](const QByteArray& s) { return found.contains(s); });
    return {};
}

EngineStatus SqlCipherSearch::readMark(qint64& mark, bool& present) {
    mark = 0;
    present = false;
    int rc;
    sqlite3_stmt* st = statement("SELECT name, value FROM notivar_meta WHERE name IN "
                                 "('search', 'search_upto')",
                                 rc);
    if (!st) {
        // A file without the bookkeeping table has no index either.
        return rc == SQLITE_ERROR ? EngineStatus{} : m_engine.fail(rc);
    }
    StatementUse use{st};
    bool version = false;
    bool upTo = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const QByteArray name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (name == "search")
            version = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                              kSearchVersion) == 0;
        else {
            upTo = true;
            mark = sqlite3_column_int64(st, 1);
        }
    }
    if (rc != SQLITE_DONE)
        return m_engine.fail(rc);
    present = version && upTo;
    return {};
}

EngineStatus SqlCipherSearch::highestEntry(qint64& highest) {
    int rc;
    sqlite3_stmt* st = statement("SELECT max(recordnumber) FROM Tivet", rc);
    if (!st)
        return m_engine.fail(rc);
    StatementUse use{st};
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW)
        return m_engine.fail(rc);
    highest = sqlite3_column_int64(st, 0);
    return {};
}

EngineStatus SqlCipherSearch::state(SearchIndexState& out) {
    out = {};
    bool marked = false;
    EngineStatus st = readMark(out.indexedUpTo, marked);
    if (!st.ok() || !marked)
        return st;
    bool present = false;
    st = schemaPresent(present);
    if (!st.ok() || !present) {
        out.altered = st.ok();
        return st;
    }
    out.present = true;
    return highestEntry(out.highest);
}

// Index writes go through the engine, so they take their turn in the
// stations' write queue like every other write.
EngineStatus SqlCipherSearch::drop() {
    finalizeAll();
    EngineStatus st = m_engine.begin(true);
    for (const char* trigger : kTriggers)
        if (st.ok())
            st = exec(QByteArray("DROP TRIGGER IF EXISTS ") + trigger);
    if (st.ok())
        st = exec("DROP TABLE IF EXISTS tivet_search");
    if (st.ok())
        st = exec("DROP VIEW IF EXISTS tivet_search_source");
    if (st.ok())
        st = exec(sql::createMeta());
    if (st.ok())
        st = exec("DELETE FROM notivar_meta WHERE name IN ('search', 'search_upto')");
    if (st.ok())
        st = m_engine.commit();
    if (!st.ok()) {
        // The first failure is the one to report.
        std::ignore = m_engine.rollback();
    }
    return st;
}

EngineStatus SqlCipherSearch::create() {
    EngineStatus st = drop();
    if (!st.ok())
        return st;
    st = m_engine.begin(true);
    for (const QByteArray& s : schema())
        if (st.ok())
            st = exec(s);
    // Merge segments a little at every write rather than all at once now and then.
    if (st.ok())
        st = exec("INSERT INTO tivet_search (tivet_search) VALUES ('automerge=8')");
    if (st.ok())
        st = exec(QByteArray("INSERT OR REPLACE INTO notivar_meta VALUES ('search', '") +
                  kSearchVersion + "'), ('search_upto', '0')");
    if (st.ok())
        st = m_engine.commit();
    if (!st.ok()) {
        // The first failure is the one to report.
        std::ignore = m_engine.rollback();
    }
    return st;
}

EngineStatus SqlCipherSearch::buildStep(int rows, SearchIndexState& out) {
    EngineStatus st = m_engine.begin(true);
    if (!st.ok())
        return st;
    auto step = [&]() -> EngineStatus {
        bool marked = false;
        qint64 mark = 0;
        EngineStatus s = readMark(mark, marked);
        if (!s.ok())
            return s;
        if (!marked)
            return {Fault::Missing, storeError(StoreError::SearchIndexMissing), {}};
        if (mark == kComplete)
            return {};
        int rc;
        sqlite3_stmt* hi =
            statement("SELECT max(recordnumber) FROM (SELECT recordnumber FROM Tivet WHERE "
                      "recordnumber > ?1 ORDER BY recordnumber LIMIT ?2)",
                      rc);
        if (!hi)
            return m_engine.fail(rc);
        qint64 upTo = kComplete;
        {
            StatementUse use{hi};
            sqlite3_bind_int64(hi, 1, mark);
            sqlite3_bind_int(hi, 2, std::max(1, rows));
            rc = sqlite3_step(hi);
            if (rc != SQLITE_ROW)
                return m_engine.fail(rc);
            if (sqlite3_column_type(hi, 0) != SQLITE_NULL)
                upTo = sqlite3_column_int64(hi, 0);
        }
        if (upTo != kComplete) {
            sqlite3_stmt* add = statement(insertFrom("rowid > ?1 AND rowid <= ?2").chopped(1), rc);
            if (!add)
                return m_engine.fail(rc);
            StatementUse use{add};
            sqlite3_bind_int64(add, 1, mark);
            sqlite3_bind_int64(add, 2, upTo);
            rc = sqlite3_step(add);
            if (rc != SQLITE_DONE)
                return m_engine.fail(rc);
        }
        sqlite3_stmt* set =
            statement("UPDATE notivar_meta SET value = ? WHERE name = 'search_upto'", rc);
        if (!set)
            return m_engine.fail(rc);
        StatementUse use{set};
        sqlite3_bind_int64(set, 1, upTo);
        rc = sqlite3_step(set);
        return rc == SQLITE_DONE ? EngineStatus{} : m_engine.fail(rc);
    };
    st = step();
    if (st.ok())
        st = m_engine.commit();
    if (!st.ok()) {
        // The first failure is the one to report.
        std::ignore = m_engine.rollback();
        return st;
    }
    return state(out);
}

EngineStatus SqlCipherSearch::verify(QStringList& problems) {
    // In one write transaction: the mark and the words are of one moment
    // while other stations build on. Rolled back, since the check changes
    // the schema for its own use.
    EngineStatus st = m_engine.begin(true);
    if (!st.ok())
        return st;
    st = verifyInTransaction(problems);
    // Left open, the check's schema changes would hold the write lock and
    // stop every later write: say so.
    const EngineStatus back = m_engine.rollback();
    if (st.ok())
        st = back;
    finalizeAll();
    return st;
}

EngineStatus SqlCipherSearch::verifyInTransaction(QStringList& problems) {
    SearchIndexState s;
    EngineStatus st = state(s);
    if (!st.ok())
        return st;
    if (!s.present)
        return {}; // nothing to compare yet
    // Every indexed entry once, and no row for an entry that is gone.
    int rc;
    sqlite3_stmt* q = statement(
        "SELECT (SELECT count(*) FROM tivet_search_docsize AS d WHERE NOT EXISTS (SELECT 1 FROM "
        "Tivet AS t WHERE t.recordnumber = d.docid)), (SELECT count(*) FROM Tivet AS t WHERE "
        "+t.recordnumber <= ?1 AND NOT EXISTS (SELECT 1 FROM tivet_search_docsize AS d WHERE "
        "d.docid = t.recordnumber))",
        rc);
    if (!q)
        return m_engine.fail(rc);
    {
        StatementUse use{q};
        sqlite3_bind_int64(q, 1, s.indexedUpTo);
        rc = sqlite3_step(q);
        if (rc != SQLITE_ROW)
            return m_engine.fail(rc);
        if (const qint64 n = sqlite3_column_int64(q, 0))
            problems.append(
                QCoreApplication::translate("SqlCipherSearch",
                                            "%1 entries in the search index are gone from the file")
                    .arg(n));
        if (const qint64 n = sqlite3_column_int64(q, 1))
            problems.append(QCoreApplication::translate(
                                "SqlCipherSearch", "%1 entries are missing from the search index")
                                .arg(n));
    }
    // The index's own check reads its content table whole: for an index not
    // yet built to the end, that table is made to end at the mark.
    if (!s.complete()) {
        finalizeAll();
        st = exec("DROP VIEW tivet_search_source");
        if (st.ok())
            st = exec(schema().first() +
                      " WHERE t.recordnumber <= " + QByteArray::number(s.indexedUpTo));
        if (!st.ok())
            return st;
    }
    // The words themselves: the index's own check against the entries.
    st = exec("INSERT INTO tivet_search (tivet_search) VALUES ('integrity-check')");
    if (st.fault == Fault::Corrupt)
        problems.append(QCoreApplication::translate(
            "SqlCipherSearch", "the words in the search index do not match the entries"));
    else if (!st.ok())
        return st;
    return {};
}

bool SqlCipherSearch::documentLengths(sqlite3_stmt*& st, qint64 docid, unsigned lengths[4]) {
    int rc;
    if (!st)
        st = statement("SELECT size FROM tivet_search_docsize WHERE docid = ?", rc);
    if (!st)
        return false;
    StatementUse use{st};
    sqlite3_bind_int64(st, 1, docid);
    if (sqlite3_step(st) != SQLITE_ROW)
        return false;
    const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
    const unsigned char* end = p + sqlite3_column_bytes(st, 0);
    for (int c = 0; c < 4; ++c)
        lengths[c] = readVarint(p, end);
    return true;
}

namespace {

// The matching rows of one walk, kept compact in SQLite's own heap (so its
// figures count them): per row the docid's distance from the previous one,
// then per phrase a mask of the columns with hits and those hits, as varints.
class PackedRows {
public:
    PackedRows() = default;
    PackedRows(const PackedRows&) = delete;
    PackedRows& operator=(const PackedRows&) = delete;
    ~PackedRows() { sqlite3_free(m_data); }

    bool put(quint64 v) {
        if (m_size + 10 > m_capacity) {
            const size_t capacity = std::max<size_t>(4096, m_capacity * 2);
            auto* grown = static_cast<unsigned char*>(sqlite3_realloc64(m_data, capacity));
            if (!grown)
                return false;
            m_data = grown;
            m_capacity = capacity;
        }
        do {
            unsigned char b = v & 0x7f;
            v >>= 7;
            m_data[m_size++] = b | (v ? 0x80 : 0);
        } while (v);
        return true;
    }
    const unsigned char* begin() const { return m_data; }
    const unsigned char* end() const { return m_data + m_size; }

private:
    unsigned char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

quint64 takeVarint(const unsigned char*& p) {
    quint64 v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const unsigned char b = *p++;
        v |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            break;
    }
    return v;
}

// Ranked before: the higher score, then the lower entry number.
struct Ranked {
    double score;
    qint64 docid;
    bool operator<(const Ranked& o) const {
        return score > o.score || (score == o.score && docid < o.docid);
    }
};

} // namespace

bool SqlCipherSearch::lengthsStillKnown(double rows) {
    if (!m_lengths)
        m_lengths = std::make_unique<LengthCache>();
    LengthCache& cache = *m_lengths;
    if (!cache.reserve(rows))
        return false;
    int rc;
    auto one = [&](const char* sql, qint64& out) {
        sqlite3_stmt* st = statement(sql, rc);
        if (!st)
            return false;
        StatementUse use{st};
        if (sqlite3_step(st) != SQLITE_ROW)
            return false;
        out = sqlite3_column_type(st, 0) == SQLITE_NULL ? 0 : sqlite3_column_int64(st, 0);
        return true;
    };
    qint64 schema = 0, last = 0, first = 0;
    // Without a change log (a file no station of this version has opened)
    // nothing would tell which lengths went stale.
    if (!one("PRAGMA schema_version", schema) || !one("SELECT max(serial) FROM nv_changes", last) ||
        !one("SELECT min(serial) FROM nv_changes", first)) {
        cache.clear();
        cache.serial = -1;
        return false;
    }
    if (schema != cache.schema || cache.serial < 0 || last < cache.serial ||
        (last > cache.serial && first > cache.serial + 1)) {
        cache.clear();
    } else if (last > cache.serial) {
        sqlite3_stmt* st = statement("SELECT tbl, number FROM nv_changes WHERE serial > ?", rc);
        if (!st) {
            cache.clear();
            cache.serial = -1;
            return false;
        }
        StatementUse use{st};
        sqlite3_bind_int64(st, 1, cache.serial);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* table = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!table || std::strcmp(table, sql::rawTableName(TableId::Tivet).constData()) != 0) {
                cache.clear();
                break;
            }
            cache.drop(sqlite3_column_int64(st, 1));
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            cache.clear();
            cache.serial = -1;
            return false;
        }
    }
    cache.schema = schema;
    cache.serial = last;
    return true;
}

EngineStatus SqlCipherSearch::searchOneGroup(const FtsQuery& fts, const SearchCursor& after,
                                             int limit, QList<SearchHit>& hits,
                                             bool ownTransaction) {
    RankRun run;
    if (!readFtsPlan(fts.plan.constData(), int(fts.plan.size()), run.plan))
        return m_engine.fail(SQLITE_MISUSE);
    int rc;
    // 'y' is this row's hits alone: unlike 'x' it does not make FTS4 walk
    // every phrase's matches a second time for the totals, which this walk
    // counts itself.
    sqlite3_stmt* st = statement("SELECT docid, matchinfo(tivet_search, 'pcnay') FROM "
                                 "tivet_search WHERE tivet_search MATCH ?1",
                                 rc);
    if (!st)
        return m_engine.fail(rc);
    unsigned phrases = 0;
    double rows = 0;
    unsigned average[kColumnCount] = {0, 0, 0, 0};
    std::vector<unsigned> df;
    PackedRows packed;
    qint64 previous = 0;
    {
        StatementUse use{st};
        sqlite3_bind_text(st, 1, fts.match.constData(), int(fts.match.size()), SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* mi = static_cast<const unsigned*>(sqlite3_column_blob(st, 1));
            const int bytes = sqlite3_column_bytes(st, 1);
            if (!mi || bytes < 12 || mi[1] != kColumnCount || mi[0] > 1024 ||
                unsigned(bytes) != 4 * (3 + kColumnCount + mi[0] * kColumnCount))
                return m_engine.fail(SQLITE_CORRUPT);
            if (df.empty()) {
                phrases = mi[0];
                rows = mi[2];
                std::copy(mi + 3, mi + 3 + kColumnCount, average);
                df.assign(size_t(phrases) * kColumnCount, 0);
            }
            const unsigned* y = mi + 3 + kColumnCount;
            const auto tf = [&](unsigned p, unsigned c) { return y[p * kColumnCount + c]; };
            for (size_t i = 0; i < df.size(); ++i)
                df[i] += y[i] > 0;
            if (!matchesPlan(run.plan, phrases, tf))
                continue;
            ++m_counted;
            const qint64 docid = sqlite3_column_int64(st, 0);
            bool ok = packed.put(quint64(docid - previous));
            previous = docid;
            for (unsigned p = 0; ok && p < phrases; ++p) {
                unsigned mask = 0;
                for (unsigned c = 0; c < kColumnCount; ++c)
                    mask |= (tf(p, c) > 0) << c;
                ok = packed.put(mask);
                for (unsigned c = 0; ok && c < kColumnCount; ++c)
                    if (mask & (1 << c))
                        ok = packed.put(tf(p, c));
            }
            if (!ok)
                return m_engine.fail(SQLITE_NOMEM);
        }
        if (rc != SQLITE_DONE)
            return m_engine.fail(rc);
    }
    if (m_counted == 0)
        return {};
    prepareRun(run, phrases, rows, average,
               [&](unsigned p, unsigned c) { return df[p * kColumnCount + c]; });
    // Inside a caller's transaction the change log may hold changes it
    // later takes back, so lengths are neither kept nor trusted there.
    LengthCache* cache = ownTransaction && lengthsStillKnown(rows) ? m_lengths.get() : nullptr;
    auto lengthsOf = [&](qint64 id, unsigned lengths[kColumnCount]) {
        if (cache && cache->find(id, lengths))
            return true;
        if (!documentLengths(run.lengths, id, lengths))
            return false;
        if (cache)
            cache->put(id, lengths);
        return true;
    };

    const size_t page = size_t(std::max(1, limit));
    auto beforeCursor = [&](const Ranked& r) {
        return after.valid &&
               (r.score > after.score || (r.score == after.score && r.docid <= after.position));
    };
    // The rows again in entry order, now that the weights are known. Exact
    // scores need each row's lengths, a lookup apiece: a row whose bound is
    // below the page's last score so far cannot reach the page and is
    // spared it.
    std::vector<unsigned> row(size_t(phrases) * kColumnCount);
    const auto tf = [&](unsigned p, unsigned c) { return row[p * kColumnCount + c]; };
    std::vector<Ranked> best; // a heap whose top is the page's last row
    qint64 docid = 0;
    qint64 seen = 0;
    for (const unsigned char* p = packed.begin(); p < packed.end();) {
        // The lookups are too short for the progress handler to stop them.
        if (m_cancelled && (++seen & 1023) == 0 && m_cancelled())
            return m_engine.fail(SQLITE_INTERRUPT);
        docid += qint64(takeVarint(p));
        for (unsigned ph = 0; ph < phrases; ++ph) {
            const unsigned mask = unsigned(takeVarint(p));
            for (unsigned c = 0; c < kColumnCount; ++c)
                row[ph * kColumnCount + c] = mask & (1 << c) ? unsigned(takeVarint(p)) : 0;
        }
        if (best.size() >= page && score(phrases, tf, run, nullptr) < best.front().score)
            continue;
        unsigned lengths[kColumnCount];
        const Ranked r{score(phrases, tf, run, lengthsOf(docid, lengths) ? lengths : nullptr),
                       docid};
        if (beforeCursor(r) || (best.size() >= page && !(r < best.front())))
            continue;
        best.push_back(r);
        std::push_heap(best.begin(), best.end());
        if (best.size() > page) {
            std::pop_heap(best.begin(), best.end());
            best.pop_back();
        }
    }
    std::sort(best.begin(), best.end());
    QList<QPair<qint64, double>> ranked;
    for (const Ranked& r : best)
        ranked.append({r.docid, r.score});
    return readHits(ranked, hits);
}

namespace {

// The columns the list shows of a hit, from column `first` of a row:
// date, category, OS, title, description, category and OS numbers, the
// names they were saved with.
SearchHit hitColumns(sqlite3_stmt* st, int first) {
    auto text = [&](int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, first + i)),
                                 sqlite3_column_bytes(st, first + i));
    };
    SearchHit h;
    h.dateOfRecord = sqlite3_column_int(st, first);
    h.category = text(1);
    h.os = text(2);
    h.title = text(3);
    h.description = text(4);
    h.categoryNumber = sqlite3_column_int(st, first + 5);
    h.osNumber = sqlite3_column_int(st, first + 6);
    h.catName = text(7);
    h.osName = text(8);
    return h;
}

} // namespace

EngineStatus SqlCipherSearch::readHits(const QList<QPair<qint64, double>>& ranked,
                                       QList<SearchHit>& hits) {
    int rc;
    sqlite3_stmt* st = statement(
        "SELECT t.dateofrecord, coalesce(c.description, ''), coalesce(o.name, ''), t.title, "
        "t.description, t.category, t.os, t.catname, t.osname FROM Tivet AS t LEFT JOIN "
        "Category AS c ON c.category = t.category LEFT JOIN OpSys AS o ON o.os = t.os WHERE "
        "t.recordnumber = ?",
        rc);
    if (!st)
        return m_engine.fail(rc);
    for (const auto& [docid, score] : ranked) {
        StatementUse use{st};
        sqlite3_bind_int64(st, 1, docid);
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            continue; // gone meanwhile: as the join would leave it out
        if (rc != SQLITE_ROW) {
            hits.clear();
            return m_engine.fail(rc);
        }
        SearchHit h = hitColumns(st, 0);
        h.position = docid;
        h.score = score;
        hits.append(h);
    }
    return {};
}

EngineStatus SqlCipherSearch::search(const search::SearchQuery& query, const SearchCursor& after,
                                     int limit, QList<SearchHit>& hits, qint64* matches) {
    hits.clear();
    if (!db())
        return m_engine.fail(SQLITE_MISUSE);
    if (!m_registered) {
        const int rc = sqlite3_create_function(db(), "nv_search_rank", 6, SQLITE_UTF8, this,
                                               rankFunction, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return m_engine.fail(rc);
        m_registered = true;
    }
    const FtsQuery fts = compile(query);
    m_counted = 0;
    // A newer query cancels this one between the engine's steps.
    if (m_cancelled)
        sqlite3_progress_handler(
            db(), 2000,
            [](void* self) { return static_cast<SqlCipherSearch*>(self)->m_cancelled() ? 1 : 0; },
            this);
    struct Off {
        sqlite3* db;
        ~Off() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
    } off{db()};
    // A bare excluded word drops its rows before the ranking sees them, and
    // a second group's phrases match rows the first group's leave out: then
    // the walk does not meet every row of each phrase, and the index counts
    // the document frequencies itself ('x').
    const bool oneGroup =
        query.groups.size() == 1 &&
        std::none_of(query.excluded.begin(), query.excluded.end(), [](const search::Term& t) {
            return t.typed.size() == 1 && t.columns == search::kAllColumns;
        });
    if (oneGroup) {
        // One read transaction for the walk, the lookups and the rows: each
        // statement on its own would start one, which reads the file's
        // header again every time.
        const bool own = !m_engine.inTransaction();
        EngineStatus st = own ? exec("BEGIN") : EngineStatus{};
        if (st.ok())
            st = searchOneGroup(fts, after, limit, hits, own);
        if (own && m_engine.inTransaction()) {
            const EngineStatus end = exec(st.ok() ? "COMMIT" : "ROLLBACK");
            if (st.ok())
                st = end;
        }
        if (st.ok() && matches)
            *matches = m_counted;
        if (!st.ok())
            hits.clear();
        return st;
    }
    int rc;
    // The inner LIMIT -1 keeps the ranked rows a subquery of their own, so
    // each row's score is computed once.
    sqlite3_stmt* st = statement(
        "SELECT r.docid, r.score, t.dateofrecord, coalesce(c.description, ''), "
        "coalesce(o.name, ''), t.title, t.description, t.category, t.os, t.catname, t.osname "
        "FROM (SELECT docid, score FROM (SELECT "
        "docid, nv_search_rank(docid, matchinfo(tivet_search, 'pcnax'), ?2, ?3, ?4, ?5) AS "
        "score FROM tivet_search WHERE tivet_search MATCH ?1 LIMIT -1) WHERE score IS NOT NULL "
        "ORDER BY score DESC, docid LIMIT ?3) AS r JOIN Tivet AS t ON t.recordnumber = r.docid "
        "LEFT JOIN Category AS c ON c.category = t.category LEFT JOIN OpSys AS o ON o.os = t.os "
        "ORDER BY r.score DESC, r.docid",
        rc);
    if (!st)
        return m_engine.fail(rc);
    StatementUse use{st};
    sqlite3_bind_text(st, 1, fts.match.constData(), int(fts.match.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, fts.plan.constData(), int(fts.plan.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 3, std::max(1, limit));
    if (after.valid) {
        sqlite3_bind_double(st, 4, after.score);
        sqlite3_bind_int64(st, 5, after.position);
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        SearchHit h = hitColumns(st, 2);
        h.position = sqlite3_column_int64(st, 0);
        h.score = sqlite3_column_double(st, 1);
        hits.append(h);
    }
    if (rc != SQLITE_DONE) {
        hits.clear();
        return m_engine.fail(rc);
    }
    if (matches)
        *matches = m_counted;
    return {};
}

} // namespace notivar::store
