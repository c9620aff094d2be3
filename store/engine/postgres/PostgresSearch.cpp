#include "PostgresSearch.h"

#include "store/engine/postgres/PostgresEngine.h"
#include "store/engine/sql/SqlSchema.h"

#include <libpq-fe.h>

namespace notivar::store {

namespace {

constexpr qint64 kComplete = SearchIndexState::kComplete;
// Recorded with the index; an index made by another version is made afresh.
constexpr char kSearchVersion[] = "pg-bm25-3";

// Every function body is quoted with this tag, and no body holds a name
// from outside: the functions find their tables through the search path
// fixed when they were made, so no schema name can end a body early.
constexpr char kTag[] = "$nv_search$";

QByteArray body(const QByteArray& text) {
    return kTag + text + kTag;
}

// What the files' tokenizer makes of one lower-case letter: its simple case
// folding, then, where that is an ASCII letter with one diacritic, the
// letter alone (so é is e, but ø, ß, ά and ế stay as they are).
char32_t filesFold(char32_t c) {
    const char32_t folded = QChar::toCaseFolded(c);
    const QString d = QString::fromUcs4(&folded, 1).normalized(QString::NormalizationForm_D);
    if (d.size() == 2 && d[0].unicode() < 0x80 && d[0].isLetter() && d[1].unicode() >= 0x300 &&
        d[1].unicode() <= 0x36f)
        return d[0].unicode();
    return folded;
}

// The letters the server's lower() leaves that the files fold further, and
// what they become; and the numbers other than digits (½, ², Ⅻ), which the
// files count as word characters and the server's class of letters and
// digits does not. Both are made from Unicode's tables here, once.
struct FoldTables {
    QString from, to, numbers;
    FoldTables() {
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            if (c >= 0xd800 && c < 0xe000)
                continue;
            if (QChar::toLower(c) == c) {
                const char32_t f = filesFold(c);
                if (f != c && f < 0x10000) {
                    from += QChar(char16_t(c));
                    to += QChar(char16_t(f));
                }
            }
        }
        char32_t start = 0;
        for (char32_t c = 0x80; c <= 0x110000; ++c) {
            const bool number = c < 0x110000 && (QChar::category(c) == QChar::Number_Letter ||
                                                 QChar::category(c) == QChar::Number_Other);
            if (number && !start)
                start = c;
            if (!number && start) {
                numbers += QString::fromUcs4(&start, 1);
                if (c - 1 > start) {
                    const char32_t last = c - 1;
                    numbers += '-' + QString::fromUcs4(&last, 1);
                }
                start = 0;
            }
        }
    }
};

const FoldTables& foldTables() {
    static const FoldTables tables;
    return tables;
}

// The files' tokenizer in the server's terms: the case folded, letters with
// one diacritic mapped as the files map them, combining diacritics dropped;
// then every run of letters and digits is a word. Unicode's classes come
// from ICU where the server has it, whatever the database's locale. Plain
// ASCII, most text, skips the mapping. Words are cut where the server's
// keys would refuse them; a query word is cut the same way.
QByteArray foldExpression(const QByteArray& text, const QByteArray& collation) {
    const FoldTables& t = foldTables();
    const QByteArray lower = "lower(" + text + " COLLATE " + collation + ')';
    return "CASE WHEN " + text + " ~ '^[\\x01-\\x7f]*$' THEN " + lower +
           " ELSE regexp_replace(translate(" + lower + ", '" + t.from.toUtf8() + "', '" +
           t.to.toUtf8() + "'), '[\\u0300-\\u036f]', '', 'g') END";
}

QByteArray wordClass() {
    return "'[[:alnum:]" + foldTables().numbers.toUtf8() + "]+'";
}

constexpr int kLongestWord = 512;

// The column of a term's mask, as the index numbers them (title 0,
// description 1, category 2, OS 3, the bits of search::Column).
QByteArray columnFilter(const QByteArray& c, int columns) {
    if (columns == search::kAllColumns)
        return {};
    QList<QByteArray> in;
    for (int i = 0; i < search::kColumnCount; ++i)
        if (columns & (1 << i))
            in.append(QByteArray::number(i));
    return " AND " + c + " IN (" + in.join(", ") + ')';
}

// The hits of one term, one row per entry and column: how often it occurs
// there, and the column's length. Words are always bound.
QByteArray termHits(int atom, const search::Term& t, QVariantList& params) {
    const QByteArray a = QByteArray::number(atom);
    const qsizetype n = t.typed.size();
    auto word = [&](const QByteArray& alias, qsizetype i) -> QByteArray {
        const bool prefix = t.prefix && i == n - 1;
        params.append(t.typed[i]);
        if (!prefix)
            return alias + ".word = tivet_search_word(?::text)";
        params.append(t.typed[i]);
        return alias + ".word >= tivet_search_word(?::text) AND " + alias +
               ".word < tivet_search_word(?::text) || chr(1114111)";
    };
    if (n == 1 && !t.prefix) // one row per word, entry and column already
        return "SELECT " + a +
               " AS a, w.recordnumber AS r, w.c, w.tf, w.len FROM tivet_search_words AS w WHERE " +
               word("w", 0) + columnFilter("w.c", t.columns);
    if (n == 1)
        return "SELECT " + a +
               " AS a, w.recordnumber AS r, w.c, sum(w.tf)::int AS tf, w.len FROM "
               "tivet_search_words AS w WHERE " +
               word("w", 0) + columnFilter("w.c", t.columns) +
               " GROUP BY w.recordnumber, w.c, w.len";
    // A phrase: the rows of every word in the same entry and column, joined
    // (the planner starts from the rarest word), then the places of the
    // first word that the others follow in turn. A prefix word may be many
    // words, so its places are gathered from all of them.
    QByteArray joins, follows;
    for (qsizetype i = 1; i < n; ++i) {
        const QByteArray x = "x" + QByteArray::number(i);
        const QByteArray same = x + ".recordnumber = w.recordnumber AND " + x + ".c = w.c";
        if (t.prefix && i == n - 1)
            joins += " CROSS JOIN LATERAL (SELECT array_agg(q.q) AS pos FROM tivet_search_words "
                     "AS y CROSS JOIN LATERAL unnest(y.pos) AS q(q) WHERE " +
                     word("y", i) + " AND y.recordnumber = w.recordnumber AND y.c = w.c) AS " + x;
        else
            joins += " JOIN tivet_search_words AS " + x + " ON " + word(x, i) + " AND " + same;
        follows += " AND p.p + " + QByteArray::number(i) + " = ANY(" + x + ".pos)";
    }
    return "SELECT " + a +
           " AS a, w.recordnumber AS r, w.c, k.tf, w.len FROM tivet_search_words AS w" + joins +
           " CROSS JOIN LATERAL (SELECT count(*)::int AS tf FROM unnest(w.pos) AS p(p) WHERE true" +
           follows + ") AS k WHERE " + word("w", 0) + columnFilter("w.c", t.columns) +
           " AND k.tf > 0";
}

// The parts of BM25 as the files compute it from FTS4's matchinfo, step for
// step in double precision and summed in the same order, so equal entries
// get equal scores on both engines, whichever way a statement finds them.
constexpr char kF[] = "::float8";

// The number of entries and of words per column, added up.
QByteArray totalsCte() {
    return "st AS MATERIALIZED (SELECT coalesce(sum(docs), 0)::bigint AS n, "
           "ARRAY[coalesce(sum(n1), 0), coalesce(sum(n2), 0), coalesce(sum(n3), 0), "
           "coalesce(sum(n4), 0)]::bigint[] AS t, count(*) AS parts FROM tivet_search_total)";
}

// The columns' average lengths as FTS4 gives them, by column number + 1:
// (words + entries / 2) / entries in whole numbers, of the low 32 bits of
// the words; 0 counts as 1.
QByteArray averages() {
    QList<QByteArray> out;
    for (int i = 1; i <= search::kColumnCount; ++i) {
        const QByteArray avg =
            "(st.t[" + QByteArray::number(i) + "] % 4294967296 + st.n / 2) / st.n";
        out.append("CASE WHEN st.n = 0 THEN 1 WHEN " + avg + " = 0 THEN 1 ELSE " + avg + " END" +
                   kF);
    }
    return "ARRAY[" + out.join(", ") + "]";
}

// The column's weight times the inverse document frequency, the first
// product the files compute; the document frequency is counted per column.
QByteArray weightTimesIdf(const QByteArray& c, const QByteArray& df) {
    const QByteArray f = kF;
    return "(ARRAY[3, 1, 1, 1]" + f + "[])[" + c + " + 1] * ln(1" + f + " + ((st.n" + f + " - " +
           df + ") + 0.5" + f + ") / (" + df + " + 0.5" + f + "))";
}

// One term's share of the score in one column.
QByteArray share(const QByteArray& wi, const QByteArray& tf, const QByteArray& len,
                 const QByteArray& avg) {
    const QByteArray f = kF;
    return wi + " * " + tf + f + " * (1.2" + f + " + 1" + f + ") / (" + tf + f + " + 1.2" + f +
           " * ((1" + f + " - 0.75" + f + ") + (0.75" + f + " * " + len + f + ") / " + avg + "))";
}

// The page after the cursor, joined with what the list shows; `extra` are
// the columns after the entry's.
QByteArray pageOf(const QByteArray& scored, const QByteArray& extra) {
    return "SELECT z.r, z.score, t.dateofrecord, c.description, o.name, t.title, t.description, "
           "t.category, t.os, t.catname, t.osname, " +
           extra + " FROM (SELECT * FROM " + scored +
           " AS s WHERE ?::int = 0 OR s.score < ?::float8 OR (s.score = ?::float8 AND s.r > ?) "
           "ORDER BY s.score DESC, s.r LIMIT ?) AS z JOIN " +
           sql::tableName(TableId::Tivet) + " AS t ON t.recordnumber = z.r LEFT JOIN " +
           sql::tableName(TableId::Category) + " AS c ON c.category = t.category LEFT JOIN " +
           sql::tableName(TableId::OpSys) + " AS o ON o.os = t.os ORDER BY z.score DESC, z.r";
}

} // namespace

