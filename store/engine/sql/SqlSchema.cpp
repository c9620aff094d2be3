/*
 * Builds the SQL text for the record tables, their indexes, the journal and the fold bookkeeping
 * out of the descriptors behind tableInfo() and keyDef(); it runs nothing itself. Names are pasted
 * into the text, while record values and limits are left as ? marks, so the order of the marks is
 * a contract with whoever binds them. Indexes and keyed reads take their columns and conditions
 * from the same helpers, which keeps a read in step with the index meant to serve it.
 */
#include "SqlSchema.h"

#include <iterator>
#include <limits>

namespace notivar::store::sql {

namespace {

// Field numbers count from 1 and the list from 0, so number 1 is fields[0]; 0 is not a valid
// number here.
const FieldDescriptor& fieldOf(TableId table, int number) {
    return tableInfo(table).fields[number - 1];
}

QByteArray join(const QList<QByteArray>& parts, const char* sep = ", ") {
    QByteArray out;
    for (const QByteArray& p : parts) {
        if (!out.isEmpty())
            out += sep;
        out += p;
    }
    return out;
}

// A STRING component is compared by its folded column, anything else by its own. `alias` brings
// its dot with it, as in "t.".
QByteArray componentColumn(const KeyDef& def, int i, const char* alias) {
    const FieldDescriptor& f = fieldOf(def.table, def.components[i]);
    return QByteArray(alias) + (f.type == FieldType::String ? foldColumn(f) : column(f));
}

// Ties a write to the folding identity bound as its last parameter. The test is part of the
// writing statement, so no separate read of the identity is needed before it.
constexpr char kFoldGuard[] =
    "EXISTS (SELECT 1 FROM notivar_meta WHERE name = 'fold' AND value = ?)";

bool ascending(Seek seek) {
    return seek == Seek::First || seek == Seek::After || seek == Seek::AtOrAfter;
}

// First and Last compare as AtOrAfter and AtOrBefore do, so they need a bound tuple too, and reach
// the true end only if that tuple lies at or beyond it.
const char* comparison(Seek seek) {
    switch (seek) {
    case Seek::After:
        return ">";
    case Seek::Before:
        return "<";
    case Seek::AtOrAfter:
    case Seek::First:
        return ">=";
    case Seek::AtOrBefore:
    case Seek::Last:
        return "<=";
    }
    return ">=";
}

// WHERE clause of an ordered read: the key's optional condition (the very
// text of the partial index's WHERE, so that index serves the read) and a
// row value from the bound tuple.
QByteArray orderedWhere(Key key, Seek seek, const char* alias) {
    const QList<QByteArray> cols = keyColumns(key, alias);
    QByteArray where = " WHERE ";
    const QByteArray cond = optionalCondition(key, alias);
    if (!cond.isEmpty())
        where += cond + " AND ";
    QList<QByteArray> marks;
    for (int i = 0; i < cols.size(); ++i)
        marks.append("?");
    // A row value compares left to right: (a, b) > (5, 9) takes (5, 10) and (6, 1) but not (5, 9).
    // Comparing each column on its own would lose (6, 1).
    if (cols.size() == 1)
        where += cols[0] + ' ' + comparison(seek) + " ?";
    else
        where += '(' + join(cols) + ") " + comparison(seek) + " (" + join(marks) + ')';
    // Every column runs in the same direction, so a descending read is the ascending index walked
    // backwards. The limit is the last mark, after the tuple.
    QList<QByteArray> order;
    for (const QByteArray& c : cols)
        order.append(c + (ascending(seek) ? "" : " DESC"));
    return where + " ORDER BY " + join(order) + " LIMIT ?";
}

} // namespace

QByteArray tableName(TableId table) {
    // Quoted: "UpDate" is a keyword to SQL.
    return '"' + QByteArray(tableInfo(table).label) + '"';
}

QByteArray rawTableName(TableId table) {
    return tableInfo(table).label;
}

// Keeps what follows the first colon, in lower case. Without a colon indexOf() gives -1, so mid(0)
// keeps the whole name.
QByteArray column(const FieldDescriptor& field) {
    const QByteArray name(field.name);
    return name.mid(name.indexOf(':') + 1).toLower();
}

QByteArray foldColumn(const FieldDescriptor& field) {
    return column(field) + "_f";
}

// Relies on the position being the first field of each table, as createTable() does with field
// number 1.
QByteArray primaryColumn(TableId table) {
    return column(tableInfo(table).fields[0]);
}

// A colon cannot stand in an unquoted SQL name, and this one is used unquoted.
QByteArray indexName(Key key) {
    return QByteArray(keyDef(key).name).replace(':', '_');
}

QByteArray createTable(TableId table) {
    QList<QByteArray> cols;
    for (const FieldDescriptor& f : tableInfo(table).fields) {
        // With exactly this type SQLite makes the column the rowid itself, so finding a record by
        // position needs no further index.
        if (f.number == 1)
            cols.append(column(f) + " INTEGER PRIMARY KEY");
        else if (f.type == FieldType::String || f.type == FieldType::Memo)
            cols.append(column(f) + " TEXT NOT NULL DEFAULT ''");
        else
            cols.append(column(f) + " INTEGER NOT NULL DEFAULT 0");
    }
    // A second pass puts the folded columns after all the fields, the order insertRecord() and
    // updateRecord() also follow for their parameters.
    for (const FieldDescriptor& f : tableInfo(table).fields)
        if (f.type == FieldType::String)
            cols.append(foldColumn(f) + " TEXT NOT NULL DEFAULT ''"); // holds sort-key blobs
    cols.append("rowversion INTEGER NOT NULL DEFAULT 1");
    if (table == TableId::UpDate)
        for (int i = 0; i < kStampColumns; ++i)
            cols.append(stampColumnDef(i, "INTEGER"));
    return "CREATE TABLE " + tableName(table) + " (" + join(cols) + ')';
}

// Defaults that say "not known": what older records read as.
QByteArray stampColumnDef(int i, const char* integerType) {
    // The default is what lets ADD COLUMN put a NOT NULL column into a table that already has
    // rows.
    const QByteArray name = stampColumns()[i];
    if (name == "author")
        return name + " TEXT NOT NULL DEFAULT ''";
    return name + ' ' + integerType + " NOT NULL DEFAULT 0";
}

// Order and length matter: insertRecord() and updateRecord() pair these names with their values by
// place, and loops run to kStampColumns.
QList<QByteArray> stampColumns() {
    return {"entry", "kind", "savedat", "author"};
}

QByteArray addStampColumn(int i, const char* integerType) {
    return "ALTER TABLE " + tableName(TableId::UpDate) + " ADD COLUMN " +
           stampColumnDef(i, integerType);
}

bool stamped(TableId table, bool stampless) {
    return table == TableId::UpDate && !stampless;
}

QByteArray journalIndexName() {
    return "updt_entry";
}

// With the entry first and the position second, one entry's records are a single range of the
// index, already oldest first.
QByteArray createJournalIndex() {
    return "CREATE INDEX " + journalIndexName() + " ON " + tableName(TableId::UpDate) +
           " (entry, recordnumber)";
}

QByteArray selectJournal(bool byEntry, bool byKind) {
    QList<QByteArray> terms;
    if (byEntry)
        terms.append("entry = ?");
    if (byKind)
        terms.append("kind = ?");
    QByteArray out =
        "SELECT " + recordColumns(TableId::UpDate) + " FROM " + tableName(TableId::UpDate);
    if (!terms.isEmpty())
        out += " WHERE " + join(terms, " AND ");
    // With the entry fixed by the WHERE, naming it here changes no order; it only spells out the
    // journal index's columns. When both filters are on, the entry is bound before the kind.
    return out + " ORDER BY " + (byEntry ? "entry, recordnumber" : "recordnumber");
}

QByteArray createIndex(Key key) {
    const KeyDef& def = keyDef(key);
    // The primary key needs no index of its own, so callers must expect an empty statement and not
    // run it.
    if (def.primary)
        return {};
    QList<QByteArray> cols;
    // The position is not listed, though keyColumns() sorts by it last: SQLite ends each index
    // entry with the rowid, which is that position.
    for (int i = 0; i < def.componentCount; ++i)
        cols.append(componentColumn(def, i, ""));
    QByteArray out = QByteArray("CREATE ") + (def.unique ? "UNIQUE " : "") + "INDEX " +
                     indexName(key) + " ON " + tableName(def.table) + " (" + join(cols) + ')';
    if (def.optional)
        out += " WHERE " + optionalCondition(key);
    return out;
}

QByteArray optionalCondition(Key key, const char* alias) {
    const KeyDef& def = keyDef(key);
    if (def.primary || !def.optional)
        return {};
    // One filled component is enough to keep a row. For a STRING and a number this gives (a_f <>
    // '' OR b <> 0), which drops only the row where both are blank. The parentheses matter because
    // callers add further terms with AND.
    QList<QByteArray> terms;
    for (int i = 0; i < def.componentCount; ++i) {
        const FieldDescriptor& f = fieldOf(def.table, def.components[i]);
        terms.append(componentColumn(def, i, alias) +
                     (f.type == FieldType::String ? " <> ''" : " <> 0"));
    }
    return '(' + join(terms, " OR ") + ')';
}

QList<QByteArray> keyColumns(Key key, const char* alias) {
    const KeyDef& def = keyDef(key);
    const QByteArray pk = QByteArray(alias) + primaryColumn(def.table);
    if (def.primary)
        return {pk};
    QList<QByteArray> cols;
    for (int i = 0; i < def.componentCount; ++i)
        cols.append(componentColumn(def, i, alias));
    // The position makes each tuple distinct, so paging neither repeats nor skips rows with equal
    // keys: after (x, 3) comes (x, 7).
    cols.append(pk);
    return cols;
}

QByteArray recordColumns(TableId table, const char* alias, bool stampless) {
    QList<QByteArray> cols;
    for (const FieldDescriptor& f : tableInfo(table).fields)
        cols.append(alias + column(f));
    // Readers that take values by index find the version right after the last field, and the
    // stamps, if there are some, after it.
    cols.append(QByteArray(alias) + "rowversion");
    if (stamped(table, stampless))
        for (const QByteArray& c : stampColumns())
            cols.append(alias + c);
    return join(cols);
}

QByteArray insertRecord(TableId table, bool guarded, bool stampless, const StampSql& stamp) {
    QList<QByteArray> cols;
    QList<QByteArray> marks;
    for (const FieldDescriptor& f : tableInfo(table).fields) {
        cols.append(column(f));
        marks.append("?");
    }
    for (const FieldDescriptor& f : tableInfo(table).fields)
        if (f.type == FieldType::String) {
            cols.append(foldColumn(f));
            marks.append("?");
        }
    if (stamped(table, stampless)) {
        cols += stampColumns();
        // Entry and kind are always bound. A savedAt or author given as SQL takes no parameter, so
        // the marks after it move up by one.
        marks += {"?", "?", stamp.savedAt, stamp.author};
    }
    cols.append("rowversion");
    marks.append("?");
    const QByteArray into = "INSERT INTO " + tableName(table) + " (" + join(cols) + ") ";
    // A SELECT without FROM yields one row, or none when the guard fails. The insert then writes
    // nothing and raises no error, so only the count of changed rows tells.
    if (guarded)
        return into + "SELECT " + join(marks) + " WHERE " + kFoldGuard;
    return into + "VALUES (" + join(marks) + ')';
}

QByteArray updateRecord(TableId table, bool watched, bool guarded, bool stampless,
                        const StampSql& stamp) {
    // Parameters in the order of insertRecord, then the position (and the
    // watched version).
    QList<QByteArray> sets;
    for (const FieldDescriptor& f : tableInfo(table).fields)
        sets.append(column(f) + " = ?");
    for (const FieldDescriptor& f : tableInfo(table).fields)
        if (f.type == FieldType::String)
            sets.append(foldColumn(f) + " = ?");
    if (stamped(table, stampless)) {
        const QList<QByteArray> values{"?", "?", stamp.savedAt, stamp.author};
        for (int i = 0; i < kStampColumns; ++i)
            sets.append(stampColumns()[i] + " = " + values[i]);
    }
    // Counted up in the statement itself, so it takes no parameter, unlike insertRecord()'s
    // starting version.
    sets.append("rowversion = rowversion + 1");
    QByteArray out = "UPDATE " + tableName(table) + " SET " + join(sets) + " WHERE " +
                     primaryColumn(table) + " = ?";
    // A record read at version 4 and saved by someone else is now at 5, so this matches no row and
    // the other save stays. As with the guard, the sign is a count of zero changed rows.
    if (watched)
        out += " AND rowversion = ?";
    if (guarded)
        out += QByteArray(" AND ") + kFoldGuard;
    return out;
}

QByteArray selectByPosition(TableId table, bool stampless) {
    return "SELECT " + recordColumns(table, "", stampless) + " FROM " + tableName(table) +
           " WHERE " + primaryColumn(table) + " = ?";
}

QByteArray selectByKey(Key key, bool stampless) {
    const KeyDef& def = keyDef(key);
    if (def.primary)
        return selectByPosition(def.table, stampless);
    QList<QByteArray> terms;
    // Repeated from the index's WHERE so that the partial index can serve the read. It also means
    // that an optional key with all components blank finds nothing.
    const QByteArray cond = optionalCondition(key);
    if (!cond.isEmpty())
        terms.append(cond);
    for (int i = 0; i < def.componentCount; ++i)
        terms.append(componentColumn(def, i, "") + " = ?");
    // The components are fixed by the terms, so among duplicates the lowest position is returned.
    // The position itself is not a parameter.
    return "SELECT " + recordColumns(def.table, "", stampless) + " FROM " + tableName(def.table) +
           " WHERE " + join(terms, " AND ") + " ORDER BY " + join(keyColumns(key)) + " LIMIT 1";
}

QByteArray selectOrdered(Key key, Seek seek, bool stampless) {
    const TableId table = keyDef(key).table;
    return "SELECT " + recordColumns(table, "", stampless) + " FROM " + tableName(table) +
           orderedWhere(key, seek, "");
}

namespace {

// The expression of each BrowseColumn, by index.
constexpr const char* kBrowseColumns[] = {
    "t.recordnumber", "c.description", "t.dateofrecord", "o.name",     "t.title", "t.description",
    "t.osname",       "t.catname",     "t.os",           "t.category", "o.os",    "c.category",
};
// Catches a column added on one side only, but not two swapped ones: the order here must be kept
// equal to BrowseColumn's by hand.
static_assert(std::size(kBrowseColumns) == FirstKey);

QByteArray browseSelect(Key order, RowContent content) {
    QList<QByteArray> cols;
    for (const char* c : kBrowseColumns)
        cols.append(c);
    // Left out where not shown: a description may run to overflow pages,
    // and its text is the largest part of a row to build.
    if (content == RowContent::Listed)
        cols[Description] = "NULL";
    // The order's key columns follow at FirstKey, so a row carries the tuple needed to seek onward
    // from it. They are taken from t, so `order` must be a key of Tivet.
    cols += keyColumns(order, "t.");
    // Left joins keep an entry whose category or system has no row of its own; its c. or o.
    // columns are then NULL.
    return "SELECT " + join(cols) + " FROM " + tableName(TableId::Tivet) + " AS t LEFT JOIN " +
           tableName(TableId::Category) + " AS c ON c.category = t.category LEFT JOIN " +
           tableName(TableId::OpSys) + " AS o ON o.os = t.os";
}

} // namespace

QByteArray browse(Key order, Seek seek, RowContent content) {
    return browseSelect(order, content) + orderedWhere(order, seek, "t.");
}

QByteArray browseByPosition(Key order, RowContent content) {
    return browseSelect(order, content) + " WHERE t.recordnumber = ?";
}

QByteArray selectDescription() {
    return "SELECT description FROM " + tableName(TableId::Tivet) + " WHERE recordnumber = ?";
}

QByteArray createMeta(const char* schema) {
    return QByteArray("CREATE TABLE IF NOT EXISTS ") + schema +
           "notivar_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)";
}

QByteArray selectFold() {
    return "SELECT value FROM notivar_meta WHERE name = 'fold'";
}

QByteArray selectMeta() {
    return "SELECT name, value FROM notivar_meta ORDER BY name";
}

// The name is the table's primary key, so IGNORE leaves a recorded identity as it is and REPLACE
// overwrites it.
QByteArray recordFold(const char* schema, bool keepRecorded) {
    return QByteArray("INSERT OR ") + (keepRecorded ? "IGNORE" : "REPLACE") + " INTO " + schema +
           "notivar_meta VALUES ('fold', ?)";
}

// Runs over every row, and the connection must have nv_fold() registered first. Row versions are
// left alone, so a watched update begun earlier still matches.
QByteArray refoldColumns(TableId table, const char* schema) {
    QList<QByteArray> folds;
    for (const FieldDescriptor& f : tableInfo(table).fields)
        if (f.type == FieldType::String)
            folds.append(foldColumn(f) + " = nv_fold(" + column(f) + ')');
    if (folds.isEmpty())
        return {};
    return QByteArray("UPDATE ") + schema + tableName(table) + " SET " + join(folds);
}

} // namespace notivar::store::sql
