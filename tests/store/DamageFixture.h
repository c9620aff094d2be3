#pragma once

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace notivar::store::test {

// Overwrites the root page of the table or key `name` in the plain record
// file at `path` with 0x5a bytes: damage the cipher cannot tell from a page
// under another key, and the b-tree checks find. The file must be plain
// (no owner password), so its schema can be read to find the page; no
// connection of the caller may hold it in a transaction. False when the
// page could not be found or written.
inline bool spoilRootPage(const QString& path, const char* name = "tivt_keyTitle") {
    int root = 0;
    int pageSize = 0;
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        const auto value = [&](const char* sql, int& out) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW)
                out = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        };
        value("SELECT rootpage FROM sqlite_master WHERE name = ?", root);
        value("PRAGMA page_size", pageSize);
        sqlite3_close(db);
    }
    if (root <= 1 || pageSize <= 0)
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(qint64(root - 1) * pageSize) &&
           file.write(QByteArray(pageSize, '\x5a')) == pageSize;
}

} // namespace notivar::store::test
