/*
 * Keeps and queries a full-text index held on a PostgreSQL server. create() lays down the index
 * table, functions and triggers with the mark at 0, then repeated buildStep() calls bring in the
 * older entries in number order until the mark reads complete. The version and the mark live in
 * notivar_meta, and each method that needs them reads them there, so nothing about progress is
 * held in memory. search() turns the parsed query into tsquery text, binds it and pages through
 * the hits by score and number.
 */
#include "PostgresSearch.h"

#include "store/PostgresEngine.h"
#include "store/SqlSchema.h"

#include <libpq-fe.h>

namespace notivar::store {

namespace {

// Stands for a finished build in memory; in notivar_meta the same state is stored as the word
// "complete".
constexpr qint64 kComplete = SearchIndexState::kComplete;
// Recorded with the index; an index made by another version is made afresh.
constexpr char kSearchVersion[] = "pg-tsvector-1";

// The weight letters a term is limited to, so title and os together give "AC". All columns give no
// letters, because a lexeme without a label matches every weight.
QByteArray weights(int columns) {
    if (columns == search::kAllColumns)
        return {};
    QByteArray out;
    if (columns & search::TitleColumn)
        out += 'A';
    if (columns & search::CategoryColumn)
        out += 'B';
    if (columns & search::OsColumn)
        out += 'C';
    if (columns & search::DescriptionColumn)
        out += 'D';
    return out;
}

// A word as a tsquery lexeme: the tokenizer keeps letters and digits only,
// and a quote would be doubled all the same.
QByteArray lexeme(const QString& word) {
    return '\'' + word.toUtf8().replace('\'', "''").replace('\\', "\\\\") + '\'';
}

// The server keeps no word longer than this in a vector: a term with one
// can match nothing.
constexpr int kLongestWord = 2046;

bool canMatch(const search::Term& t) {
    if (t.words.isEmpty())
        return false;
    // Measured in UTF-8 bytes, so accented or non-Latin words reach the limit with fewer
    // characters.
    for (const QString& w : t.words)
        if (w.toUtf8().size() > kLongestWord)
            return false;
    return true;
}

// One term as a bracketed phrase whose words must follow each other. The title phrase "red hat"
// with a prefix ending becomes ('red':A <-> 'hat':*A): the star goes to the last word only, the
// weight to each.
QByteArray term(const search::Term& t) {
    QList<QByteArray> words;
    const QByteArray w = weights(t.columns);
    for (int i = 0; i < t.words.size(); ++i) {
        const bool prefix = t.prefix && i == t.words.size() - 1;
        // The colon is written only when a star or a weight follows it; a plain word is left as a
        // bare lexeme.
        QByteArray label = prefix || !w.isEmpty() ? QByteArray(":") : QByteArray();
        if (prefix)
            label += '*';
        words.append(lexeme(t.words[i]) + label + w);
    }
    return '(' + words.join(" <-> ") + ')';
}

} // namespace

// Keeps only a reference, so the engine must outlive this object.
PostgresSearch::PostgresSearch(PostgresEngine& engine) : m_engine(engine) {}

// Joins the alternatives in a group with | and the groups with &, then adds each excluded term
// behind a !. The query cat OR dog -bird gives (('cat') | ('dog')) & !('bird').
QByteArray PostgresSearch::tsquery(const search::SearchQuery& query) {
    // Empty when nothing can match.
    QList<QByteArray> all;
    for (const QList<search::Term>& group : query.groups) {
        QList<QByteArray> any;
        for (const search::Term& t : group)
            if (canMatch(t))
                any.append(term(t));
        // Every group has to match, so one group without a usable alternative empties the whole
        // query. Leaving it out instead would widen the search.
        if (any.isEmpty())
            return {};
        all.append('(' + any.join(" | ") + ')');
    }
    // Without a group there are at most excluded terms, which select nothing by themselves.
    if (all.isEmpty())
        return {};
    // An excluded term that can match nothing would exclude nothing, so it is left out and the
    // rest of the query stands.
    for (const search::Term& t : query.excluded)
        if (canMatch(t))
            all.append('!' + term(t));
    return all.join(" & ");
}

// Reads the index version and the build mark. The index counts as present only when the stored
// version equals kSearchVersion.
EngineStatus PostgresSearch::readMark(qint64& mark, bool& present) {
    PostgresEngine::Result r;
    EngineStatus st = m_engine.run("SELECT name, value FROM notivar_meta WHERE name IN "
                                   "('search', 'search_upto')",
                                   {}, r);
    present = false;
    mark = 0;
    // A Missing fault means there is no index yet and is answered as success with present false;
    // other faults go back to the caller.
    if (!st.ok())
        return st.fault == Fault::Missing ? EngineStatus{} : st;
    bool versionOk = false;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const QByteArray name = PQgetvalue(r.get(), i, 0);
        const QByteArray value = PQgetvalue(r.get(), i, 1);
        if (name == "search")
            versionOk = value == kSearchVersion;
        else
            mark = value == "complete" ? kComplete : value.toLongLong();
    }
    present = versionOk;
    return {};
}

