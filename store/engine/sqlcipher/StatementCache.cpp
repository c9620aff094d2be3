/*
 * Keeps prepared statements by their SQL text and hands one back in the state its last user left
 * it, without a reset.
 */
#include "StatementCache.h"

#include <sqlcipher/sqlite3.h>

namespace notivar::store {

sqlite3_stmt* StatementCache::get(sqlite3* db, const QByteArray& sql, int& rc) {
    if (!db) {
        rc = SQLITE_MISUSE;
        return nullptr;
    }
    rc = SQLITE_OK;
    if (sqlite3_stmt* st = m_statements.value(sql))
        return st;
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    // A failure is not stored, so the same text is prepared afresh at the next call.
    if (rc != SQLITE_OK)
        return nullptr;
    m_statements.insert(sql, st);
    return st;
}

void StatementCache::clear() {
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
}

} // namespace notivar::store
