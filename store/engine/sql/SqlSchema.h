#pragma once

#include "store/core/Engine.h"
#include "store/core/Tables.h"

#include <QByteArray>
#include <QList>

namespace notivar::store::sql {

// The SQL shape of the tables: one column per field (the memo included),
// a folded shadow column per STRING field, and a hidden row version. The
// auto-numbered key is the INTEGER PRIMARY KEY; every other key is a partial
// index over the folded columns with the binary collation.

QByteArray tableName(TableId table);    // quoted, for SQL text
QByteArray rawTableName(TableId table); // as sqlite_master names it
QByteArray column(const FieldDescriptor& field);
QByteArray foldColumn(const FieldDescriptor& field);
QByteArray primaryColumn(TableId table);
QByteArray indexName(Key key);

QByteArray createTable(TableId table);
QByteArray createIndex(Key key); // empty for the primary key
// NOT (every component blank or zero); empty for the primary key.
QByteArray optionalCondition(Key key, const char* alias = "");
// Key columns in key order with the position last.
QList<QByteArray> keyColumns(Key key, const char* alias = "");

// The journal's provenance columns (entry, kind, savedat, author) follow the
// row version in UpDate: they were added to existing tables in place, so they
// come last in every table, old or new. A stampless table (an older one that
// could not be given them) is read and written without them.
inline constexpr int kStampColumns = 4;
QList<QByteArray> stampColumns();
// Stamp column `i` (0..3) as CREATE TABLE and ADD COLUMN give it.
QByteArray stampColumnDef(int i, const char* integerType = "INTEGER");
// One ALTER TABLE adding stamp column `i` (0..3); `integerType` is the
// engine's integer column type.
QByteArray addStampColumn(int i, const char* integerType = "INTEGER");
// How the engine stamps a journal write: SQL for the save time (UTC
// milliseconds) and the author, "?" where it binds them itself.
struct StampSql {
    QByteArray savedAt = "?";
    QByteArray author = "?";
};
bool stamped(TableId table, bool stampless);
// The index that finds an entry's journal records, and its name.
QByteArray journalIndexName();
QByteArray createJournalIndex();
// The records of the journal, oldest first, of one entry (a parameter) and/or
// of one kind (a parameter, after the entry's).
QByteArray selectJournal(bool byEntry, bool byKind);

// SELECT list reading a whole record: fields, the row version, then (for a
// stamped UpDate) entry, kind, savedat and author.
QByteArray recordColumns(TableId table, const char* alias = "", bool stampless = false);
// Parameters: the fields, the folded columns, for a stamped UpDate the entry,
// the kind and those of StampSql that are "?", then the starting row version.
// A guarded write has one more parameter, last: the folding identity it made
// its folded values with; it writes nothing unless the file records that one.
QByteArray insertRecord(TableId table, bool guarded = false, bool stampless = false,
                        const StampSql& stamp = {});
// Parameters as insertRecord's without the version, then the position (and
// the watched version, and the guard).
QByteArray updateRecord(TableId table, bool watched, bool guarded = false, bool stampless = false,
                        const StampSql& stamp = {});
QByteArray selectByPosition(TableId table, bool stampless = false);
QByteArray selectByKey(Key key, bool stampless = false);
QByteArray selectOrdered(Key key, Seek seek, bool stampless = false);
// Without descriptions (Listed) the Description column is NULL.
QByteArray browse(Key order, Seek seek, RowContent content = RowContent::Whole);
QByteArray browseByPosition(Key order, RowContent content = RowContent::Whole);
QByteArray selectDescription();

// The columns of a browse row, in the order browse() selects them; the key
// columns of the order follow from FirstKey on.
enum BrowseColumn : int {
    RecordNumber,
    CtgrDescription,
    DateOfRecord,
    OpsName,
    Title,
    Description,
    OsName,
    CatName,
    Os,
    Category,
    OpsOs,
    CtgrCategory,
    FirstKey,
};

// The file's own bookkeeping: a name-value table holding, under "fold", the
// identity of the folding that filled every folded column. `schema` is ""
// or an attached database's name with its dot.
QByteArray createMeta(const char* schema = "");
QByteArray selectFold();
// Every entry of the bookkeeping table: name, value.
QByteArray selectMeta();
// One parameter, the identity. A kept row survives a station that only
// adds a missing table to the file.
QByteArray recordFold(const char* schema, bool keepRecorded);
// Refills a table's folded columns from their fields with nv_fold(); empty
// for a table without STRING fields.
QByteArray refoldColumns(TableId table, const char* schema = "");

} // namespace notivar::store::sql