PostgresSearch::PostgresSearch(PostgresEngine& engine) : m_engine(engine) {}

PostgresSearch::Compiled PostgresSearch::compile(const search::SearchQuery& query) {
    Compiled out;
    QList<QByteArray> hits;
    int atom = 0;
    QList<QByteArray> groups;
    // The score's terms in the order the files add them: atom by atom,
    // column by column, each the one row of that atom, entry and column.
    QList<QByteArray> addends;
    const QByteArray f = kF;
    for (const QList<search::Term>& group : query.groups) {
        QList<QByteArray> atoms;
        for (const search::Term& t : group) {
            atoms.append(QByteArray::number(atom));
            for (int c = 0; c < search::kColumnCount; ++c)
                if (t.columns & (1 << c))
                    addends.append(
                        "coalesce(min(h.x) FILTER (WHERE h.a = " + QByteArray::number(atom) +
                        " AND h.c = " + QByteArray::number(c) + "), 0" + f + ")");
            hits.append(termHits(atom++, t, out.params));
        }
        groups.append("bool_or(h.a IN (" + atoms.join(", ") + "))");
    }
    const int positive = atom;
    for (const search::Term& t : query.excluded)
        hits.append(termHits(atom++, t, out.params));
    if (atom > positive)
        groups.append("NOT bool_or(h.a >= " + QByteArray::number(positive) + ')');
    const QByteArray lastSlot = QByteArray::number(atom * search::kColumnCount - 1);
    // Every match is scored (the count and the document frequencies need
    // them all), but in one pass: the few per-term figures are looked up in
    // a small hash, the sum is taken slot by slot rather than sorted per
    // entry, and only the page is sorted.
    out.sql = "WITH h0 AS MATERIALIZED (" + hits.join(" UNION ALL ") + "), " + totalsCte() +
              ", "
              // Per term and column: the weight times the inverse document
              // frequency, and the average.
              "df AS MATERIALIZED (SELECT d.a, d.c, " +
              weightTimesIdf("d.c", "d.df") + " AS wi, (" + averages() +
              ")[d.c + 1] AS avg FROM (SELECT a, c, count(*)" + f +
              " AS df FROM h0 GROUP BY a, c) AS d CROSS JOIN st), "
              // The same as arrays by atom and column, read once per statement.
              "k AS MATERIALIZED (SELECT ARRAY(SELECT coalesce(df.wi, 0" +
              f + ") FROM generate_series(0, " + lastSlot +
              ") AS g LEFT JOIN df ON df.a * 4 + df.c = g ORDER BY g) AS wi, ARRAY(SELECT "
              "coalesce(df.avg, 1" +
              f + ") FROM generate_series(0, " + lastSlot +
              ") AS g LEFT JOIN df ON df.a * 4 + df.c = g ORDER BY g) AS avg), "
              "h AS (SELECT h0.r, h0.a, h0.c, " +
              share("(SELECT wi FROM k)[h0.a * 4 + h0.c + 1]", "h0.tf", "h0.len",
                    "(SELECT avg FROM k)[h0.a * 4 + h0.c + 1]") +
              " AS x FROM h0), "
              "s AS MATERIALIZED (SELECT h.r, " +
              (addends.isEmpty() ? QByteArray("0" + f) : addends.join(" + ")) +
              " AS score FROM h GROUP BY h.r HAVING " + groups.join(" AND ") + ") " +
              pageOf("s", "(SELECT count(*) FROM s), (SELECT parts FROM st)");
    return out;
}

