#pragma once

#include "store/core/Engine.h"
#include "store/core/Tables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace notivar::store::admin {

// The administrator's work on the two record files of one folder, for the
// notivar-admin tool: each function opens connections of its own under the
// owner password (globals::ownerPassword) and never creates a missing file.

// Reports how far a long step has come: `done` of `total` units (0 total
// when the total is not known, e.g. seconds spent in an integrity check).
using Progress = std::function<void(const QString& step, qint64 done, qint64 total)>;

// The path of `file` in `dir`.
QString filePath(const QString& dir, FileId file);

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

struct FileCheck {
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

// integrity_check of the file, its recorded versions and keys, and the
// numbers held and never saved. Reads only; a hot journal left by a station
// that crashed is rolled back first, as any station would.
FileCheck checkFile(const QString& dir, FileId file, const Progress& progress = {});

// How a backup of one file went.
struct BackupResult {
    FileId file = FileId::Notivar;
    EngineStatus status;
    QString copy;        // the copy's path
    qint64 pages = 0;    // pages copied
    int restarts = 0;    // times another station's write started the copy over
    qint64 heldMs = 0;   // longest time writers of the file were kept waiting
    bool absent = false; // there was no such file to copy
};

// How a backup of both files went.
struct BackupSetResult {
    EngineStatus status;
    QList<BackupResult> files; // one per file, in the order they were copied
    FileId failedFile = FileId::Notivar;
    bool startedOver = false;  // a set an earlier run left unfinished was removed first
    bool anyFile() const {
        return std::any_of(files.begin(), files.end(), [](const BackupResult& r) { return !r.absent; });
    }
};

// An enciphered copy of both files into `destDir` (each under the owner
// password and a salt of its own) with SQLite's online backup API, while
// stations go on working. Each copy is a consistent image of its file at
// one moment: it is taken in small steps that let writers in between,
// starting over when one wrote. After a few such restarts the rest is
// copied in one read transaction, during which writers wait, but only when
// the steps so far say that takes less than half the lock-recover time; a
// file too big for that, written to all the time, is refused after many
// restarts rather than holding writers up until they fail.
//
// The copies are written beside their final names and checked with
// quick_check (every page read back under its key); only when both are
// whole do they get their final names, so a folder never holds half a set
// under them. Until then a record in the folder (backupRecordPath) says
// that the set is unfinished: the same backup run again finds it, removes
// what the earlier run left and starts over. Refused when the folder holds
// a whole set (or a file of the same name) already.
BackupSetResult backupFiles(const QString& dir, const QString& destDir,
                            const Progress& progress = {});

// The record of a backup into `destDir` that has not finished, and what it
// says (empty when there is none).
QString backupRecordPath(const QString& destDir);
QString pendingBackup(const QString& destDir);

// A file that a command cut short, or a rebuild that lost records, left
// beside the record files in `dir`, and what it is.
struct Leftover {
    QString path;
    QString what;
    bool unfinishedSet = false; // the folder's files are not a whole backup
};
QList<Leftover> leftovers(const QString& dir);

// Changing the owner password of both files, so that both change or
// neither does. Both files are locked (BEGIN EXCLUSIVE: no station reads or
// writes them meanwhile) before either changes; each is re-enciphered in one
// transaction of its own with sqlite3_rekey, so a crash inside one file
// leaves it whole under the old password (its journal rolls it back at the
// next open). Between the two files a crash leaves a recovery record beside
// them (rekeyRecordPath) that says how to finish: the same rekey again,
// which finds the file already under the new password and changes the
// other. When the second file refuses, the first goes back to the old
// password. Every file is opened afresh under the new password before the
// run counts as done, and the process's derived keys are wiped afterwards.
// A station still running after the change can neither read nor save: the
// numbers held for entries being added (blank rows) are given back in the
// same transaction as the change.
struct RekeyResult {
    EngineStatus status;
    QList<FileId> rekeyed;    // changed by this run
    QList<FileId> alreadyNew; // found under the new password, from a run that stopped
    bool rolledBack = false;  // a file this run changed went back to the old password
    bool pending = false;     // the record is left: the files are under different passwords
    FileId failedFile = FileId::Notivar;
    int numbersGivenBack = 0; // blank entries held by stations, which cannot save them now
};

// The recovery record of an interrupted rekey in `dir`, and what it says
// (empty when there is none).
QString rekeyRecordPath(const QString& dir);
QString pendingRekey(const QString& dir);

// `finish` is the command that finishes an interrupted run, for the record.
RekeyResult rekeyFiles(const QString& dir, const QByteArray& oldPassword,
                       const QByteArray& newPassword, const QString& finish,
                       const Progress& progress = {});

// Asked before each file is re-enciphered, with the number of files this run
// changed so far; a status that is not ok refuses the file. None in the
// programs: tests set one to cut a rekey short between its files.
using RekeyStep = std::function<EngineStatus(int changed)>;
void setRekeyStep(RekeyStep step);

} // namespace notivar::store::admin
