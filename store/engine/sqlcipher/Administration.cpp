#include "Administration.h"

#include "platform/core/Collator.h"
#include "store/core/FieldText.h"
#include "store/core/StoreErrors.h"
#include "store/core/TableManager.h"
#include "store/engine/sql/SqlSchema.h"
#include "store/engine/sqlcipher/FolderSync.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"
#include "store/engine/sqlcipher/WriteQueue.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>

#include <vector>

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
    int step() { return m_st ? sqlite3_step(m_st) : m_rc; }
    QString text(int i) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(m_st, i)) : QString();
    }
    qint64 integer(int i) const { return sqlite3_column_int64(m_st, i); }

private:
    sqlite3_stmt* m_st = nullptr;
    int m_rc = SQLITE_OK;
};

ErrorInfo engineError(sqlite3* db, int rc) {
    return {QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), rc & 0xff};
}

// Reports the seconds a long statement has run, through SQLite's progress
// handler, for as long as it lives.
class StatementProgress {
public:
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
        return 0;
    }
    sqlite3* m_db;
    QString m_step;
    const Progress& m_progress;
    QElapsedTimer m_clock;
};

// What this version records in every file it writes. The folding is the
// collation of the file's own locale (of the user's for a file without one).
QList<RecordedVersion> expectedVersions() {
    return {{QStringLiteral("fold"), {}, Collator().identity()}};
}

void readVersions(sqlite3* db, FileCheck& check) {
    QList<RecordedVersion> versions = expectedVersions();
    Statement st(db, sql::selectMeta());
    if (st.prepared()) {
        while (st.step() == SQLITE_ROW) {
            const QString name = st.text(0);
            // The search index's entries: its own check reports them.
            if (name == QLatin1String("search") || name == QLatin1String("search_upto"))
                continue;
            auto it = std::find_if(versions.begin(), versions.end(),
                                   [&](const RecordedVersion& v) { return v.name == name; });
            if (it == versions.end()) {
                versions.append({name, st.text(1), {}});
                continue;
            }
            it->value = st.text(1);
            if (name == QLatin1String("fold") && !Collator::localeOf(it->value).isEmpty())
                it->expected = Collator(Collator::localeOf(it->value)).identity();
        }
    }
    check.versions = versions;
}