bool PostgresSearch::oneWord(const search::SearchQuery& query) {
    return query.groups.size() == 1 && query.groups[0].size() == 1 && query.excluded.isEmpty() &&
           query.groups[0][0].typed.size() == 1 && !query.groups[0][0].prefix;
}

PostgresSearch::Compiled PostgresSearch::compileBest(const search::SearchQuery& query, qint64 depth,
                                                     bool count, const SearchCursor& after,
                                                     int limit) {
    const search::Term& t = query.groups[0][0];
    QStringList columns;
    for (int c = 0; c < search::kColumnCount; ++c)
        if (t.columns & (1 << c))
            columns.append(QString::number(c));
    Compiled out;
    out.sql = "SELECT z.o_bound, z.o_most, z.o_matches, z.o_parts, z.o_word_parts, z.o_r, "
              "z.o_score, "
              "t.dateofrecord, c.description, o.name, t.title, t.description, t.category, t.os, "
              "t.catname, t.osname FROM tivet_search_best(?::text, ?::int[], ?::bigint, "
              "?::boolean, ?::boolean, ?::float8, ?::bigint, ?::int) AS z LEFT JOIN " +
              sql::tableName(TableId::Tivet) + " AS t ON t.recordnumber = z.o_r LEFT JOIN " +
              sql::tableName(TableId::Category) + " AS c ON c.category = t.category LEFT JOIN " +
              sql::tableName(TableId::OpSys) +
              " AS o ON o.os = t.os ORDER BY z.o_score DESC NULLS LAST, z.o_r";
    out.params << t.typed[0] << '{' + columns.join(',') + '}' << depth << int(count)
               << int(after.valid) << after.score << qint64(after.position) << limit;
    return out;
}