EngineStatus PostgresSearch::state(SearchIndexState& out) {
    out = {};
    qint64 mark = 0;
    bool present = false;
    EngineStatus st = readMark(mark, present);
    if (st.ok())
        st = m_engine.highestNumber(TableId::Tivet, out.highest);
    out.present = present;
    // The mark of an index made by another version says nothing about this one, so it is reported
    // as 0.
    out.indexedUpTo = present ? mark : 0;
    return st;
}

// Removes the whole index in one transaction. CASCADE takes the triggers on the entry, category
// and OS tables along with their functions, and IF EXISTS lets this run when there is no index.
// After the first failure no further statement is sent, and that first status is what the caller
// gets.
EngineStatus PostgresSearch::drop() {
    EngineStatus st = m_engine.begin(true);
    for (const char* sql :
         {"DROP TABLE IF EXISTS tivet_search", "DROP FUNCTION IF EXISTS tivet_search_keep() CASCADE",
          "DROP FUNCTION IF EXISTS tivet_search_names() CASCADE",
          "DROP FUNCTION IF EXISTS tivet_search_doc(text, text, bigint, bigint)",
          "DELETE FROM notivar_meta WHERE name IN ('search', 'search_upto')"})
        if (st.ok())
            st = m_engine.exec(sql);
    if (st.ok())
        st = m_engine.commit();
    if (!st.ok())
        m_engine.rollback();
    return st;
}