// Rows whose every field but the number is blank or zero.
QByteArray heldRowsQuery(TableId table) {
    QList<QByteArray> blank;
    for (const FieldDescriptor& f : tableInfo(table).fields) {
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
    if (rc != SQLITE_DONE)
        check.problems.append(QStringLiteral("%1: %2").arg(
            QString::fromLatin1(tableInfo(table).label), engineError(db, rc).errorText()));
}

// integrity_check, or with `quick` quick_check: every page read and the
// b-trees checked, but no index against its table.
void integrityCheck(sqlite3* db, const QString& step, const Progress& progress, FileCheck& check,
                    bool quick = false) {
    const StatementProgress reporting(db, step, progress);
    Statement st(db, QByteArray(quick ? "PRAGMA quick_check(" : "PRAGMA integrity_check(") +
                         QByteArray::number(kProblemLimit) + ')');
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
    if (found != QStringList{QStringLiteral("ok")}) {
        check.problems = found;
        check.integrityLimited = found.size() >= kProblemLimit;
    }
}

EngineStatus failure(const QString& text, int code = 0, Fault fault = Fault::Other) {
    return {fault, {text, code}, {}};
}

// Opens an existing file for the administrator's reading: read-write, so a
// hot journal is rolled back as a station would, else read-only where the
// file or folder refuses writing.
EngineStatus openExisting(SqlCipherEngine& engine, const QString& path, bool* readOnly = nullptr) {
    Engine::OpenOptions options;
    options.create = false;
    options.lockRecoverMs = lockRecoverMs();
    EngineStatus st = engine.open(path, options);
    if (st.fault == Fault::ReadOnly) {
        options.write = false;
        st = engine.open(path, options);
        if (readOnly)
            *readOnly = st.ok();
    }
    return st;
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
    check.open = openExisting(engine, check.path, &check.readOnly);
    if (!check.open.ok())
        return check;

    sqlite3* db = rawConnection(engine);
    integrityCheck(db,
                   QCoreApplication::translate("Administration", "Checking %1")
                       .arg(QString::fromLatin1(fileName(file))),
                   progress, check);
    readVersions(db, check);
    for (TableId table : tablesOf(file)) {
        const EngineStatus st = engine.prepareTable(table, false);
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
        readReservations(db, table, check);
    }
    engine.close();
    return check;
}

namespace {

// Pages per backup step while writers are let in between steps, and the
// pause that lets them in (and between tries while one writes).
constexpr int kPagesPerStep = 256;
constexpr int kPauseMs = 1;
// Restarts by other stations' writes before the rest is copied in one go,
// and before the copy gives up when one go would keep writers waiting too
// long.
constexpr int kPoliteRestarts = 2;
constexpr int kRestartsBeforeGivingUp = 100;

// The backup object of one copy, finished on every way out.
class Backup {
public:
    Backup(sqlite3* dest, sqlite3* src) : m_b(sqlite3_backup_init(dest, "main", src, "main")) {}
    ~Backup() { finish(); }
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;
    sqlite3_backup* get() const { return m_b; }
    int finish() {
        const int rc = m_b ? sqlite3_backup_finish(m_b) : SQLITE_OK;
        m_b = nullptr;
        return rc;
    }

private:
    sqlite3_backup* m_b;
};

// Copies every page of `src` into `dest`.
EngineStatus copyPages(sqlite3* src, sqlite3* dest, const QString& step, const Progress& progress,
                       BackupResult& result) {
    // The source's busy handler would sleep longer and longer between tries
    // while stations keep writing; poll every pause instead.
    sqlite3_busy_timeout(src, 0);
    Backup backup(dest, src);
    if (!backup.get())
        return failure(QString::fromUtf8(sqlite3_errmsg(dest)), sqlite3_errcode(dest));
    QElapsedTimer waiting; // since the last step that copied something
    waiting.start();
    qint64 copiedBefore = 0;
    qint64 steppedPages = 0;
    qint64 steppedMs = 0;
    for (;;) {
        // In one go writers wait for the whole copy: only when that is well
        // inside their lock-recover time, as the steps so far measured it.
        const qint64 total = sqlite3_backup_pagecount(backup.get());
        const bool quickEnough =
            steppedPages > 0 && 2 * steppedMs * total / steppedPages < lockRecoverMs();
        const bool inOneGo = result.restarts >= kPoliteRestarts && quickEnough;
        if (result.restarts >= kRestartsBeforeGivingUp && !quickEnough)
            return failure(QCoreApplication::translate(
                               "Administration", "Stations wrote too often for a consistent copy; "
                                                 "try again when they are quieter"),
                           SQLITE_BUSY, Fault::Busy);
        QElapsedTimer held;
        held.start();
        const int rc = sqlite3_backup_step(backup.get(), inOneGo ? -1 : kPagesPerStep);
        if (rc == SQLITE_OK || rc == SQLITE_DONE) {
            const qint64 ms = held.elapsed();
            result.heldMs = std::max(result.heldMs, ms);
            const qint64 copied =
                sqlite3_backup_pagecount(backup.get()) - sqlite3_backup_remaining(backup.get());
            // No headway: the copy went back to the first page, as another
            // station wrote.
            if (copiedBefore > 0 && copied <= copiedBefore)
                ++result.restarts;
            steppedPages +=
                std::max<qint64>(copied - (copied > copiedBefore ? copiedBefore : 0), 1);
            steppedMs += ms;
            copiedBefore = copied;
            waiting.restart();
            if (progress)
                progress(step, copied, std::max<qint64>(sqlite3_backup_pagecount(backup.get()), 1));
        }
        if (rc == SQLITE_DONE) {
            result.pages = sqlite3_backup_pagecount(backup.get());
            break;
        }
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (waiting.elapsed() > lockRecoverMs())
                return failure(QString::fromUtf8(sqlite3_errstr(rc)), rc, Fault::Busy);
        } else if (rc != SQLITE_OK) {
            return failure(QString::fromUtf8(sqlite3_errstr(rc)), rc,
                           (rc & 0xff) == SQLITE_CORRUPT ? Fault::Corrupt : Fault::Other);
        }
        QThread::msleep(kPauseMs);
    }
    const int rc = backup.finish();
    if (rc != SQLITE_OK)
        return failure(QString::fromUtf8(sqlite3_errmsg(dest)), rc);
    return {};
}

} // namespace