namespace {

// The page of one word (in the columns given) from the `depth` best rows
// of each column, the bound no entry outside them reaches, the largest
// column's rows, the count when asked and the totals' rows. Made once per
// session and kept: every word's plan is the same few index lookups.
QByteArray bestFunction() {
    const QByteArray f = kF;
    const QByteArray x = share("p.wi", "w.tf", "w.len", "p.avg");
    // The share of each column in the score and in the bound, in the files'
    // order; a column not searched has no rows and adds 0, which leaves
    // the sum as it is.
    QList<QByteArray> addends, bound;
    for (int c = 0; c < search::kColumnCount; ++c) {
        const QByteArray n = QByteArray::number(c);
        addends.append("coalesce(min(x.x) FILTER (WHERE x.c = " + n + "), 0" + f + ")");
        bound.append("coalesce((SELECT e.x FROM e JOIN p ON p.c = e.c WHERE e.c = " + n +
                     " AND e.i = p.lim AND p.df > p.lim), 0" + f + ")");
    }
    // A word's rows, best first per column, are those of each of its counts
    // in the column, shortest column first (a count is a short run of the
    // key; a word has few counts). The `depth` best of each column are the
    // candidates, all of a column not much longer: an entry among none of
    // them scores at most the sum of the columns' last (the bound), as a
    // share grows with the count and shrinks with the length; a column read
    // whole adds nothing to it. The caller goes deeper until the page lies
    // above the bound; `most` is the longest column not read whole.
    return "CREATE FUNCTION tivet_search_best(p_word text, p_cols int[], p_depth bigint, p_count "
           "boolean, p_after boolean, p_score float8, p_r bigint, p_limit int) RETURNS TABLE "
           "(o_bound float8, o_most float8, o_matches bigint, o_parts bigint, o_word_parts "
           "bigint, o_r bigint, o_score float8) LANGUAGE plpgsql STABLE ROWS 20 SET search_path "
           "FROM CURRENT SET "
           "plan_cache_mode = force_generic_plan AS " +
           body("DECLARE v_word text := tivet_search_word(p_word); BEGIN RETURN QUERY "
                "WITH RECURSIVE " +
                totalsCte() +
                ", n AS MATERIALIZED (SELECT coalesce(sum(x.docs), 0)::bigint AS docs, "
                "coalesce(sum(x.d0), 0)::bigint AS d0, coalesce(sum(x.d1), 0)::bigint AS d1, "
                "coalesce(sum(x.d2), 0)::bigint AS d2, coalesce(sum(x.d3), 0)::bigint AS d3, "
                "count(*) AS parts FROM tivet_search_docs "
                "AS x WHERE x.word = v_word), d AS MATERIALIZED (SELECT v.c, v.df" +
                f +
                " AS df FROM n CROSS JOIN LATERAL (VALUES (0, n.d0), (1, n.d1), (2, n.d2), (3, "
                "n.d3)) AS v(c, df) WHERE v.c = ANY(p_cols) AND v.df > 0), p AS MATERIALIZED "
                "(SELECT d.c, d.df, CASE WHEN d.df <= 16 * p_depth THEN d.df::bigint ELSE p_depth "
                "END AS lim, " +
                weightTimesIdf("d.c", "d.df") + " AS wi, (" + averages() +
                ")[d.c + 1] AS avg FROM d CROSS JOIN st), "
                "g (c, tf) AS (SELECT p.c, (SELECT min(w.tf) FROM tivet_search_words AS w WHERE "
                "w.word = v_word AND w.c = p.c) FROM p UNION ALL SELECT g.c, (SELECT min(w.tf) "
                "FROM tivet_search_words AS w WHERE w.word = v_word AND w.c = g.c AND w.tf > "
                "g.tf) FROM g WHERE g.tf IS NOT NULL), "
                "e AS MATERIALIZED (SELECT b.c, b.r, b.x, row_number() OVER (PARTITION BY b.c "
                "ORDER BY b.x DESC, b.r) AS i, p.lim FROM g JOIN p ON p.c = g.c CROSS JOIN LATERAL "
                "(SELECT w.c, w.recordnumber AS r, " +
                x +
                " AS x FROM tivet_search_words AS w WHERE w.word = v_word AND w.c = g.c AND "
                "w.tf = g.tf ORDER BY w.len, w.recordnumber LIMIT p.lim) AS b), "
                "b AS MATERIALIZED (SELECT " +
                bound.join(" + ") +
                " AS bound, coalesce((SELECT max(p.df) FROM p WHERE p.df > p.lim), 0" + f +
                ") AS most), "
                "s AS MATERIALIZED (SELECT x.r, " +
                addends.join(" + ") + " AS score FROM (SELECT w.c, w.recordnumber AS r, " + x +
                " AS x FROM (SELECT DISTINCT e.r FROM e WHERE e.i <= e.lim) AS m JOIN "
                "tivet_search_words AS w ON w.word = v_word AND w.recordnumber = m.r AND w.c = "
                "ANY(p_cols) JOIN p ON p.c = w.c) AS x GROUP BY x.r), "
                "z AS (SELECT s.r, s.score FROM s WHERE NOT p_after OR s.score < p_score OR "
                "(s.score = p_score AND s.r > p_r) ORDER BY s.score DESC, s.r LIMIT p_limit) "
                // The count: in all columns or one, the word's own; in some,
                // counted.
                "SELECT b.bound, b.most, CASE WHEN NOT p_count THEN NULL WHEN cardinality(p_cols) "
                "= 4 THEN (SELECT n.docs FROM n) WHEN cardinality(p_cols) = 1 THEN "
                "coalesce((SELECT d.df::bigint FROM d), 0) ELSE (SELECT count(*) FROM (SELECT "
                "DISTINCT w.recordnumber FROM tivet_search_words AS w WHERE w.word = v_word AND "
                "w.c = ANY(p_cols)) AS m) END, (SELECT st.parts FROM st), (SELECT n.parts FROM "
                "n), z.r, z.score FROM b LEFT JOIN z ON true; END");
}

} // namespace

