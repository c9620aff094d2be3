// backup DEST_DIR: an enciphered, consistent copy of both files, taken while
// stations go on working.
#include "Command.h"

#include <QCoreApplication>
#include <QDir>

namespace notivar::admin {

// Has the store copy its files into DEST_DIR and turns the result into report lines and an exit
// code. The copying is done when backupFiles returns; the rest reads two levels of status, one for
// each file and one for the whole set, and a copy is announced only when both are good. The
// command needs a store that offers maintenance().
ExitCode runBackup(const Invocation& run) {
    using namespace store;
    using namespace store::admin;
    const QString dest = run.path(run.arguments.first());
    const BackupSetResult set =
        backend().maintenance()->backupFiles(run.dataDir, dest, run.reporter());
    if (set.startedOver)
        run.report(QCoreApplication::translate("AdminBackup",
                                               "%1 held an unfinished backup: it was started over")
                       .arg(QDir(dest).absolutePath()));
    for (const BackupResult& r : set.files) {
        const QString name = QString::fromLatin1(fileName(r.file));
        if (r.absent) {
            run.report(
                QCoreApplication::translate("AdminBackup", "%1: not present, nothing to copy")
                    .arg(name));
            continue;
        }
        // The loop ends at a file that failed; the reason is said once, below, from the set's own
        // status.
        if (!r.status.ok())
            break;
        if (!set.status.ok())
            continue; // copied, but the set was not made whole: nothing kept
        // With 120 pages and 2 restarts the line ends "(120 pages, started over 2 times as
        // stations wrote)"; with no restart the last part is empty and it ends "(120 pages)".
        run.report(QCoreApplication::translate("AdminBackup", "%1: copied to %2 (%3 pages%4)")
                       .arg(name, r.copy)
                       .arg(r.pages)
                       .arg(r.restarts ? QCoreApplication::translate(
                                             "AdminBackup", ", started over %1 times as stations "
                                                            "wrote")
                                             .arg(r.restarts)
                                       : QString()));
    }
    if (!set.status.ok()) {
        run.say(
            QCoreApplication::translate("AdminBackup", "%1 was not copied: %2")
                .arg(QString::fromLatin1(fileName(set.failedFile)), describe(set.status.error)));
        return Failure;
    }
    // A good status is not enough: a data folder without record files also ends as a failure.
    if (!set.anyFile()) {
        run.say(
            QCoreApplication::translate("AdminBackup", "no record files in %1").arg(run.dataDir));
        return Failure;
    }
    return Success;
}

} // namespace notivar::admin
