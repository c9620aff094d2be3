// Ordered reading and the entry list's joined pages of SqlCipherEngine.
#include "SqlCipherEngine.h"

#include "store/core/FieldText.h"
#include "store/core/StoreErrors.h"
#include "store/engine/sql/SqlSchema.h"

#include <sqlcipher/sqlite3.h>

namespace notivar::store {

namespace {

// Runs the engine's ordered, single-row and range reads on prepared statements kept in the slot
// cache. Each read gets its statement from there, lets a StatementUse reset it on the way out,
// binds what parameters it has, steps it and turns an SQLite error into a status through fail().
// The keyed reads start from the tuple that seekTuple() picks, and browse() and browseRow() fill
// their rows through the same readBrowseRow(). queryPlan() stands apart, preparing and finalizing
// a statement of its own.
void bindTuple(sqlite3_stmt* st, const KeyTuple& t, int first) {
    for (int i = 0; i < t.count; ++i) {
        const QVariant& v = t.parts[i];
        if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy: the byte array is gone before the
            // statement is stepped.
            sqlite3_bind_blob(st, first + i, b.constData(), b.size(), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::QString) {
            const QByteArray s = v.toString().toUtf8();
            // The pointer must not be null: SQLite would bind NULL, and a comparison with NULL is
            // never true.
            sqlite3_bind_text(st, first + i, s.isEmpty() ? "" : s.constData(), s.size(),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, first + i, v.toLongLong());
        }
    }
}

QString text(sqlite3_stmt* st, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its length. A NULL column gives a null string.
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, i)) : QString();
}

void readBrowseRow(sqlite3_stmt* st, int keyCount, RowContent content, BrowseRow& row) {
    using namespace sql;
    row.recordNumber = static_cast<quint32>(sqlite3_column_int64(st, RecordNumber));
    row.position = row.recordNumber;
    row.ctgrDescription = text(st, CtgrDescription);
    row.dateOfRecord = sqlite3_column_int(st, DateOfRecord);
    row.opsName = text(st, OpsName);
    row.title = text(st, Title);
    // Tells an entry with no text from one whose text was not read; in the latter case
    // row.description keeps whatever it held.
    row.described = content == RowContent::Whole;
    if (row.described)
        row.description = text(st, Description);
    row.osName = text(st, OsName);
    row.catName = text(st, CatName);
    row.os = sqlite3_column_int(st, Os);
    row.category = sqlite3_column_int(st, Category);
    row.opsOs = sqlite3_column_int(st, OpsOs);
    row.ctgrCategory = sqlite3_column_int(st, CtgrCategory);
    row.key = {};
    row.key.count = keyCount;
    for (int i = 0; i < keyCount; ++i) {
        const int c = FirstKey + i;
        // The value keeps its storage class, so bindTuple() can bind it again as the same one.
        // SQLite sorts integers before text and text before blobs, so a changed class would move
        // the seek.
        const int type = sqlite3_column_type(st, c);
        if (type == SQLITE_BLOB)
            row.key.parts[i] = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                          sqlite3_column_bytes(st, c));
        else if (type == SQLITE_TEXT)
            row.key.parts[i] = text(st, c);
        else
            row.key.parts[i] = static_cast<qint64>(sqlite3_column_int64(st, c));
    }
}

// First and Last ignore `from` and take their tuple from boundTuple(), so the callers bind a tuple
// and a limit whatever the seek.
KeyTuple seekTuple(Key key, Seek seek, const KeyTuple& from) {
    if (seek == Seek::First || seek == Seek::Last) {
        KeyTuple t;
        boundTuple(key, seek == Seek::Last, t);
        return t;
    }
    return from;
}

} // namespace

// `visit` gets the same scratch buffer for every row and must copy what it keeps; returning false
// ends the read with success. It must not read again with the same key and seek, which would fetch
// this very statement while it is being stepped.
EngineStatus SqlCipherEngine::readOrdered(Key key, Seek seek, const KeyTuple& from, int limit,
                                          RecordBuffer& scratch, const RecordVisitor& visit) {
    int rc;
    sqlite3_stmt* st = statement(Slot::Ordered, int(key), int(seek), rc,
                                 [&] { return sql::selectOrdered(key, seek, m_stampless); });
    if (!st)
        return fail(rc);
    StatementUse use{st};
    const KeyTuple t = seekTuple(key, seek, from);
    bindTuple(st, t, 1);
    // The limit follows the key parts: with two parts bound at 1 and 2, it is parameter 3.
    sqlite3_bind_int(st, t.count + 1, limit);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        qint64 version = 0;
        readRecord(st, scratch, version);
        if (!visit(scratch, scratch.fieldValue(1).toLongLong(), version))
            return {};
    }
    return rc == SQLITE_DONE ? EngineStatus{} : fail(rc);
}

