// backup DEST_DIR: an enciphered, consistent copy of both files, taken while
// stations go on working.
#include "Command.h"

#include <QFile>

namespace notivar::admin {

ExitCode runBackup(const Invocation& run) {
    using namespace store;
    using namespace store::admin;
    const QString dest = run.path(run.arguments.first());
    QStringList made;
    bool any = false;
    for (FileId file : {FileId::Notivar, FileId::UpDate}) {
        const QString name = QString::fromLatin1(fileName(file));
        const BackupResult r = backupFile(run.dataDir, file, dest, run.reporter());
        if (r.absent) {
            run.report(QStringLiteral("%1: not present, nothing to copy").arg(name));
            continue;
        }
        any = true;
        if (!r.status.ok()) {
            run.say(QStringLiteral("%1 was not copied: %2").arg(name, describe(r.status.error)));
            // A backup folder never holds half a backup.
            for (const QString& copy : std::as_const(made))
                QFile::remove(copy);
            return Failure;
        }
        made.append(r.copy);
        run.report(QStringLiteral("%1: copied to %2 (%3 pages%4)")
                       .arg(name, r.copy)
                       .arg(r.pages)
                       .arg(r.restarts ? QStringLiteral(", started over %1 times as stations "
                                                        "wrote")
                                             .arg(r.restarts)
                                       : QString()));
    }
    if (!any) {
        run.say(QStringLiteral("no record files in %1").arg(run.dataDir));
        return Failure;
    }
    return Success;
}

} // namespace notivar::admin
