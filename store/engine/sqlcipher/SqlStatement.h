#pragma once

#include <sqlcipher/sqlite3.h>

namespace notivar::store {

// A one-off statement that finalizes itself on every way out.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql) {
        m_rc = db ? sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) : SQLITE_MISUSE;
    }
    ~SqlStatement() { sqlite3_finalize(m_st); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    sqlite3_stmt* get() const { return m_st; }
    // SQLITE_OK once prepared; the failure of prepare otherwise.
    int prepareResult() const { return m_rc; }
    explicit operator bool() const { return m_st != nullptr; }

private:
    sqlite3_stmt* m_st = nullptr;
    int m_rc = SQLITE_OK;
};

} // namespace notivar::store