EngineStatus PostgresSearch::create() {
    // Folding diacritics needs the server's unaccent module, kept in public
    // so every schema of the database finds it.
    EngineStatus st = m_engine.exec("CREATE EXTENSION IF NOT EXISTS unaccent SCHEMA public");
    // The server's own message is kept inside the longer text.
    if (!st.ok()) {
        st.error.text = QStringLiteral("The server's unaccent extension is missing and this role "
                                       "may not add it: %1")
                            .arg(st.error.text);
        st.fault = Fault::Other;
        return st;
    }
    // The drop commits by itself before the new index is begun. If a later statement fails, the
    // store is left without an index, not with the earlier one.
    st = drop();
    if (!st.ok())
        return st;
    // The functions and triggers carry the schema in their names because a function body finds
    // unqualified names through the search path of the session that fires it.
    const QByteArray s = m_engine.m_schema;
    const QByteArray tivet = s + '.' + sql::tableName(TableId::Tivet);
    const QByteArray category = s + '.' + sql::tableName(TableId::Category);
    const QByteArray opSys = s + '.' + sql::tableName(TableId::OpSys);
    const QByteArray index = s + ".tivet_search";
    // The order matters: the functions come before the triggers that name them, and the meta rows
    // come last. COALESCE is needed because a null part would make the whole joined vector null,
    // which doc does not accept. The entry trigger deletes by the old number first, so a
    // renumbered entry leaves no row behind. The names trigger updates only rows already in the
    // index; entries not yet built pick up the current names when buildStep reaches them.
    const QList<QByteArray> schema{
        "CREATE TABLE tivet_search (recordnumber BIGINT PRIMARY KEY, doc TSVECTOR NOT NULL)",
        "CREATE INDEX tivet_search_words ON tivet_search USING gin (doc)",
        // The vector of one entry, its category and OS names looked up.
        "CREATE FUNCTION tivet_search_doc(text, text, bigint, bigint) RETURNS tsvector "
        "LANGUAGE sql STABLE AS $$ SELECT "
        "setweight(to_tsvector('simple', public.unaccent($1)), 'A') || "
        "setweight(to_tsvector('simple', public.unaccent(COALESCE((SELECT description FROM " +
            category +
            " WHERE category = $3), ''))), 'B') || "
            "setweight(to_tsvector('simple', public.unaccent(COALESCE((SELECT name FROM " +
            opSys +
            " WHERE os = $4), ''))), 'C') || "
            "setweight(to_tsvector('simple', public.unaccent($2)), 'D') $$",
        "CREATE FUNCTION tivet_search_keep() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF TG_OP <> 'INSERT' THEN DELETE FROM " +
            index +
            " WHERE recordnumber = OLD.recordnumber; END IF; "
            "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; "
            "INSERT INTO " +
            index + " VALUES (NEW.recordnumber, " + s +
            ".tivet_search_doc(NEW.title, NEW.description, NEW.category, NEW.os)) "
            "ON CONFLICT (recordnumber) DO UPDATE SET doc = excluded.doc; RETURN NEW; END $$",
        "CREATE TRIGGER tivet_search_keep AFTER INSERT OR DELETE OR UPDATE OF recordnumber, title, "
        "description, category, os ON " +
            tivet + " FOR EACH ROW EXECUTE FUNCTION " + s + ".tivet_search_keep()",
        // A category or OS named, renamed or removed reaches its entries.
        "CREATE FUNCTION tivet_search_names() RETURNS trigger LANGUAGE plpgsql AS $$ "
        "DECLARE n bigint[]; BEGIN "
        "IF TG_TABLE_NAME = 'Category' THEN "
        "  n := ARRAY[CASE WHEN TG_OP <> 'INSERT' THEN OLD.category END, "
        "             CASE WHEN TG_OP <> 'DELETE' THEN NEW.category END]; "
        "  UPDATE " +
            index + " AS x SET doc = " + s +
            ".tivet_search_doc(t.title, t.description, t.category, t.os) FROM " + tivet +
            " AS t WHERE t.recordnumber = x.recordnumber AND t.category = ANY(n); "
            "ELSE "
            "  n := ARRAY[CASE WHEN TG_OP <> 'INSERT' THEN OLD.os END, "
            "             CASE WHEN TG_OP <> 'DELETE' THEN NEW.os END]; "
            "  UPDATE " +
            index + " AS x SET doc = " + s +
            ".tivet_search_doc(t.title, t.description, t.category, t.os) FROM " + tivet +
            " AS t WHERE t.recordnumber = x.recordnumber AND t.os = ANY(n); "
            "END IF; RETURN NULL; END $$",
        "CREATE TRIGGER tivet_search_names AFTER INSERT OR DELETE OR UPDATE ON " + category +
            " FOR EACH ROW EXECUTE FUNCTION " + s + ".tivet_search_names()",
        "CREATE TRIGGER tivet_search_names AFTER INSERT OR DELETE OR UPDATE ON " + opSys +
            " FOR EACH ROW EXECUTE FUNCTION " + s + ".tivet_search_names()",
        QByteArray("INSERT INTO notivar_meta VALUES ('search', '") + kSearchVersion +
            "'), ('search_upto', '0') ON CONFLICT (name) DO UPDATE SET value = excluded.value",
    };
    // PostgreSQL can roll back table, function and trigger creation, so a failure here leaves none
    // of these pieces behind.
    st = m_engine.begin(true);
    for (const QByteArray& statement : schema)
        if (st.ok())
            st = m_engine.exec(statement);
    if (st.ok())
        st = m_engine.commit();
    if (!st.ok())
        m_engine.rollback();
    return st;
}