QList<QByteArray> PostgresSearch::schema(const QByteArray& collation) {
    const QByteArray tivet = sql::tableName(TableId::Tivet);
    const QByteArray category = sql::tableName(TableId::Category);
    const QByteArray opSys = sql::tableName(TableId::OpSys);
    const QByteArray fixed = " SET search_path FROM CURRENT AS ";
    return {
        // One row per indexed entry: its column lengths.
        "CREATE TABLE tivet_search (recordnumber BIGINT PRIMARY KEY, lengths INT[] NOT NULL)",
        // One row per word, entry and column: how often and where it occurs,
        // with the column's length, so a word's hits are one index range.
        "CREATE TABLE tivet_search_words (word TEXT COLLATE \"C\" NOT NULL, recordnumber BIGINT "
        "NOT NULL, c SMALLINT NOT NULL, tf INT NOT NULL, len INT NOT NULL, pos INT[] NOT NULL, "
        "PRIMARY KEY (word, recordnumber, c) INCLUDE (tf, len))",
        "CREATE INDEX tivet_search_words_entry ON tivet_search_words (recordnumber)",
        // A word's rows per column by count, then by length: its best in
        // each column are a few short runs of this key.
        "CREATE INDEX tivet_search_words_best ON tivet_search_words (word, c, tf, len, "
        "recordnumber)",
        // The number of entries and of words per column, as rows to add up:
        // every write adds its own, so writers never wait for one another.
        "CREATE TABLE tivet_search_total (docs BIGINT NOT NULL, n1 BIGINT NOT NULL, n2 BIGINT "
        "NOT NULL, n3 BIGINT NOT NULL, n4 BIGINT NOT NULL)",
        // Per word, the entries it is in, in all and per column, as rows to
        // add up in the same way: the ranking's document frequencies and a
        // word's count are then one short run of the key.
        "CREATE TABLE tivet_search_docs (word TEXT COLLATE \"C\" NOT NULL, docs BIGINT NOT NULL, "
        "d0 BIGINT NOT NULL, d1 BIGINT NOT NULL, d2 BIGINT NOT NULL, d3 BIGINT NOT NULL)",
        "CREATE INDEX tivet_search_docs_word ON tivet_search_docs (word)",
        "CREATE FUNCTION tivet_search_word(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL "
        "SAFE AS " +
            body("SELECT left(" + foldExpression("$1", collation) + ", " +
                 QByteArray::number(kLongestWord) + ") COLLATE \"C\""),
        "CREATE FUNCTION tivet_search_tokens(text) RETURNS TABLE (word text, pos int) LANGUAGE "
        "sql IMMUTABLE PARALLEL SAFE AS " +
            body("SELECT left(m[1], " + QByteArray::number(kLongestWord) +
                 "), (o - 1)::int FROM regexp_matches((" + foldExpression("$1", collation) +
                 ") COLLATE " + collation + ", " + wordClass() +
                 ", 'g') WITH ORDINALITY AS t(m, o)"),
        bestFunction(),
        // The words of every entry, as the index should hold them.
        "CREATE VIEW tivet_search_source AS SELECT t.recordnumber AS r, f.c, k.word, k.pos FROM " +
            tivet + " AS t LEFT JOIN " + category + " AS c ON c.category = t.category LEFT JOIN " +
            opSys +
            " AS o ON o.os = t.os CROSS JOIN LATERAL (VALUES (0, t.title), (1, t.description), "
            "(2, coalesce(c.description, '')), (3, coalesce(o.name, ''))) AS f(c, text) CROSS "
            "JOIN LATERAL tivet_search_tokens(f.text) AS k",
        // Indexes the given entries afresh (those gone are only removed).
        "CREATE FUNCTION tivet_search_put(bigint[]) RETURNS void LANGUAGE plpgsql" + fixed +
            body("DECLARE gone bigint[]; ow text[]; orr bigint[]; oc smallint[]; BEGIN "
                 "PERFORM 1 FROM " +
                 tivet +
                 " WHERE recordnumber = ANY($1) ORDER BY recordnumber FOR SHARE; "
                 "WITH d AS (DELETE FROM tivet_search WHERE recordnumber = ANY($1) RETURNING "
                 "lengths) SELECT ARRAY[count(*), coalesce(sum(lengths[1]), 0), "
                 "coalesce(sum(lengths[2]), 0), coalesce(sum(lengths[3]), 0), "
                 "coalesce(sum(lengths[4]), 0)] INTO gone FROM d; "
                 "WITH o AS (DELETE FROM tivet_search_words WHERE recordnumber = ANY($1) "
                 "RETURNING word, recordnumber, c) SELECT array_agg(o.word), "
                 "array_agg(o.recordnumber), array_agg(o.c) INTO ow, orr, oc FROM o; "
                 "WITH e AS (SELECT recordnumber AS r FROM " +
                 tivet +
                 " WHERE recordnumber = ANY($1)), "
                 "k AS MATERIALIZED (SELECT s.r, s.c, s.word, s.pos FROM tivet_search_source AS s "
                 "WHERE s.r = ANY($1)), "
                 "n AS (SELECT r, c, count(*)::int AS len FROM k GROUP BY r, c), "
                 "w AS (INSERT INTO tivet_search_words SELECT k.word, k.r, k.c, count(*), n.len, "
                 "array_agg(k.pos ORDER BY k.pos) FROM k JOIN n USING (r, c) GROUP BY k.word, "
                 "k.r, k.c, n.len), "
                 "l AS (INSERT INTO tivet_search SELECT e.r, ARRAY(SELECT coalesce((SELECT n.len "
                 "FROM n WHERE n.r = e.r AND n.c = g), 0) FROM generate_series(0, 3) AS g ORDER "
                 "BY g) FROM e RETURNING lengths), "
                 "t AS (INSERT INTO tivet_search_total SELECT count(*) - gone[1], "
                 "coalesce(sum(lengths[1]), 0) - gone[2], coalesce(sum(lengths[2]), 0) - gone[3], "
                 "coalesce(sum(lengths[3]), 0) - gone[4], coalesce(sum(lengths[4]), 0) - gone[5] "
                 "FROM l), "
                 // Per word and entry: whether it is there now and was before,
                 // in all and per column; only the differences are written.
                 "x AS (SELECT v.word, v.r, bool_or(v.s > 0)::int - bool_or(v.s < 0)::int AS a, "
                 "bool_or(v.s > 0 AND v.c = 0)::int - bool_or(v.s < 0 AND v.c = 0)::int AS a0, "
                 "bool_or(v.s > 0 AND v.c = 1)::int - bool_or(v.s < 0 AND v.c = 1)::int AS a1, "
                 "bool_or(v.s > 0 AND v.c = 2)::int - bool_or(v.s < 0 AND v.c = 2)::int AS a2, "
                 "bool_or(v.s > 0 AND v.c = 3)::int - bool_or(v.s < 0 AND v.c = 3)::int AS a3 "
                 "FROM (SELECT DISTINCT k.word COLLATE \"C\" AS word, k.r, k.c, 1 AS s FROM k "
                 "UNION ALL SELECT u.word COLLATE \"C\", u.r, u.c, -1 FROM unnest(ow, orr, oc) AS "
                 "u(word, r, c)) AS v GROUP BY v.word, v.r) "
                 "INSERT INTO tivet_search_docs SELECT x.word, sum(x.a), sum(x.a0), sum(x.a1), "
                 "sum(x.a2), sum(x.a3) FROM x GROUP BY x.word HAVING sum(abs(x.a) + abs(x.a0) + "
                 "abs(x.a1) + abs(x.a2) + abs(x.a3)) > 0; END"),
        "CREATE FUNCTION tivet_search_keep() RETURNS trigger LANGUAGE plpgsql" + fixed +
            body(
                "BEGIN IF TG_OP = 'INSERT' THEN PERFORM tivet_search_put(ARRAY[NEW.recordnumber]); "
                "ELSIF TG_OP = 'DELETE' THEN PERFORM tivet_search_put(ARRAY[OLD.recordnumber]); "
                "ELSE PERFORM tivet_search_put(ARRAY[OLD.recordnumber, NEW.recordnumber]); "
                "END IF; RETURN NULL; END"),
        "CREATE TRIGGER tivet_search_keep AFTER INSERT OR DELETE OR UPDATE OF recordnumber, title, "
        "description, category, os ON " +
            tivet + " FOR EACH ROW EXECUTE FUNCTION tivet_search_keep()",
        // A category or OS named, renamed or removed reaches its indexed entries.
        "CREATE FUNCTION tivet_search_names() RETURNS trigger LANGUAGE plpgsql" + fixed +
            body("DECLARE n bigint[]; BEGIN "
                 "IF TG_TABLE_NAME = 'Category' THEN "
                 "  n := ARRAY[CASE WHEN TG_OP <> 'INSERT' THEN OLD.category END, "
                 "             CASE WHEN TG_OP <> 'DELETE' THEN NEW.category END]; "
                 "  PERFORM tivet_search_put(ARRAY(SELECT t.recordnumber FROM " +
                 tivet +
                 " AS t WHERE t.category = ANY(n) AND EXISTS (SELECT 1 FROM tivet_search AS x "
                 "WHERE x.recordnumber = t.recordnumber))); "
                 "ELSE "
                 "  n := ARRAY[CASE WHEN TG_OP <> 'INSERT' THEN OLD.os END, "
                 "             CASE WHEN TG_OP <> 'DELETE' THEN NEW.os END]; "
                 "  PERFORM tivet_search_put(ARRAY(SELECT t.recordnumber FROM " +
                 tivet +
                 " AS t WHERE t.os = ANY(n) AND EXISTS (SELECT 1 FROM tivet_search AS x "
                 "WHERE x.recordnumber = t.recordnumber))); "
                 "END IF; RETURN NULL; END"),
        "CREATE TRIGGER tivet_search_names AFTER INSERT OR DELETE OR UPDATE ON " + category +
            " FOR EACH ROW EXECUTE FUNCTION tivet_search_names()",
        "CREATE TRIGGER tivet_search_names AFTER INSERT OR DELETE OR UPDATE ON " + opSys +
            " FOR EACH ROW EXECUTE FUNCTION tivet_search_names()",
        QByteArray("INSERT INTO notivar_meta VALUES ('search', '") + kSearchVersion +
            "'), ('search_upto', '0') ON CONFLICT (name) DO UPDATE SET value = excluded.value",
    };
}

