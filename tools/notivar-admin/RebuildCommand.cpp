// rebuild [--file Notivar|UpDate]: rebuilds one file or both in place, while
// other stations keep their connections.
#include "Command.h"
#include "ProgressLine.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace notivar::admin {

namespace {
const QString kFileOption = QStringLiteral("file");
}

QList<QCommandLineOption> rebuildOptions() {
    return {QCommandLineOption(
        kFileOption,
        QCoreApplication::translate("AdminRebuild", "only this file: Notivar or UpDate"),
        QStringLiteral("Notivar|UpDate"))};
}

// Takes the files one after the other and goes on after a failure, so trouble with one does not
// keep the other from being rebuilt. The exit code sums up: Success needs at least one file
// present and none with an error, a lost record or a failed search index.
ExitCode runRebuild(const Invocation& run) {
    using namespace store;
    QList<FileId> files{FileId::Notivar, FileId::UpDate};
    if (run.parser.isSet(kFileOption)) {
        const QString wanted = run.parser.value(kFileOption);
        files.clear();
        // Takes the name with or without its ending and in any case, so "notivar" and
        // "NOTIVAR.TPS" both match. No match leaves the list empty, which is the usage error
        // below.
        for (FileId f : {FileId::Notivar, FileId::UpDate})
            if (wanted.compare(QString::fromLatin1(fileName(f)).section('.', 0, 0),
                               Qt::CaseInsensitive) == 0 ||
                wanted.compare(QString::fromLatin1(fileName(f)), Qt::CaseInsensitive) == 0)
                files.append(f);
        if (files.isEmpty()) {
            run.say(QCoreApplication::translate("AdminRebuild",
                                                "--file takes Notivar or UpDate, not %1")
                        .arg(wanted));
            return UsageError;
        }
    }
    Maintenance& maintenance = *backend().maintenance();
    bool failed = false;
    bool any = false;
    for (FileId file : files) {
        const QString name = QString::fromLatin1(fileName(file));
        MaintenanceOptions options;
        options.directory = run.dataDir;
        // A missing file is reported but is no failure by itself; only when no file was present at
        // all does the command fail at the end.
        if (!maintenance.filePresent(file, run.dataDir)) {
            run.report(
                QCoreApplication::translate("AdminRebuild", "%1: not present, nothing to rebuild")
                    .arg(name));
            continue;
        }
        any = true;
        // With 0 for both numbers the line reads "Rebuilding", the name and "0 s". It stays like
        // that during rebuildFile(), which is given no reporter, until the next output wipes it.
        run.progress.show(QCoreApplication::translate("AdminRebuild", "Rebuilding %1").arg(name), 0,
                          0);
        RebuildReport report;
        const EngineStatus st = maintenance.rebuildFile(file, &report, options);
        // The search index is renewed with Notivar only, and only once its records were rebuilt.
        // If just the index fails, the records stay rebuilt and are still reported so below, but
        // the exit code becomes Failure.
        if (st.ok() && file == FileId::Notivar) {
            const EngineStatus ix = maintenance.rebuildSearchIndex(run.dataDir, run.reporter());
            if (ix.ok())
                run.report(QCoreApplication::translate("AdminRebuild", "%1: search index rebuilt")
                               .arg(name));
            else
                run.say(QCoreApplication::translate("AdminRebuild",
                                                    "%1: the search index was not rebuilt: %2")
                            .arg(name, describe(ix.error)));
            failed = failed || !ix.ok();
        }
        if (st.ok()) {
            run.report(
                QCoreApplication::translate("AdminRebuild", "%1: rebuilt in place (%2 records)")
                    .arg(name)
                    .arg(report.rowsCopied));
            // Lost records do not make the status an error, so they are looked at separately. The
            // message names the kept original, the only lead to what was left out.
            if (report.rowsLost > 0) {
                // Rebuilt, but not whole: the administrator must know.
                run.say(QCoreApplication::translate(
                            "AdminRebuild", "%1: %2 records on pages too damaged to read were left "
                                            "out; the damaged original is kept as %3")
                            .arg(name)
                            .arg(report.rowsLost)
                            .arg(report.damagedCopy));
                failed = true;
            }
        } else {
            run.say(QCoreApplication::translate("AdminRebuild", "%1 was not rebuilt: %2")
                        .arg(name, describe(st.error)));
            failed = true;
        }
    }
    // Covers a folder with neither file and a --file choice that is not there.
    if (!any && !failed) {
        run.say(QCoreApplication::translate("AdminRebuild", "no record files to rebuild in %1")
                    .arg(run.dataDir));
        return Failure;
    }
    return failed ? Failure : Success;
}

} // namespace notivar::admin
