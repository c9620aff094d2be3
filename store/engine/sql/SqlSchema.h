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

// SELECT list reading a whole record: fields, then the row version.
QByteArray recordColumns(TableId table, const char* alias = "");
// Parameters: the fields, the folded columns, then the starting row version.
// A guarded write has one more parameter, last: the folding identity it made
// its folded values with; it writes nothing unless the file records that one.
QByteArray insertRecord(TableId table, bool guarded = false);
QByteArray updateRecord(TableId table, bool watched, bool guarded = false);
QByteArray selectByPosition(TableId table);
QByteArray selectByKey(Key key);
QByteArray selectOrdered(Key key, Seek seek);
QByteArray browse(Key order, Seek seek);
QByteArray browseByPosition(Key order);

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

// Lowest and highest values a key component can take, for First and Last.
void boundTuple(Key key, bool highest, KeyTuple& tuple);

} // namespace notivar::store::sql
