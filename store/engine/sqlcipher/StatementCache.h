#pragma once

#include <QByteArray>
#include <QHash>

struct sqlite3;
struct sqlite3_stmt;

namespace notivar::store {

// The prepared statements of one connection, by their text, kept until
// cleared (before the connection closes or its schema changes under them).
class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { clear(); }

    // The statement for `sql` on `db`, prepared at its first use; null with
    // SQLite's code in `rc` when it cannot be prepared (or there is no db).
    sqlite3_stmt* get(sqlite3* db, const QByteArray& sql, int& rc);
    void clear();

private:
    QHash<QByteArray, sqlite3_stmt*> m_statements;
};

} // namespace notivar::store