EngineStatus SqlCipherEngine::browse(Key order, Seek seek, const KeyTuple& from, int limit,
                                     RowContent content, QList<BrowseRow>& rows) {
    int rc;
    // Order and seek fill both numbers of the cache id, so the content is told apart by the slot.
    sqlite3_stmt* st =
        statement(content == RowContent::Whole ? Slot::Browse : Slot::BrowseListed, int(order),
                  int(seek), rc, [&] { return sql::browse(order, seek, content); });
    if (!st)
        return fail(rc);
    StatementUse use{st};
    const KeyTuple t = seekTuple(order, seek, from);
    bindTuple(st, t, 1);
    sqlite3_bind_int(st, t.count + 1, limit);
    const int keyCount = static_cast<int>(sql::keyColumns(order).size());
    rows.reserve(rows.size() + limit);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Rows are appended, and those read before a failure stay in the list.
        readBrowseRow(st, keyCount, content, rows.emplace_back());
    }
    return rc == SQLITE_DONE ? EngineStatus{} : fail(rc);
}

EngineStatus SqlCipherEngine::browseRow(Key order, Position position, RowContent content,
                                        BrowseRow& row) {
    int rc;
    sqlite3_stmt* st = statement(Slot::BrowseByPosition, int(order), int(content), rc,
                                 [&] { return sql::browseByPosition(order, content); });
    if (!st)
        return fail(rc);
    StatementUse use{st};
    sqlite3_bind_int64(st, 1, position);
    rc = sqlite3_step(st);
    // No row at the first step means no such record, which is not an SQLite error.
    if (rc == SQLITE_DONE)
        return {Fault::NoRow, storeError(StoreError::RecordNotFound), {}};
    if (rc != SQLITE_ROW)
        return fail(rc);
    readBrowseRow(st, static_cast<int>(sql::keyColumns(order).size()), content, row);
    return {};
}

EngineStatus SqlCipherEngine::readDescription(Position position, QString& description) {
    int rc;
    sqlite3_stmt* st =
        statement(Slot::Description, 0, 0, rc, [] { return sql::selectDescription(); });
    if (!st)
        return fail(rc);
    StatementUse use{st};
    sqlite3_bind_int64(st, 1, position);
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE)
        return {Fault::NoRow, storeError(StoreError::RecordNotFound), {}};
    if (rc != SQLITE_ROW)
        return fail(rc);
    description = text(st, 0);
    return {};
}

// Outside a transaction the two reads may see different states of the file, if another station
// commits in between.
EngineStatus SqlCipherEngine::numberRange(TableId table, qint64& lowest, qint64& highest) {
    // Two statements: SQLite answers a lone min() or max() from the b-tree's
    // edge, but not both in one.
    qint64* out[2] = {&lowest, &highest};
    const char* fn[2] = {"min", "max"};
    for (int i = 0; i < 2; ++i) {
        int rc;
        sqlite3_stmt* st = statement(i ? Slot::Highest : Slot::Lowest, int(table), 0, rc, [&] {
            return QByteArray("SELECT ") + fn[i] + '(' + sql::primaryColumn(table) + ") FROM " +
                   sql::tableName(table);
        });
        if (!st)
            return fail(rc);
        StatementUse use{st};
        rc = sqlite3_step(st);
        // An aggregate without GROUP BY yields one row even for an empty table. Its value is then
        // NULL, which reads as 0, so both ends come out as 0.
        if (rc != SQLITE_ROW)
            return fail(rc);
        *out[i] = sqlite3_column_int64(st, 0);
    }
    return {};
}

QStringList SqlCipherEngine::queryPlan(const QByteArray& sqlText) {
    QStringList plan;
    sqlite3_stmt* st = nullptr;
    const QByteArray q = "EXPLAIN QUERY PLAN " + sqlText;
    // A statement that cannot be prepared gives an empty plan; finalizing the null pointer does
    // nothing.
    if (sqlite3_prepare_v2(m_db, q.constData(), q.size(), &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            plan.append(text(st, 3));
    sqlite3_finalize(st);
    return plan;
}

} // namespace notivar::store
