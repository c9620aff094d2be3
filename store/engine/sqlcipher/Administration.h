#pragma once

#include "store/core/Engine.h"
#include "store/core/Maintenance.h"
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

// The path of `file` in `dir`.
QString filePath(const QString& dir, FileId file);

// integrity_check of the file, its recorded versions and keys, and the
// numbers held and never saved. Reads only; a hot journal left by a station
// that crashed is rolled back first, as any station would.
FileCheck checkFile(const QString& dir, FileId file, const Progress& progress = {});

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
// says in the user's language (empty when there is none). The record holds
// the facts only (JSON), so that every reader puts them in its own words.
QString backupRecordPath(const QString& destDir);
QString pendingBackup(const QString& destDir);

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

// The recovery record of an interrupted rekey in `dir`, and what it says in
// the user's language (empty when there is none); facts only, as above.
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