// Indexes the next batch above the mark and moves the mark in the same transaction. With entries 1
// to 1200 and rows at 500 the mark goes to 500, 1000 and 1200, and a fourth call finds nothing and
// stores "complete".
EngineStatus PostgresSearch::buildStep(int rows, SearchIndexState& out) {
    EngineStatus st = m_engine.begin(true);
    qint64 mark = 0;
    bool present = false;
    if (st.ok())
        st = readMark(mark, present);
    // With no usable index, or a finished one, the step changes nothing and just reports the
    // state.
    if (st.ok() && present && mark != kComplete) {
        // The triggers keep every entry written since the index was made;
        // the older ones come in here, in number order.
        PostgresEngine::Result r;
        // At least one row is asked for, since a LIMIT of 0 would return nothing and be taken for
        // the end. Entries above the mark may already have a row from the triggers. DO UPDATE
        // returns those too, while DO NOTHING would leave them out of RETURNING, and a batch made
        // up of them would look like the end.
        st = m_engine.run(
            "INSERT INTO tivet_search SELECT t.recordnumber, tivet_search_doc(t.title, "
            "t.description, t.category, t.os) FROM " +
                sql::tableName(TableId::Tivet) +
                " AS t WHERE t.recordnumber > ? ORDER BY t.recordnumber LIMIT ? "
                "ON CONFLICT (recordnumber) DO UPDATE SET doc = excluded.doc RETURNING recordnumber",
            {mark, qMax(1, rows)}, r);
        if (st.ok()) {
            // The highest returned number is searched for, as the order of RETURNING rows is not
            // relied on.
            qint64 upTo = mark;
            for (int i = 0; i < PQntuples(r.get()); ++i)
                upTo = qMax(upTo, QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong());
            const QByteArray value = PQntuples(r.get()) == 0 ? QByteArray("complete")
                                                             : QByteArray::number(upTo);
            PostgresEngine::Result u;
            // Written before the commit, so the mark and the rows it vouches for are stored
            // together or not at all.
            st = m_engine.run("UPDATE notivar_meta SET value = ? WHERE name = 'search_upto'",
                              {QString::fromLatin1(value)}, u);
        }
    }
    if (st.ok())
        st = m_engine.commit();
    if (!st.ok()) {
        m_engine.rollback();
        return st;
    }
    // Read after the commit, so the caller sees the progress just stored.
    return state(out);
}

// Adds what it finds to problems and still returns success; a failed status means that a check
// could not be run.
EngineStatus PostgresSearch::verify(QStringList& problems) {
    SearchIndexState s;
    EngineStatus st = state(s);
    if (!st.ok())
        return st;
    if (!s.present) {
        problems << QStringLiteral("The search index is missing.");
        return {};
    }
    const QByteArray tivet = sql::tableName(TableId::Tivet);
    // The first check stops at the mark, so entries the build has not reached are not reported as
    // missing. The other two have no need of the mark and take it only in a >= 0 test, so that all
    // three statements bind the same single value.
    const struct {
        QByteArray sql;
        const char* finding;
    } checks[] = {
        {"SELECT count(*) FROM " + tivet +
             " AS t WHERE t.recordnumber <= ?::bigint AND NOT EXISTS (SELECT 1 FROM tivet_search AS x "
             "WHERE x.recordnumber = t.recordnumber)",
         "%1 entries are missing from the search index."},
        {"SELECT count(*) FROM tivet_search AS x WHERE ?::bigint >= 0 AND NOT EXISTS (SELECT 1 FROM " +
             tivet + " AS t WHERE t.recordnumber = x.recordnumber)",
         "%1 rows of the search index have no entry."},
        {"SELECT count(*) FROM tivet_search AS x JOIN " + tivet +
             " AS t USING (recordnumber) WHERE ?::bigint >= 0 AND x.doc IS DISTINCT FROM "
             "tivet_search_doc(t.title, t.description, t.category, t.os)",
         "%1 rows of the search index differ from their entries."},
    };
    for (const auto& check : checks) {
        PostgresEngine::Result r;
        st = m_engine.run(check.sql, {s.indexedUpTo}, r);
        if (!st.ok())
            return st;
        const qint64 n = QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
        if (n > 0)
            problems << QString::fromLatin1(check.finding).arg(n);
    }
    return {};
}