EngineStatus PostgresSearch::readMark(qint64& mark, bool& present) {
    PostgresEngine::Result r;
    EngineStatus st = m_engine.run("SELECT name, value FROM notivar_meta WHERE name IN "
                                   "('search', 'search_upto')",
                                   {}, r);
    present = false;
    mark = 0;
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
    out.indexedUpTo = present ? mark : 0;
    return st;
}

EngineStatus PostgresSearch::drop() {
    EngineStatus st = m_engine.begin(true);
    for (const char* sql :
         {"DROP TABLE IF EXISTS tivet_search, tivet_search_words, tivet_search_total, "
          "tivet_search_docs CASCADE",
          "DROP FUNCTION IF EXISTS tivet_search_keep() CASCADE",
          "DROP FUNCTION IF EXISTS tivet_search_names() CASCADE",
          "DROP FUNCTION IF EXISTS tivet_search_put(bigint[])",
          "DROP FUNCTION IF EXISTS tivet_search_best(text, int[], bigint, boolean, boolean, "
          "float8, bigint, int)",
          "DROP FUNCTION IF EXISTS tivet_search_tokens(text) CASCADE",
          "DROP FUNCTION IF EXISTS tivet_search_word(text)",
          // What an earlier version made.
          "DROP FUNCTION IF EXISTS tivet_search_doc(text, text, bigint, bigint)",
          "DELETE FROM notivar_meta WHERE name IN ('search', 'search_upto')"})
        if (st.ok())
            st = m_engine.exec(sql);
    if (st.ok())
        st = m_engine.commit();
    if (!st.ok()) {
        // The first failure is the one to report.
        std::ignore = m_engine.rollback();
    }
    return st;
}

EngineStatus PostgresSearch::create() {
    EngineStatus st = drop();
    if (!st.ok())
        return st;
    // Unicode's letters and digits from ICU where the server was built with
    // it; else the database's own locale.
    PostgresEngine::Result icu;
    st = m_engine.run("SELECT count(*) FROM pg_catalog.pg_collation WHERE collname = 'und-x-icu'",
                      {}, icu);
    if (!st.ok())
        return st;
    const QByteArray collation = QByteArray(PQgetvalue(icu.get(), 0, 0)) == "0"
                                     ? QByteArray("pg_catalog.\"default\"")
                                     : QByteArray("pg_catalog.\"und-x-icu\"");
    st = m_engine.begin(true);
    for (const QByteArray& statement : schema(collation))
        if (st.ok())
            st = m_engine.exec(statement);
    if (st.ok())
        st = m_engine.commit();
    if (!st.ok()) {
        // The first failure is the one to report.
        std::ignore = m_engine.rollback();
    }
    return st;
}