namespace {

QString partPath(const QString& copy) {
    return copy + QStringLiteral(".part");
}

// Everything a copy in the making has beside it.
void removePart(const QString& copy) {
    const QString part = partPath(copy);
    for (const QString& p : {part, part + QStringLiteral("-journal"), WriteQueue::lockPath(part)})
        QFile::remove(p);
}

// A whole, checked copy of `file` in `destDir`, under the name partPath.
BackupResult copyToPart(const QString& dir, FileId file, const QString& destDir,
                        const Progress& progress) {
    BackupResult result;
    result.file = file;
    const QString source = filePath(dir, file);
    result.copy = filePath(destDir, file);
    if (!QFileInfo::exists(source)) {
        result.absent = true;
        return result;
    }
    SqlCipherEngine src(file);
    result.status = openExisting(src, source);
    if (!result.status.ok())
        return result;

    const QString part = partPath(result.copy);
    removePart(result.copy);
    {
        SqlCipherEngine dest(file);
        Engine::OpenOptions create;
        create.create = true;
        result.status = dest.open(part, create);
        if (result.status.ok())
            result.status = copyPages(rawConnection(src), rawConnection(dest),
                                      QCoreApplication::translate("Administration", "Copying %1")
                                          .arg(QString::fromLatin1(fileName(file))),
                                      progress, result);
        src.close();
        if (result.status.ok()) {
            FileCheck check;
            integrityCheck(rawConnection(dest),
                           QCoreApplication::translate("Administration", "Checking the copy of %1")
                               .arg(QString::fromLatin1(fileName(file))),
                           progress, check, true);
            if (!check.problems.isEmpty())
                result.status = failure(
                    QCoreApplication::translate("Administration", "The copy failed its check: %1")
                        .arg(check.problems.first()),
                    0, Fault::Corrupt);
        }
        dest.close();
    }
    // No station ever writes the copy in the making: its queue goes with it.
    QFile::remove(WriteQueue::lockPath(part));
    if (!result.status.ok())
        removePart(result.copy);
    return result;
}

bool writeText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Synced with its folder entry: after a power cut the record still says
    // that the set in the folder is unfinished.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    return syncFile(path) && syncFolder(QFileInfo(path).absolutePath());
}