// Returns one page of hits, best score first and lower number first among equals. An invalid
// cursor makes the = 0 test true and gives the first page. After score 0.5 at number 40, number 41
// with 0.5 and number 3 with 0.4 still come, but number 40 does not.
EngineStatus PostgresSearch::search(const search::SearchQuery& query, const SearchCursor& after,
                                    int limit, QList<SearchHit>& hits, qint64* matches) {
    hits.clear();
    const QString q = QString::fromUtf8(tsquery(query));
    // Nothing can match, so the answer is no hits and a count of 0 without asking the server.
    if (q.isEmpty()) {
        if (matches)
            *matches = 0;
        return {};
    }
    PostgresEngine::Result r;
    // ts_rank weighs D, C, B, A: the title counts most, the description least.
    EngineStatus st = m_engine.run(
        "SELECT r.recordnumber, r.score, t.dateofrecord, c.description, o.name, t.title, "
        "t.description, t.category, t.os, t.catname, t.osname FROM (SELECT x.recordnumber, ts_rank('{0.1, 0.2, 0.4, 1.0}', x.doc, "
        "?::tsquery)::float8 AS score FROM tivet_search AS x WHERE x.doc @@ ?::tsquery) AS r "
        "JOIN " +
            sql::tableName(TableId::Tivet) + " AS t ON t.recordnumber = r.recordnumber LEFT JOIN " +
            sql::tableName(TableId::Category) + " AS c ON c.category = t.category LEFT JOIN " +
            sql::tableName(TableId::OpSys) +
            " AS o ON o.os = t.os WHERE ?::int = 0 OR r.score < ?::float8 OR (r.score = "
            "?::float8 AND r.recordnumber > ?) ORDER BY r.score DESC, r.recordnumber LIMIT ?",
        {q, q, int(after.valid), after.score, after.score, qint64(after.position), limit}, r);
    if (!st.ok())
        return st;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        SearchHit hit;
        // A null column, such as the name from an unmatched left join, comes back from libpq as
        // empty text of length 0.
        const auto value = [&](int c) {
            return QString::fromUtf8(PQgetvalue(r.get(), i, c), PQgetlength(r.get(), i, c));
        };
        hit.position = QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong();
        hit.score = QByteArray(PQgetvalue(r.get(), i, 1)).toDouble();
        hit.dateOfRecord = qint32(QByteArray(PQgetvalue(r.get(), i, 2)).toLongLong());
        hit.category = value(3);
        hit.os = value(4);
        hit.title = value(5);
        hit.description = value(6);
        hit.categoryNumber = qint32(QByteArray(PQgetvalue(r.get(), i, 7)).toLongLong());
        hit.osNumber = qint32(QByteArray(PQgetvalue(r.get(), i, 8)).toLongLong());
        hit.catName = value(9);
        hit.osName = value(10);
        hits.append(hit);
    }
    // The total ignores the cursor and the limit, so it needs a second query, which is run only if
    // the caller asked for it.
    if (matches) {
        PostgresEngine::Result c;
        st = m_engine.run("SELECT count(*) FROM tivet_search WHERE doc @@ ?::tsquery", {q}, c);
        if (!st.ok())
            return st;
        *matches = QByteArray(PQgetvalue(c.get(), 0, 0)).toLongLong();
    }
    return {};
}

} // namespace notivar::store
