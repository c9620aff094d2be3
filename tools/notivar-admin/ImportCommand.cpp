// import FILE [--dry-run] [--skip-refused]: the entries of a CSV or JSON
// file (as export writes them, or a CSV naming its columns in any order)
// added to the store in one transaction, each with its journal record.
// import FILE --journal [--dry-run]: the records of a journal file (export
// --journal) appended to the journal, keeping their entries, kinds, times
// and authors.
#include "Command.h"
#include "ProgressLine.h"

#include "store/core/Context.h"
#include "store/inout/Importer.h"
#include "store/inout/JournalFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace notivar::admin {

namespace {

// `one` and `many` are texts of this file's context.
QString plural(qint64 n, const char* one, const char* many) {
    // Only 1 takes the singular, so 0 gives "0 entries". Callers must wrap both texts in
    // QT_TRANSLATE_NOOP: translate() gets a variable here, from which the translation tools cannot
    // collect the words.
    return QStringLiteral("%1 %2").arg(n).arg(
        QCoreApplication::translate("AdminImport", n == 1 ? one : many));
}

} // namespace

QList<QCommandLineOption> importOptions() {
    return {
        {QStringLiteral("dry-run"),
         QCoreApplication::translate(
             "AdminImport", "read and check the whole file, report what would be added and every "
                            "problem, write nothing")},
        {QStringLiteral("skip-refused"),
         QCoreApplication::translate("AdminImport",
                                     "import the good entries of a file that has refused ones")},
        {QStringLiteral("journal"),
         QCoreApplication::translate(
             "AdminImport", "FILE holds journal records (export --journal): append them to the "
                            "journal, each with its entry, kind, time and author; all or none")},
    };
}

namespace {

// Handles the --journal form. The result has two layers: outcome tells whether the import could be
// carried out, and summary.problems tells what is wrong with the file's records. Success needs a
// good outcome and an empty problem list, in a dry run too.
ExitCode importJournal(const Invocation& run, const QString& path) {
    using namespace store;
    // Refused before a Context exists. Leaving out single records would go against the all-or-none
    // rule of a journal import.
    if (run.parser.isSet(QStringLiteral("skip-refused"))) {
        run.say(QCoreApplication::translate(
            "AdminImport", "--journal takes no --skip-refused: a journal is imported whole"));
        return UsageError;
    }
    const bool dryRun = run.parser.isSet(QStringLiteral("dry-run"));
    Context context;
    inout::JournalImportSummary summary;
    const Outcome outcome = inout::importJournal(context, path, dryRun, summary);
    // Printed before the outcome is looked at, so the details are seen even when the import then
    // counts as failed. as_const keeps the loop from detaching the Qt list.
    for (const inout::ImportProblem& p : std::as_const(summary.problems))
        run.say(QStringLiteral("%1: %2: %3").arg(QFileInfo(path).fileName(), p.where, p.reason));
    if (!outcome.ok()) {
        run.say(QCoreApplication::translate("AdminImport", "import failed, nothing was added: %1")
                    .arg(outcome.error.errorText()));
        return Failure;
    }
    const QString counts =
        plural(summary.records, QT_TRANSLATE_NOOP("AdminImport", "journal record"),
               QT_TRANSLATE_NOOP("AdminImport", "journal records"));
    // The file was read but has problems. This comes before the dry-run branch, so a dry run on
    // such a file ends in Failure as well and never prints "would add".
    if (!summary.problems.isEmpty()) {
        run.report(
            QCoreApplication::translate("AdminImport", "nothing was added: %1 in the file")
                .arg(plural(summary.problems.size(), QT_TRANSLATE_NOOP("AdminImport", "problem"),
                            QT_TRANSLATE_NOOP("AdminImport", "problems"))));
        return Failure;
    }
    if (dryRun) {
        run.report(QCoreApplication::translate("AdminImport", "would add %1").arg(counts));
        return Success;
    }
    // A file without records is no error. It has no first number to name, so the text leaves that
    // out.
    run.report(summary.records == 0
                   ? QCoreApplication::translate("AdminImport", "added no journal records")
                   : QCoreApplication::translate("AdminImport", "added %1, numbered from %2")
                         .arg(counts)
                         .arg(summary.firstNumber));
    return Success;
}

} // namespace

