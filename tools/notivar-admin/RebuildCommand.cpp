// rebuild [--file Notivar|UpDate]: rebuilds the keys of one file or both.
#include "Command.h"

#include "store/SearchMaintenance.h"

namespace notivar::admin {

namespace {
const QString kFileOption = QStringLiteral("file");
}

QList<QCommandLineOption> rebuildOptions() {
    return {QCommandLineOption(kFileOption, QStringLiteral("only this file: Notivar or UpDate"),
                               QStringLiteral("Notivar|UpDate"))};
}

ExitCode runRebuild(const Invocation& run) {
    using namespace store;
    QList<FileId> files{FileId::Notivar, FileId::UpDate};
    if (run.parser.isSet(kFileOption)) {
        const QString wanted = run.parser.value(kFileOption);
        files.clear();
        for (FileId f : {FileId::Notivar, FileId::UpDate})
            if (wanted.compare(QString::fromLatin1(fileName(f)).section('.', 0, 0),
                               Qt::CaseInsensitive) == 0 ||
                wanted.compare(QString::fromLatin1(fileName(f)), Qt::CaseInsensitive) == 0)
                files.append(f);
        if (files.isEmpty()) {
            run.say(QStringLiteral("--file takes Notivar or UpDate, not %1").arg(wanted));
            return UsageError;
        }
    }
    bool failed = false;
    bool any = false;
    for (FileId file : files) {
        const QString name = QString::fromLatin1(fileName(file));
        const EngineStatus st = store::admin::rebuildFile(run.dataDir, file, run.reporter());
        if (st.fault == Fault::Missing) {
            run.report(QStringLiteral("%1: not present, nothing to rebuild").arg(name));
            continue;
        }
        any = true;
        if (st.ok() && file == FileId::Notivar) {
            const EngineStatus ix = store::admin::rebuildSearchIndex(run.dataDir, run.reporter());
            if (ix.ok())
                run.report(QStringLiteral("%1: search index rebuilt").arg(name));
            else
                run.say(QStringLiteral("%1: the search index was not rebuilt: %2")
                            .arg(name, describe(ix.error)));
            failed = failed || !ix.ok();
        }
        if (st.ok()) {
            run.report(QStringLiteral("%1: rebuilt").arg(name));
        } else {
            run.say(QStringLiteral("%1 was not rebuilt: %2").arg(name, describe(st.error)));
            failed = true;
        }
    }
    if (!any && !failed) {
        run.say(QStringLiteral("no record files to rebuild in %1").arg(run.dataDir));
        return Failure;
    }
    return failed ? Failure : Success;
}

} // namespace notivar::admin
