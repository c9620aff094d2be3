// import FILE [--dry-run] [--skip-refused]: the entries of a CSV or JSON
// file (as export writes them, or a CSV naming its columns in any order)
// added to the store in one transaction, each with its journal record.
#include "Command.h"
#include "ProgressLine.h"

#include "store/core/Context.h"
#include "store/inout/Importer.h"

#include <QFileInfo>

namespace notivar::admin {

namespace {

QString plural(qint64 n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

QList<QCommandLineOption> importOptions() {
    return {
        {QStringLiteral("dry-run"),
         QStringLiteral("read and check the whole file, report what would be added and every "
                        "problem, write nothing")},
        {QStringLiteral("skip-refused"),
         QStringLiteral("import the good entries of a file that has refused ones")},
    };
}

ExitCode runImport(const Invocation& run) {
    using namespace store;
    const QString path = run.path(run.arguments.first());
    if (!QFileInfo(path).isFile()) {
        run.say(QStringLiteral("%1: no such file").arg(path));
        return Failure;
    }
    const std::optional<inout::ImportFormat> format = inout::importFormatOf(path);
    if (!format) {
        run.say(QStringLiteral("%1 cannot be read").arg(path));
        return Failure;
    }
    const bool dryRun = run.parser.isSet(QStringLiteral("dry-run"));
    inout::ImportOptions options;
    options.skipRefused = run.parser.isSet(QStringLiteral("skip-refused"));
    Context context;
    inout::Importer importer(context, path, *format);
    if (!dryRun)
        run.say(QStringLiteral("the import holds the write lock of Notivar.TPS and UpDate.TPS "
                               "until it ends; other stations wait for it"));
    inout::ImportSummary summary;
    const auto progress = [&](qint64 done, qint64 total) {
        run.progress.show(dryRun ? QStringLiteral("Checking") : QStringLiteral("Importing"), done,
                          total);
        return true;
    };
    const Outcome outcome = dryRun ? importer.scan(summary, options, progress)
                                   : importer.run(summary, options, progress);
    run.progress.clear();
    for (const inout::ImportProblem& p : std::as_const(summary.problems))
        run.say(QStringLiteral("%1: %2: %3").arg(QFileInfo(path).fileName(), p.where, p.reason));
    if (!outcome.ok()) {
        run.say(
            QStringLiteral("import failed, nothing was added: %1").arg(outcome.error.errorText()));
        return Failure;
    }
    const QString numbers = summary.newEntries == 0 ? QString()
                            : summary.numbersKept
                                ? QStringLiteral(", numbers kept from the file")
                                : QStringLiteral(", numbered from %1").arg(summary.firstNumber);
    const QString counts =
        QStringLiteral("%1%2, %3, %4, %5 of %6 refused")
            .arg(plural(summary.newEntries, "entry", "entries"), numbers,
                 plural(summary.newCategories, "new category", "new categories"),
                 plural(summary.newSystems, "new operating system", "new operating systems"))
            .arg(summary.refused)
            .arg(plural(summary.rows, "row", "rows"));
    // Names spelt otherwise than on file are taken as the entry form takes them.
    for (const QString& match : inout::matchedNameTexts(summary))
        run.report(QStringLiteral("takes %1").arg(match));
    if (dryRun) {
        run.report(QStringLiteral("would add %1").arg(counts));
        return summary.importable(options.skipRefused) ? Success : Failure;
    }
    if (!summary.written) {
        run.report(QStringLiteral("nothing was added (%1)").arg(counts));
        return Failure;
    }
    run.report(QStringLiteral("added %1").arg(counts));
    return Success;
}

} // namespace notivar::admin
