// Two record files in one transaction: the other file attached to this
// connection under its own key.
#include "SqlCipherEngine.h"

#include "platform/core/Globals.h"
#include "store/core/StoreErrors.h"
#include "store/engine/sqlcipher/FileMaintenance.h"
#include "store/engine/sqlcipher/KeyCache.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>

namespace notivar::store {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kBulkCacheKiB = 200000;

const char* schemaOf(FileId file) {
    return file == FileId::UpDate ? "nv_updt" : "nv_main";
}

} // namespace

EngineStatus SqlCipherEngine::attach(FileId other) {
    if (!m_db)
        return fail(SQLITE_MISUSE);
    // A store's two files always lie in one folder.
    const QString path = recordFilePath(other, QFileInfo(m_path).absolutePath());
    QByteArray def;
    const QByteArray& password = globals::ownerPassword();
    if (!password.isEmpty()) {
        QFile file(path);
        QByteArray salt;
        if (file.open(QIODevice::ReadOnly))
            salt = file.read(kSaltBytes);
        if (salt.size() != kSaltBytes)
            return {Fault::Missing, storeError(StoreError::FileNotFound), {}};
        QByteArray raw = KeyCache::instance().rawKey(password, salt);
        def = KeyCache::keyBlob(raw);
        raw.fill('\0');
    }
    // Statements prepared before name the tables as this file alone had them.
    finalizeAll();
    const QByteArray sqlText = QByteArray("ATTACH DATABASE ? AS ") + schemaOf(other) + " KEY ?";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sqlText.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray native = QFile::encodeName(path);
        sqlite3_bind_text(st, 1, native.constData(), native.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, def.isEmpty() ? "" : def.constData(), def.size(),
                          SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    def.fill('\0');
    if (rc != SQLITE_OK)
        return fail(rc);
    // An attached file starts at FULL, whatever this connection has.
    const QByteArray extra = QByteArray("PRAGMA ") + schemaOf(other) + ".synchronous=EXTRA";
    rc = sqlite3_exec(m_db, extra.constData(), nullptr, nullptr, nullptr);
    // A wrong key shows at the first read of the attached file.
    const QByteArray probe =
        QByteArray("SELECT count(*) FROM ") + schemaOf(other) + ".sqlite_master";
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, probe.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        EngineStatus status = fail(rc);
        // The attach's failure is the one to report.
        std::ignore = detach(other);
        return status;
    }
    if (m_bulkCache)
        applyCacheSize(schemaOf(other));
    // The other file's keys are written here with this file's collation:
    // only where both record the same one.
    const QByteArray fold =
        QByteArray("SELECT value FROM ") + schemaOf(other) + ".notivar_meta WHERE name = 'fold'";
    rc = sqlite3_prepare_v2(m_db, fold.constData(), -1, &st, nullptr);
    const bool differs =
        rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) !=
            m_collator.identity();
    sqlite3_finalize(st);
    if (differs) {
        // The collations' mismatch is the one to report.
        std::ignore = detach(other);
        return {Fault::Other, storeError(StoreError::CollationsDiffer), {}};
    }
    return {};
}

void SqlCipherEngine::sizeCacheForBulk(bool bulk) {
    m_bulkCache = bulk;
    if (!m_db)
        return;
    applyCacheSize("main");
    for (FileId f : {FileId::Notivar, FileId::UpDate})
        if (f != m_file && sqlite3_db_filename(m_db, schemaOf(f)))
            applyCacheSize(schemaOf(f));
}

void SqlCipherEngine::applyCacheSize(const char* schema) {
    // In KiB. The default (2 MiB) holds a sliver of the keys an import
    // spreads its rows over: at 100,000 entries a row then costs several
    // page reads and deciphers. The cache grows only as pages are read.
    const int kib = m_bulkCache ? kBulkCacheKiB : 2000;
    const QByteArray pragma =
        QByteArray("PRAGMA ") + schema + ".cache_size=-" + QByteArray::number(kib);
    sqlite3_exec(m_db, pragma.constData(), nullptr, nullptr, nullptr);
}

EngineStatus SqlCipherEngine::detach(FileId other) {
    if (!m_db)
        return {};
    finalizeAll();
    const QByteArray sqlText = QByteArray("DETACH DATABASE ") + schemaOf(other);
    const int rc = sqlite3_exec(m_db, sqlText.constData(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? EngineStatus{} : fail(rc);
}

} // namespace notivar::store