EngineStatus PostgresSearch::buildStep(int rows, SearchIndexState& out) {
    EngineStatus st = m_engine.begin(true);
    qint64 mark = 0;
    bool present = false;
    bool finished = false;
    if (st.ok())
        st = readMark(mark, present);
    if (st.ok() && present && mark != kComplete) {
        // The triggers keep every entry written since the index was made;
        // the older ones come in here, in number order.
        PostgresEngine::Result r;
        st = m_engine.run("SELECT max(recordnumber), count(*) FROM (SELECT recordnumber FROM " +
                              sql::tableName(TableId::Tivet) +
                              " WHERE recordnumber > ? ORDER BY recordnumber LIMIT ?) AS b",
                          {mark, qMax(1, rows)}, r);
        const qint64 count = st.ok() ? QByteArray(PQgetvalue(r.get(), 0, 1)).toLongLong() : 0;
        const qint64 upTo = st.ok() ? QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong() : 0;
        if (st.ok() && count > 0) {
            PostgresEngine::Result p;
            st = m_engine.run("SELECT tivet_search_put(ARRAY(SELECT recordnumber FROM " +
                                  sql::tableName(TableId::Tivet) +
                                  " WHERE recordnumber > ? AND recordnumber <= ?))",
                              {mark, upTo}, p);
        }
        finished = count == 0;
        if (st.ok()) {
            const QByteArray value = count == 0 ? QByteArray("complete") : QByteArray::number(upTo);
            PostgresEngine::Result u;
            st = m_engine.run("UPDATE notivar_meta SET value = ? WHERE name = 'search_upto'",
                              {QString::fromLatin1(value)}, u);
        }
    }
    if (st.ok())
        st = m_engine.commit();
    if (!st.ok()) {
        // The first failure is the one to report.
        std::ignore = m_engine.rollback();
        return st;
    }
    gatherTotals();
    if (finished)
        gatherCounts({});
    if (finished && !m_engine.inTransaction()) {
        // Freshly written rows are not yet marked visible to all, so every
        // hit the first searches read would also visit its table row until
        // the server's own vacuum comes by; and the planner would guess the
        // words' frequencies. Both done once, now. A failure only leaves
        // that to the server. (VACUUM runs only as a simple query.)
        for (const char* table :
             {"tivet_search_words", "tivet_search", "tivet_search_total", "tivet_search_docs"})
            PostgresEngine::Result(
                PQexec(m_engine.m_conn, (QByteArray("VACUUM (ANALYZE) ") + table).constData()));
    }
    return state(out);
}

void PostgresSearch::gatherCounts(const QString& word) {
    // As gatherTotals, for one word, or for all when none is given (a build
    // leaves rows of every step).
    PostgresEngine::Result r;
    const EngineStatus st = m_engine.run(
        QByteArray("WITH d AS (DELETE FROM tivet_search_docs") +
            (word.isNull() ? "" : " WHERE word = tivet_search_word(?::text)") +
            " RETURNING *) INSERT INTO tivet_search_docs SELECT word, sum(docs), sum(d0), "
            "sum(d1), sum(d2), sum(d3) FROM d GROUP BY word HAVING sum(docs) <> 0 OR sum(d0) <> 0 "
            "OR sum(d1) <> 0 OR sum(d2) <> 0 OR sum(d3) <> 0",
        word.isNull() ? QVariantList{} : QVariantList{word}, r);
    (void)st; // only tidies: the next search or build tries again
}

