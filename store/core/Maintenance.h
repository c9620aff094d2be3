#pragma once

#include "store/core/Engine.h"
#include "store/core/SearchIndex.h"
#include "store/core/Tables.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace notivar::store {

// What a rebuild of a whole record file came to.
struct RebuildReport {
    qint64 rowsCopied = 0;
    qint64 rowsLost = 0; // on pages too damaged to read
    QString damagedCopy; // the damaged original, kept when rows were lost
};

// Work on a whole record file, each call on a connection of its own, under
// the owner password now set: for the administrator's tool and for the
// program's background check.
struct MaintenanceOptions {
    QString directory;      // the data files' folder; the working directory when empty
    int lockRecoverMs = -1; // the lock-recover time; the program's setting when negative
};

} // namespace notivar::store

namespace notivar::store::admin {

// What the administrator's tool learns and reports about the record files
// of one folder.

// Reports how far a long step has come: `done` of `total` units (0 total
// when the total is not known, e.g. seconds spent in an integrity check).
using Progress = std::function<void(const QString& step, qint64 done, qint64 total)>;

// One value the program records in a file (the notivar_meta table), as
// found and as this version writes it.
struct RecordedVersion {
    QString name;     // "fold"
    QString value;    // as found
    QString expected; // what this version writes; blank when it writes no such entry
    bool current() const { return !expected.isEmpty() && value == expected; }
};

// A table whose keys do not match this version's definitions (missing,
// changed, or folded by another version): the program rebuilds them when it
// opens the table.
struct StaleKeys {
    TableId table;
    QString reason;
};

// Numbers held by a prime whose entry was never saved: rows whose every
// field but the number is blank or zero. A station adding an entry holds
// one for as long as its form is open; one that ended without saving leaves
// it behind.
struct Reservation {
    TableId table;
    qint64 number;
};

struct [[nodiscard]] FileCheck {
    FileId file = FileId::Notivar;
    QString path;
    bool present = false;
    bool readOnly = false;         // opened read-only (the file or folder refuses writing)
    EngineStatus open;             // why the file could not be read, if it could not
    QStringList problems;          // integrity_check's findings; empty when sound
    bool integrityLimited = false; // more problems than were listed
    QList<TableId> tables;         // tables present in the file
    QList<RecordedVersion> versions;
    QList<StaleKeys> staleKeys;
    QList<Reservation> reservations;

    bool readable() const { return present && open.ok(); }
    // Damage, or a file that cannot be read under the owner password.
    bool damaged() const { return present && (!open.ok() || !problems.isEmpty()); }
};

// How a backup of one file went.
struct [[nodiscard]] BackupResult {
    FileId file = FileId::Notivar;
    EngineStatus status;
    QString copy;        // the copy's path
    qint64 pages = 0;    // pages copied
    int restarts = 0;    // times another station's write started the copy over
    qint64 heldMs = 0;   // longest time writers of the file were kept waiting
    bool absent = false; // there was no such file to copy
};

// How a backup of both files went.
struct [[nodiscard]] BackupSetResult {
    EngineStatus status;
    QList<BackupResult> files; // one per file, in the order they were copied
    FileId failedFile = FileId::Notivar;
    bool startedOver = false; // a set an earlier run left unfinished was removed first
    bool anyFile() const {
        return std::any_of(files.begin(), files.end(),
                           [](const BackupResult& r) { return !r.absent; });
    }
};

// A file that a command cut short, or a rebuild that lost records, left
// beside the record files in `dir`, and what it is.
struct Leftover {
    QString path;
    QString what;               // in the user's language
    bool unfinishedSet = false; // the folder's files are not a whole backup
};

struct [[nodiscard]] RekeyResult {
    EngineStatus status;
    QList<FileId> rekeyed;    // changed by this run
    QList<FileId> alreadyNew; // found under the new password, from a run that stopped
    bool rolledBack = false;  // a file this run changed went back to the old password
    bool pending = false;     // the record is left: the files are under different passwords
    FileId failedFile = FileId::Notivar;
    int numbersGivenBack = 0; // blank entries held by stations, which cannot save them now
};

// The full-text index of Notivar.TPS, compared with the entries.
struct [[nodiscard]] SearchCheck {
    bool present = false; // the file and its entries are there to check
    EngineStatus status;  // why it could not be checked
    SearchIndexState state;
    QStringList problems; // empty when the index matches the entries
};

} // namespace notivar::store::admin

namespace notivar::store {

// Looks for damage in one record file in the background, so that a user
// learns of it soon after opening without the open getting slower with the
// file's size. `damaged` arrives on the thread that made the watch.
// Stopping (or destroying the watch) interrupts the check.
class DamageWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0; // in the working directory
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

signals:
    void damaged(const notivar::ErrorInfo& error);
    void finished(bool damaged);
};

// The administrator's work on a store's two record files in one folder
// (`dir`): each call opens connections of its own under the owner password
// and never creates a missing file.
class Maintenance {
public:
    virtual ~Maintenance() = default;

    // Whether `file` is there in `dir` to work on.
    virtual bool filePresent(FileId file, const QString& dir) const = 0;
    // Damage, recorded versions, keys and held numbers of one file.
    virtual admin::FileCheck checkFile(const QString& dir, FileId file,
                                       const admin::Progress& progress) = 0;
    virtual admin::SearchCheck checkSearchIndex(const QString& dir) = 0;
    // What an interrupted rekey in `dir` left to finish, in the user's
    // language (blank when none).
    virtual QString pendingRekey(const QString& dir) = 0;
    // Files a command cut short left beside the record files.
    virtual QList<admin::Leftover> leftovers(const QString& dir) = 0;
    // Rebuilds the file in place; other stations keep their connections.
    virtual EngineStatus rebuildFile(FileId file, RebuildReport* report,
                                     const MaintenanceOptions& options) = 0;
    virtual EngineStatus rebuildSearchIndex(const QString& dir,
                                            const admin::Progress& progress) = 0;
    // A consistent enciphered copy of both files, while stations work on.
    virtual admin::BackupSetResult backupFiles(const QString& dir, const QString& destDir,
                                               const admin::Progress& progress) = 0;
    // Both files under a new owner password, or neither.
    virtual admin::RekeyResult rekeyFiles(const QString& dir, const QByteArray& oldPassword,
                                          const QByteArray& newPassword, const QString& finish,
                                          const admin::Progress& progress) = 0;
    // The background damage check of `file` in the working directory, owned
    // by `parent`; null where nothing needs watching.
    virtual DamageWatcher* watchDamage(FileId file, QObject* parent) = 0;
};

} // namespace notivar::store