// Picks the way by option and file: --journal goes to importJournal(), anything else through an
// Importer, which either scans or writes. Both modes fill the same summary, from which one set of
// texts is built. A FILE argument must be present when this is called, as first() needs a
// non-empty list.
ExitCode runImport(const Invocation& run) {
    using namespace store;
    const QString path = run.path(run.arguments.first());
    if (!QFileInfo(path).isFile()) {
        run.say(QCoreApplication::translate("AdminImport", "%1: no such file").arg(path));
        return Failure;
    }
    // Branches off before the format is worked out, because that choice concerns files of entries
    // only.
    if (run.parser.isSet(QStringLiteral("journal")))
        return importJournal(run, path);
    const std::optional<inout::ImportFormat> format = inout::importFormatOf(path);
    if (!format) {
        run.say(QCoreApplication::translate("AdminImport", "%1 cannot be read").arg(path));
        return Failure;
    }
    const bool dryRun = run.parser.isSet(QStringLiteral("dry-run"));
    inout::ImportOptions options;
    options.skipRefused = run.parser.isSet(QStringLiteral("skip-refused"));
    Context context;
    inout::Importer importer(context, path, *format);
    // Said before run() starts, since the wait of the other stations begins with it. A dry run
    // skips the warning.
    if (!dryRun)
        run.say(QCoreApplication::translate(
            "AdminImport", "the import holds the write lock of Notivar.TPS and UpDate.TPS "
                           "until it ends; other stations wait for it"));
    inout::ImportSummary summary;
    // Passed on to the progress line, which shows a percentage when total is above 0 and otherwise
    // takes done as seconds.
    const auto progress = [&](qint64 done, qint64 total) {
        run.progress.show(dryRun ? QCoreApplication::translate("AdminImport", "Checking")
                                 : QCoreApplication::translate("AdminImport", "Importing"),
                          done, total);
        return true;
    };
    // scan() and run() get the same options and callback, so a dry run reports on the terms the
    // real import would have.
    const Outcome outcome = dryRun ? importer.scan(summary, options, progress)
                                   : importer.run(summary, options, progress);
    run.progress.clear();
    for (const inout::ImportProblem& p : std::as_const(summary.problems))
        run.say(QStringLiteral("%1: %2: %3").arg(QFileInfo(path).fileName(), p.where, p.reason));
    if (!outcome.ok()) {
        run.say(QCoreApplication::translate("AdminImport", "import failed, nothing was added: %1")
                    .arg(outcome.error.errorText()));
        return Failure;
    }
    // Carries its own leading comma because it is set directly behind the entry count; with no new
    // entries it is empty and leaves no stray comma.
    const QString numbers =
        summary.newEntries == 0 ? QString()
        : summary.numbersKept
            ? QCoreApplication::translate("AdminImport", ", numbers kept from the file")
            : QCoreApplication::translate("AdminImport", ", numbered from %1")
                  .arg(summary.firstNumber);
    // Reads, for example, "3 entries, numbered from 120, 1 new category, 0 new operating systems,
    // 2 of 5 rows refused". The refused count is a bare number, and the noun comes from the total
    // of rows.
    const QString counts =
        QCoreApplication::translate("AdminImport", "%1%2, %3, %4, %5 of %6 refused")
            .arg(plural(summary.newEntries, QT_TRANSLATE_NOOP("AdminImport", "entry"),
                        QT_TRANSLATE_NOOP("AdminImport", "entries")),
                 numbers,
                 plural(summary.newCategories, QT_TRANSLATE_NOOP("AdminImport", "new category"),
                        QT_TRANSLATE_NOOP("AdminImport", "new categories")),
                 plural(summary.newSystems,
                        QT_TRANSLATE_NOOP("AdminImport", "new operating system"),
                        QT_TRANSLATE_NOOP("AdminImport", "new operating systems")))
            .arg(summary.refused)
            .arg(plural(summary.rows, QT_TRANSLATE_NOOP("AdminImport", "row"),
                        QT_TRANSLATE_NOOP("AdminImport", "rows")));
    // Names spelt otherwise than on file are taken as the entry form takes them.
    for (const QString& match : inout::matchedNameTexts(summary))
        run.report(QCoreApplication::translate("AdminImport", "takes %1").arg(match));
    // The exit code answers whether the file could be imported with these options, so a script can
    // test a file first. With refused rows it can thus depend on --skip-refused.
    if (dryRun) {
        run.report(QCoreApplication::translate("AdminImport", "would add %1").arg(counts));
        return summary.importable(options.skipRefused) ? Success : Failure;
    }
    // The import ran without an error yet wrote nothing. That is still a Failure for the caller,
    // and the counts in brackets show what was found.
    if (!summary.written) {
        run.report(
            QCoreApplication::translate("AdminImport", "nothing was added (%1)").arg(counts));
        return Failure;
    }
    run.report(QCoreApplication::translate("AdminImport", "added %1").arg(counts));
    return Success;
}

} // namespace notivar::admin
