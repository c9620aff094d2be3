/*
 * Checks a database file and gathers the findings in a FileCheck. checkFile() opens the file
 * through SqlCipherEngine, falls back to read-only if writing is refused, and runs the helpers on
 * the engine's handle: integrity check first, then recorded versions, then keys and reserved rows
 * table by table. A missing file or a failed open ends the check early, with the reason in the
 * result; later failures are added to the problems and the check goes on.
 */
#include "Administration.h"

#include "store/FieldText.h"
#include "store/SqlCipherEngine.h"
#include "store/SqlSchema.h"
#include "store/TableManager.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace notivar::store::admin {

namespace {

// integrity_check lists at most this many findings.
constexpr int kProblemLimit = 100;
// Virtual-machine steps between two progress reports of a long statement.
constexpr int kProgressSteps = 1000000;

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const QByteArray& sql) {
        m_rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_st, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return m_rc == SQLITE_OK; }
    int prepareCode() const { return m_rc; }
    // After a failed prepare this returns the prepare code, so a loop waiting for SQLITE_ROW ends
    // at once instead of stepping a null statement.
    int step() { return m_st ? sqlite3_step(m_st) : m_rc; }
    QString text(int i) const {
        // The text has to be fetched before its byte count: the call may convert the value to
        // UTF-8, and the count then applies to that form. NULL becomes a null QString.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(m_st, i)) : QString();
    }
    qint64 integer(int i) const { return sqlite3_column_int64(m_st, i); }

private:
    sqlite3_stmt* m_st = nullptr;
    int m_rc = SQLITE_OK;
};

ErrorInfo engineError(sqlite3* db, int rc) {
    // The mask cuts an extended SQLite code down to its primary one: SQLITE_IOERR_READ, 266,
    // becomes 10, SQLITE_IOERR.
    return {QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), rc & 0xff};
}

// Reports the seconds a long statement has run, through SQLite's progress
// handler, for as long as it lives.
class StatementProgress {
public:
    // `progress` is kept by reference and SQLite keeps a pointer to this object, so the callback
    // must outlive it and the object cannot be copied. An empty callback installs no handler.
    StatementProgress(sqlite3* db, QString step, const Progress& progress)
        : m_db(db), m_step(std::move(step)), m_progress(progress) {
        if (!m_progress)
            return;
        m_clock.start();
        sqlite3_progress_handler(m_db, kProgressSteps, &StatementProgress::tick, this);
    }
    ~StatementProgress() {
        if (m_progress)
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    }
    StatementProgress(const StatementProgress&) = delete;
    StatementProgress& operator=(const StatementProgress&) = delete;

private:
    static int tick(void* self) {
        auto* p = static_cast<StatementProgress*>(self);
        p->m_progress(p->m_step, p->m_clock.elapsed() / 1000, 0);
        // Any other value would make SQLite interrupt the running statement.
        return 0;
    }
    sqlite3* m_db;
    QString m_step;
    const Progress& m_progress;
    QElapsedTimer m_clock;
};

// What this version records in every file it writes.
QList<RecordedVersion> expectedVersions() {
    return {{QStringLiteral("fold"), {}, QString::fromLatin1(kFoldVersion)}};
}

void readVersions(sqlite3* db, FileCheck& check) {
    // Starting from the expected names keeps one that the file lacks in the list, with an empty
    // value. Names found only in the file are appended with nothing expected.
    QList<RecordedVersion> versions = expectedVersions();
    Statement st(db, sql::selectMeta());
    if (st.prepared()) {
        while (st.step() == SQLITE_ROW) {
            const QString name = st.text(0);
            auto it = std::find_if(versions.begin(), versions.end(),
                                   [&](const RecordedVersion& v) { return v.name == name; });
            if (it == versions.end())
                versions.append({name, st.text(1), {}});
            else
                it->value = st.text(1);
        }
    }
    check.versions = versions;
}