void PostgresSearch::gatherTotals() {
    // Many small rows of totals become one; a reader (a standby) leaves
    // them as they are, and so does a failure: the sum stays the same.
    PostgresEngine::Result r;
    const EngineStatus st = m_engine.run(
        "WITH d AS (DELETE FROM tivet_search_total RETURNING *) INSERT INTO tivet_search_total "
        "SELECT coalesce(sum(docs), 0), coalesce(sum(n1), 0), coalesce(sum(n2), 0), "
        "coalesce(sum(n3), 0), coalesce(sum(n4), 0) FROM d",
        {}, r);
    (void)st; // only tidies: the next search or build tries again
}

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
    const struct {
        QByteArray sql;
        const char* finding;
    } checks[] = {
        {"SELECT count(*) FROM " + tivet +
             " AS t WHERE t.recordnumber <= ?::bigint AND NOT EXISTS (SELECT 1 FROM tivet_search "
             "AS x "
             "WHERE x.recordnumber = t.recordnumber)",
         "%1 entries are missing from the search index."},
        {"SELECT count(*) FROM tivet_search AS x WHERE ?::bigint >= 0 AND NOT EXISTS (SELECT 1 "
         "FROM " +
             tivet + " AS t WHERE t.recordnumber = x.recordnumber)",
         "%1 rows of the search index have no entry."},
        // Every word of every indexed entry, where it occurs and how often,
        // and the lengths the ranking reads.
        {"WITH k AS (SELECT s.r, s.c::smallint AS c, s.word COLLATE \"C\" AS word, "
         "array_agg(s.pos ORDER BY s.pos) AS pos FROM tivet_search_source AS s WHERE ?::bigint "
         ">= 0 AND EXISTS (SELECT 1 FROM tivet_search AS x WHERE x.recordnumber = s.r) GROUP BY "
         "s.r, s.c, s.word), w AS (SELECT recordnumber AS r, c, word, pos FROM "
         "tivet_search_words), n AS (SELECT r, c, count(*)::int AS len FROM tivet_search_source "
         "GROUP BY r, c) SELECT count(DISTINCT r) FROM ((SELECT r FROM ((SELECT * FROM k EXCEPT "
         "ALL SELECT * FROM w) UNION ALL (SELECT * FROM w EXCEPT ALL SELECT * FROM k)) AS d) "
         "UNION ALL (SELECT x.recordnumber FROM tivet_search AS x WHERE x.lengths <> ARRAY(SELECT "
         "coalesce((SELECT n.len FROM n WHERE n.r = x.recordnumber AND n.c = g), 0) FROM "
         "generate_series(0, 3) AS g ORDER BY g)) UNION ALL (SELECT w.recordnumber FROM "
         "tivet_search_words AS w JOIN tivet_search AS x USING (recordnumber) WHERE w.len <> "
         "x.lengths[w.c + 1] OR w.tf <> cardinality(w.pos))) AS bad",
         "%1 rows of the search index differ from their entries."},
        {"SELECT count(*) FROM (SELECT count(*) AS docs, coalesce(sum(lengths[1]), 0) AS n1, "
         "coalesce(sum(lengths[2]), 0) AS n2, coalesce(sum(lengths[3]), 0) AS n3, "
         "coalesce(sum(lengths[4]), 0) AS n4 FROM tivet_search WHERE ?::bigint >= 0 EXCEPT "
         "SELECT coalesce(sum(docs), 0), coalesce(sum(n1), 0), coalesce(sum(n2), 0), "
         "coalesce(sum(n3), 0), coalesce(sum(n4), 0) FROM tivet_search_total) AS d",
         "The search index's totals are %1 out of step with its entries."},
        // Every word's entries, in all and per column.
        {"WITH a AS (SELECT word, count(DISTINCT recordnumber) AS docs, count(*) FILTER (WHERE c "
         "= 0) AS d0, count(*) FILTER (WHERE c = 1) AS d1, count(*) FILTER (WHERE c = 2) AS d2, "
         "count(*) FILTER (WHERE c = 3) AS d3 FROM tivet_search_words WHERE ?::bigint >= 0 GROUP "
         "BY word), b AS (SELECT word, sum(docs)::bigint AS docs, sum(d0)::bigint AS d0, "
         "sum(d1)::bigint AS d1, sum(d2)::bigint AS d2, sum(d3)::bigint AS d3 FROM "
         "tivet_search_docs GROUP BY word HAVING sum(docs) <> 0 OR sum(d0) <> 0 OR sum(d1) <> 0 "
         "OR sum(d2) <> 0 OR sum(d3) <> 0) SELECT count(DISTINCT word) FROM ((SELECT * FROM a "
         "EXCEPT ALL SELECT * FROM b) UNION ALL (SELECT * FROM b EXCEPT ALL SELECT * FROM a)) AS d",
         "The search index counts %1 words otherwise than its entries."},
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

EngineStatus PostgresSearch::search(const search::SearchQuery& query, const SearchCursor& after,
                                    int limit, QList<SearchHit>& hits, qint64* matches) {
    hits.clear();
    if (matches)
        *matches = 0;
    if (query.groups.isEmpty())
        return {};
    // One statement per search, mostly small answers: compiling it to
    // machine code or starting parallel workers costs more than it saves
    // (tens of milliseconds once the plan's estimate passes their
    // thresholds). And the words are read through their keys: at the
    // default cost of a page read out of order the server would rather read
    // every word of a million entries than a common word's key (12.6 s
    // against 2.4 for a phrase of two). Once per server session.
    if (const int session = PQbackendPID(m_engine.m_conn); session && session != m_tunedSession) {
        if (m_engine.exec("SET jit = off").ok() &&
            m_engine.exec("SET max_parallel_workers_per_gather = 0").ok() &&
            m_engine.exec("SET random_page_cost = 1.1").ok())
            m_tunedSession = session;
    }
    const int pageSize = qMax(1, limit);
    qint64 parts = 0;
    // A plan kept for every query would be made for words of the average
    // count, a few rows apiece in a small store, and join a phrase's words
    // row by row; planned for the query's own words it hashes them (at 1k
    // entries 26 ms against 3).
    auto read = [&](const Compiled& compiled, PostgresEngine::Result& r) {
        QVariantList params = compiled.params;
        params << int(after.valid) << after.score << after.score << qint64(after.position)
               << pageSize;
        return m_engine.runPlannedEachTime(compiled.sql, params, r);
    };
    // The hits from column `base` on; the count and the totals' rows where
    // given.
    auto collect = [&](const PostgresEngine::Result& r, int base, int count, int totals) {
        hits.clear();
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            if (PQgetisnull(r.get(), i, base)) // the empty page's row
                continue;
            SearchHit hit;
            const auto value = [&](int column) {
                return QString::fromUtf8(PQgetvalue(r.get(), i, base + column),
                                         PQgetlength(r.get(), i, base + column));
            };
            const auto number = [&](int column) {
                return QByteArray(PQgetvalue(r.get(), i, base + column)).toLongLong();
            };
            hit.position = number(0);
            hit.score = QByteArray(PQgetvalue(r.get(), i, base + 1)).toDouble();
            hit.dateOfRecord = qint32(number(2));
            hit.category = value(3);
            hit.os = value(4);
            hit.title = value(5);
            hit.description = value(6);
            hit.categoryNumber = qint32(number(7));
            hit.osNumber = qint32(number(8));
            hit.catName = value(9);
            hit.osName = value(10);
            hits.append(hit);
        }
        if (PQntuples(r.get()) > 0) {
            if (matches && count >= 0)
                *matches = QByteArray(PQgetvalue(r.get(), 0, count)).toLongLong();
            parts = QByteArray(PQgetvalue(r.get(), 0, totals)).toLongLong();
        }
    };
    bool done = false;
    qint64 wordParts = 0;
    if (oneWord(query)) {
        // The best rows of each column first, deeper until the page is
        // proven: every entry not yet looked at scores at most the bound, so
        // a full page whose last scores above it is the page; and once no
        // column is left unread, every row was looked at. Deep down, scoring
        // all rows in one pass costs less. The count is the first step's.
        constexpr qint64 kDeepest = 1 << 14;
        for (qint64 depth = 4 * pageSize; depth <= kDeepest;) {
            PostgresEngine::Result r;
            const bool first = depth == 4 * pageSize;
            const Compiled best = compileBest(query, depth, first, after, pageSize);
            EngineStatus st = m_engine.run(best.sql, best.params, r);
            if (!st.ok())
                return st;
            // Every row carries the bound and the largest column's rows.
            const double bound = QByteArray(PQgetvalue(r.get(), 0, 0)).toDouble();
            const double most = QByteArray(PQgetvalue(r.get(), 0, 1)).toDouble();
            collect(r, 5, first ? 2 : -1, 3);
            wordParts = QByteArray(PQgetvalue(r.get(), 0, 4)).toLongLong();
            if (most <= double(depth) || (hits.size() == pageSize && hits.last().score > bound)) {
                done = true;
                break;
            }
            depth = qMin(4 * depth, qint64(most));
        }
    }
    if (!done) {
        PostgresEngine::Result r;
        EngineStatus st = read(compile(query), r);
        if (!st.ok())
            return st;
        collect(r, 0, 11, 12);
    }
    // Every write adds a row of totals; a search that had many to add up
    // gathers them for the next.
    if (parts > kTotalParts && !m_engine.m_readOnly)
        gatherTotals();
    // And the same of a word's counts.
    if (wordParts > kWordParts && !m_engine.m_readOnly)
        gatherCounts(query.groups[0][0].typed[0]);
    return {};
}

} // namespace notivar::store