// The records of unfinished work that a folder keeps (backupRecordPath,
// rekeyRecordPath) hold facts, never a sentence: the folder may be read by
// another station in another language, and what they say is put in words
// when it is shown.
QByteArray recordOf(const QStringList& files, const QString& key, const QString& value) {
    const QJsonObject o{
        {QStringLiteral("files"), QJsonArray::fromStringList(files)},
        {QStringLiteral("began"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {key, value}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

struct Record {
    bool present = false;
    bool facts = false; // else `text` is the sentence an older version wrote
    QString files;      // "Notivar.TPS and UpDate.TPS"
    QString began;
    QJsonObject all;
    QString text;
};

Record readRecord(const QString& path) {
    Record r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return r;
    r.present = true;
    const QByteArray bytes = file.readAll();
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject()) {
        r.text = QString::fromUtf8(bytes).trimmed();
        return r;
    }
    r.facts = true;
    r.all = doc.object();
    QStringList files;
    for (const QJsonValue& v : r.all.value(QLatin1String("files")).toArray())
        files.append(v.toString());
    r.files = files.join(QCoreApplication::translate("Administration", " and "));
    r.began = r.all.value(QLatin1String("began")).toString();
    return r;
}

} // namespace

QString backupRecordPath(const QString& destDir) {
    return QDir(destDir).absoluteFilePath(QStringLiteral("notivar-backup.pending"));
}

QString pendingBackup(const QString& destDir) {
    const Record r = readRecord(backupRecordPath(destDir));
    if (!r.present)
        return {};
    if (r.facts)
        return QCoreApplication::translate(
                   "Administration",
                   "A backup of %1 from %2 into this folder began at %3 and did not finish: the "
                   "files here are not a whole set.\nRun the same backup again; it starts the "
                   "set over.")
            .arg(r.files, r.all.value(QLatin1String("from")).toString(), r.began);
    if (!r.text.isEmpty())
        return r.text;
    // Cut short as it was written: what it says is still so.
    return QCoreApplication::translate(
        "Administration", "A backup into this folder did not finish: the files here are not a "
                          "whole set.\nRun the same backup again; it starts the set over.");
}

BackupSetResult backupFiles(const QString& dir, const QString& destDir, const Progress& progress) {
    BackupSetResult set;
    const QList<FileId> files{FileId::Notivar, FileId::UpDate};
    const QString record = backupRecordPath(destDir);
    const bool unfinished = QFileInfo::exists(record);
    for (FileId file : files) {
        const QString copy = filePath(destDir, file);
        if (!QFileInfo::exists(filePath(dir, file)))
            continue;
        if (QFileInfo(filePath(dir, file)) == QFileInfo(copy)) {
            set.status = failure(QCoreApplication::translate(
                "Administration", "The copy would replace the file itself"));
            set.failedFile = file;
            return set;
        }
        // A file of an unfinished set is the earlier run's, made again below.
        if (!unfinished && QFileInfo::exists(copy)) {
            set.status = failure(
                QCoreApplication::translate("Administration", "%1 is there already").arg(copy));
            set.failedFile = file;
            return set;
        }
    }
    if (!QDir().mkpath(destDir)) {
        set.status =
            failure(QCoreApplication::translate("Administration", "The folder %1 could not be made")
                        .arg(destDir));
        return set;
    }
    if (unfinished) {
        for (FileId file : files) {
            QFile::remove(filePath(destDir, file));
            removePart(filePath(destDir, file));
        }
        set.startedOver = true;
    }
    QStringList names;
    for (FileId file : files)
        if (QFileInfo::exists(filePath(dir, file)))
            names.append(QString::fromLatin1(fileName(file)));
    if (names.isEmpty()) {
        for (FileId file : files)
            set.files.append({file, {}, filePath(destDir, file), 0, 0, 0, true});
        QFile::remove(record);
        return set;
    }
    // Written before any copy, removed once both have their final names.
    if (!writeText(record, recordOf(names, QStringLiteral("from"), QDir(dir).absolutePath()))) {
        set.status = failure(QCoreApplication::translate(
                                 "Administration", "The backup record %1 could not be written")
                                 .arg(record));
        return set;
    }

    for (FileId file : files) {
        BackupResult r = copyToPart(dir, file, destDir, progress);
        set.files.append(r);
        if (!r.status.ok()) {
            set.status = r.status;
            set.failedFile = file;
            break;
        }
    }
    for (const BackupResult& r : std::as_const(set.files)) {
        if (r.absent)
            continue;
        // Synced into the folder, so a set reported made survives a power cut.
        if (set.status.ok() && !renameDurably(partPath(r.copy), r.copy)) {
            set.status = failure(
                QCoreApplication::translate("Administration", "%1 could not be renamed to %2")
                    .arg(partPath(r.copy), r.copy));
            set.failedFile = r.file;
        }
    }
    if (!set.status.ok()) {
        // A backup folder never holds half a set.
        for (const BackupResult& r : std::as_const(set.files)) {
            QFile::remove(r.copy);
            removePart(r.copy);
        }
    }
    // Gone for good once the set is: a finished backup never reads as unfinished.
    QFile::remove(record);
    // Unsynced, the record may come back after a power cut, and the set
    // then reads as unfinished: the safe side.
    std::ignore = syncFolder(destDir);
    return set;
}

QList<Leftover> leftovers(const QString& dir) {
    QList<Leftover> out;
    const QString backup = pendingBackup(dir);
    if (!backup.isEmpty())
        out.append({backupRecordPath(dir), backup, true});
    for (FileId file : {FileId::Notivar, FileId::UpDate}) {
        const QString path = filePath(dir, file);
        const QString name = QString::fromLatin1(fileName(file));
        const auto add = [&](const QString& p, const QString& what) {
            if (QFileInfo::exists(p))
                out.append({p, what});
        };
        add(SqlCipherEngine::rebuildCopyPath(path),
            QCoreApplication::translate(
                "Administration", "the unfinished copy of a rebuild of %1 that was cut short; the "
                                  "next rebuild removes it")
                .arg(name));
        add(SqlCipherEngine::originalCopyPath(path),
            QCoreApplication::translate(
                "Administration",
                "a copy of %1 as it was before a rebuild that was cut short (the file "
                "itself is whole); the next rebuild removes it")
                .arg(name));
        const QString prefix = QFileInfo(SqlCipherEngine::damagedCopyPrefix(path)).fileName();
        const QFileInfoList kept =
            QDir(dir).entryInfoList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
        for (const QFileInfo& k : kept)
            out.append({k.absoluteFilePath(),
                        QCoreApplication::translate(
                            "Administration", "a copy of %1 that a rebuild kept: the original of a "
                                              "rebuild that left out records it could not read, or "
                                              "of one an older version did not finish; remove it "
                                              "once it is no longer needed")
                            .arg(name)});
        if (!backup.isEmpty())
            continue; // the record says it all
        for (const QString& p : {partPath(path), partPath(path) + QStringLiteral("-journal")})
            add(p, QCoreApplication::translate("Administration",
                                               "part of a copy of %1 that a backup did not finish")
                       .arg(name));
    }
    return out;
}

namespace {

enum class KeyState { Absent, Old, New, Refused };

struct FileKey {
    FileId file;
    QString path;
    KeyState state = KeyState::Absent;
    EngineStatus why{};                        // for Refused
    std::unique_ptr<SqlCipherEngine> engine{}; // open under the old password, for Old
};

// Opens an existing file enciphered under `password`.
EngineStatus openUnder(SqlCipherEngine& engine, const QString& path, const QByteArray& password) {
    Engine::OpenOptions options;
    options.create = false;
    options.lockRecoverMs = lockRecoverMs();
    return engine.openUnder(path, options, password);
}

// Under which of the two passwords the file opens. A file under the old one
// stays open for writing.
FileKey probe(const QString& dir, FileId file, const QByteArray& oldPassword,
              const QByteArray& newPassword) {
    FileKey key{file, filePath(dir, file)};
    if (!QFileInfo::exists(key.path))
        return key;
    key.engine = std::make_unique<SqlCipherEngine>(file);
    key.why = openUnder(*key.engine, key.path, oldPassword);
    if (key.why.ok()) {
        key.state = KeyState::Old;
        return key;
    }
    key.engine.reset();
    if (key.why.fault != Fault::NotDatabase) {
        key.state = KeyState::Refused;
        return key;
    }
    SqlCipherEngine probeNew(file);
    const EngineStatus st = openUnder(probeNew, key.path, newPassword);
    key.state = st.ok() ? KeyState::New : KeyState::Refused;
    if (!st.ok())
        key.why = failure(
            QCoreApplication::translate("Administration", "The file opens under neither password"),
            26, Fault::NotDatabase);
    return key;
}

EngineStatus execOn(sqlite3* db, const char* sqlText) {
    const int rc = sqlite3_exec(db, sqlText, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return {};
    const Fault fault =
        (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? Fault::Busy : Fault::Other;
    return failure(QString::fromUtf8(sqlite3_errmsg(db)), rc & 0xff, fault);
}

// Removes the blank rows held for entries being added, in the transaction
// open on `db`: no station running now can save them once the password
// changed. Their count goes to `givenBack`.
EngineStatus giveBackHeldNumbers(sqlite3* db, FileId file, int& givenBack) {
    for (TableId table : tablesOf(file)) {
        if (!tableInfo(table).keys[0].autoNumber)
            continue;
        Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '" +
                                 sql::rawTableName(table) + "'");
        if (exists.step() != SQLITE_ROW)
            continue;
        const EngineStatus st =
            execOn(db, ("DELETE FROM " + sql::tableName(table) + " WHERE " +
                        sql::primaryColumn(table) + " IN (" + heldRowsQuery(table) + ")")
                           .constData());
        if (!st.ok())
            return st;
        givenBack += sqlite3_changes(db);
    }
    return {};
}

// Re-enciphers the file open on `engine` under `password`, then checks that
// it opens under it afresh.
EngineStatus rekeyOne(SqlCipherEngine& engine, FileId file, const QString& path,
                      const QByteArray& password) {
    // sqlite3_rekey answers SQLITE_OK even when its transaction failed: the
    // fresh open below is what says whether the file changed.
    sqlite3_rekey(rawConnection(engine), password.constData(), int(password.size()));
    if (engine.inTransaction()) {
        // The fresh open below says whether the file changed.
        std::ignore = execOn(rawConnection(engine), "COMMIT");
    }
    engine.close();
    SqlCipherEngine check(file);
    return openUnder(check, path, password);
}

bool writeRecord(const QString& path, const QByteArray& text) {
    QSaveFile record(path);
    if (!record.open(QIODevice::WriteOnly))
        return false;
    record.write(text);
    return record.commit();
}

// Function-local: a test sets it from a static initialiser, before main.
RekeyStep& rekeyStep() {
    static RekeyStep step;
    return step;
}

} // namespace

void setRekeyStep(RekeyStep step) {
    rekeyStep() = std::move(step);
}

QString rekeyRecordPath(const QString& dir) {
    return QDir(dir).absoluteFilePath(QStringLiteral("notivar-rekey.pending"));
}

QString pendingRekey(const QString& dir) {
    const Record r = readRecord(rekeyRecordPath(dir));
    if (!r.present)
        return {};
    if (r.facts)
        return QCoreApplication::translate(
                   "Administration",
                   "A change of the owner password of %1 began at %2 and did not finish, so the "
                   "files may be under different passwords.\nTo finish it, run, with the old "
                   "password still in the owner-password setting:\n  %3")
            .arg(r.files, r.began, r.all.value(QLatin1String("finish")).toString());
    if (!r.text.isEmpty())
        return r.text;
    return QCoreApplication::translate(
        "Administration",
        "A change of the owner password did not finish, so the files may be under different "
        "passwords.\nTo finish it, run the same rekey again, with the old password still in "
        "the owner-password setting.");
}

RekeyResult rekeyFiles(const QString& dir, const QByteArray& oldPassword,
                       const QByteArray& newPassword, const QString& finish,
                       const Progress& progress) {
    RekeyResult result;
    if (oldPassword.isEmpty() || newPassword.isEmpty()) {
        result.status = failure(
            oldPassword.isEmpty()
                ? QCoreApplication::translate("Administration",
                                              "The files are not enciphered (the owner password is "
                                              "blank); a password is changed, not added")
                : QCoreApplication::translate(
                      "Administration", "A blank password would leave the files unenciphered"));
        return result;
    }
    if (oldPassword == newPassword) {
        result.status = failure(QCoreApplication::translate(
            "Administration", "The new password is the owner password already"));
        return result;
    }

    // Every file is judged and locked before any changes.
    std::vector<FileKey> keys;
    for (FileId file : {FileId::Notivar, FileId::UpDate})
        keys.push_back(probe(dir, file, oldPassword, newPassword));
    bool anyFile = false;
    for (FileKey& k : keys) {
        anyFile = anyFile || k.state != KeyState::Absent;
        if (k.state == KeyState::Refused) {
            result.status = k.why;
            result.failedFile = k.file;
            return result;
        }
        if (k.state == KeyState::New)
            result.alreadyNew.append(k.file);
    }
    if (!anyFile) {
        result.status = {Fault::Missing, storeError(StoreError::FileNotFound), {}};
        return result;
    }
    for (FileKey& k : keys) {
        if (k.state != KeyState::Old)
            continue;
        // EXCLUSIVE: from here no station reads or writes the file until it
        // is re-enciphered. Taken in its turn behind the stations' writers,
        // which otherwise could keep it out however long it waits.
        const EngineStatus st = k.engine->beginExclusive();
        if (!st.ok()) {
            result.status = st;
            result.failedFile = k.file;
            return result; // the engines roll back and close: nothing changed
        }
    }

    const QString recordPath = rekeyRecordPath(dir);
    QStringList names;
    for (const FileKey& k : keys)
        if (k.state != KeyState::Absent)
            names.append(QString::fromLatin1(fileName(k.file)));
    if (!writeRecord(recordPath, recordOf(names, QStringLiteral("finish"), finish))) {
        result.status = failure(QCoreApplication::translate(
                                    "Administration", "The recovery record %1 could not be written")
                                    .arg(recordPath));
        return result;
    }

    int done = 0;
    const int total = int(std::count_if(keys.begin(), keys.end(),
                                        [](const FileKey& k) { return k.state == KeyState::Old; }));
    for (FileKey& k : keys) {
        if (k.state != KeyState::Old)
            continue;
        if (progress)
            progress(QCoreApplication::translate("Administration", "Changing the password of %1")
                         .arg(QString::fromLatin1(fileName(k.file))),
                     done, total);
        EngineStatus st = rekeyStep() ? rekeyStep()(done) : EngineStatus{};
        int givenBack = 0;
        if (st.ok())
            st = giveBackHeldNumbers(rawConnection(*k.engine), k.file, givenBack);
        if (st.ok())
            st = rekeyOne(*k.engine, k.file, k.path, newPassword);
        if (st.ok())
            result.numbersGivenBack += givenBack;
        k.engine.reset(); // any lock it still held goes with it
        if (!st.ok()) {
            result.status = st;
            result.failedFile = k.file;
            break;
        }
        result.rekeyed.append(k.file);
        ++done;
    }

    if (!result.status.ok() && !result.rekeyed.isEmpty()) {
        // The other file refused: put back what this run changed.
        bool restored = true;
        for (FileId file : std::as_const(result.rekeyed)) {
            SqlCipherEngine engine(file);
            const QString path = filePath(dir, file);
            EngineStatus st = openUnder(engine, path, newPassword);
            if (st.ok())
                st = engine.beginExclusive();
            if (st.ok())
                st = rekeyOne(engine, file, path, oldPassword);
            restored = restored && st.ok();
        }
        result.rolledBack = restored;
        if (restored)
            result.rekeyed.clear();
    }
    // Left only while the files are under different passwords.
    result.pending = !result.status.ok() && !result.rolledBack &&
                     !(result.rekeyed.isEmpty() && result.alreadyNew.isEmpty());
    if (!result.pending)
        QFile::remove(recordPath);
    // No key derived from the old password outlives the change.
    KeyCache::instance().clear();
    return result;
}

} // namespace notivar::store::admin