// Rows whose every field but the number is blank or zero.
QByteArray heldRowsQuery(TableId table) {
    QList<QByteArray> blank;
    for (const FieldDescriptor& f : tableInfo(table).fields) {
        // The number is what a held row does have, so it stays out of the condition. One text and
        // one numeric field a and b give "a = '' AND b = 0".
        if (f.number == 1)
            continue;
        const bool text = f.type == FieldType::String || f.type == FieldType::Memo;
        blank.append(sql::column(f) + (text ? " = ''" : " = 0"));
    }
    QByteArray where;
    for (const QByteArray& b : blank)
        where += (where.isEmpty() ? "" : " AND ") + b;
    return "SELECT " + sql::primaryColumn(table) + " FROM " + sql::tableName(table) + " WHERE " +
           where + " ORDER BY " + sql::primaryColumn(table);
}

void readReservations(sqlite3* db, TableId table, FileCheck& check) {
    // Only a table whose first key numbers itself can hold reserved rows.
    if (!tableInfo(table).keys[0].autoNumber)
        return;
    Statement st(db, heldRowsQuery(table));
    if (!st.prepared()) {
        check.problems.append(
            QStringLiteral("%1: %2").arg(QString::fromLatin1(tableInfo(table).label),
                                         engineError(db, st.prepareCode()).errorText()));
        return;
    }
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        check.reservations.append({table, st.integer(0)});
    // The loop also ends on an error, so the last code tells a complete list from one that was cut
    // short.
    if (rc != SQLITE_DONE)
        check.problems.append(QStringLiteral("%1: %2").arg(
            QString::fromLatin1(tableInfo(table).label), engineError(db, rc).errorText()));
}

void integrityCheck(sqlite3* db, const QString& step, const Progress& progress, FileCheck& check) {
    const StatementProgress reporting(db, step, progress);
    Statement st(db, "PRAGMA integrity_check(" + QByteArray::number(kProblemLimit) + ')');
    if (!st.prepared()) {
        check.problems.append(engineError(db, st.prepareCode()).errorText());
        return;
    }
    QStringList found;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        found.append(st.text(0));
    if (rc != SQLITE_DONE)
        found.append(engineError(db, rc).errorText());
    // SQLite answers a sound database with the single row "ok". Anything else, including a failed
    // step, replaces the problems gathered so far, so this has to run before other checks append
    // theirs.
    if (found != QStringList{QStringLiteral("ok")}) {
        check.problems = found;
        check.integrityLimited = found.size() >= kProblemLimit;
    }
}

} // namespace

QString filePath(const QString& dir, FileId file) {
    return QDir(dir).absoluteFilePath(QString::fromLatin1(fileName(file)));
}

FileCheck checkFile(const QString& dir, FileId file, const Progress& progress) {
    FileCheck check;
    check.file = file;
    check.path = filePath(dir, file);
    check.present = QFileInfo::exists(check.path);
    if (!check.present)
        return check;

    SqlCipherEngine engine(file);
    Engine::OpenOptions options;
    options.create = false;
    options.lockRecoverMs = lockRecoverMs();
    // Read-write, so that a hot journal is rolled back as a station would;
    // a file or folder that refuses writing is still checked read-only.
    check.open = engine.open(check.path, options);
    // The second attempt replaces the first result, and readOnly is set only if that attempt
    // succeeds.
    if (check.open.fault == Fault::ReadOnly) {
        options.write = false;
        check.open = engine.open(check.path, options);
        check.readOnly = check.open.ok();
    }
    if (!check.open.ok())
        return check;

    sqlite3* db = engine.handle();
    integrityCheck(db, QStringLiteral("Checking %1").arg(QString::fromLatin1(fileName(file))),
                   progress, check);
    readVersions(db, check);
    for (TableId table : tablesOf(file)) {
        const EngineStatus st = engine.prepareTable(table, false);
        // A table the file does not hold is not a problem; it is just left out of check.tables.
        if (st.fault == Fault::Missing)
            continue;
        check.tables.append(table);
        // The key checks answer Corrupt with code 0; a real read failure
        // carries the engine's code and is damage.
        if (st.fault == Fault::Corrupt && st.error.code == 0)
            check.staleKeys.append({table, st.error.text});
        else if (!st.ok())
            check.problems.append(QStringLiteral("%1: %2").arg(
                QString::fromLatin1(tableInfo(table).label), st.error.errorText()));
        // This also runs after stale keys or a read failure, so a damaged table can add a second
        // problem.
        readReservations(db, table, check);
    }
    engine.close();
    return check;
}

} // namespace notivar::store::admin
