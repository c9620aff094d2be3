// export [--format F] [--output FILE] [--query Q] [--order O]: every entry
// (or a search's results) as CSV, JSON, Markdown or HTML, on stdout or in
// FILE (written whole or not at all, readable by its owner only).
// export --journal [--output FILE]: the journal instead, as JSON.
#include "Command.h"
#include "ProgressLine.h"

#include "store/core/Backend.h"
#include "store/core/Context.h"
#include "store/inout/ExportFile.h"
#include "store/inout/Exporter.h"
#include "store/inout/JournalFile.h"
#include "store/inout/OrderedEntries.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace notivar::admin {

namespace {

// Writes entries or journal records to a file or to standard output. runExport passes --journal on
// to exportJournal; otherwise it settles the format and order and picks a source, either search
// results or entries in key order. Both ways open the target with openOutput, let the store write
// into it and end in finishOutput, which commits or cancels. Options and the store's presence are
// checked before the target is opened, so a refused call does not touch it.
std::optional<store::Key> orderByName(const QString& name) {
    // Case does not matter: "OS" and "os" choose the same key. An unknown name gives nullopt,
    // which runExport answers with a usage error.
    const QString n = name.toLower();
    if (n == QLatin1String("number"))
        return store::Key::TivetRecordNumber;
    if (n == QLatin1String("os"))
        return store::Key::TivetOsCatTitle;
    if (n == QLatin1String("category"))
        return store::Key::TivetCatOsTitle;
    if (n == QLatin1String("title"))
        return store::Key::TivetTitle;
    return std::nullopt;
}

} // namespace

QList<QCommandLineOption> exportOptions() {
    // format and order have default values, so value() gives "csv" or "number" when the option was
    // not given, while isSet() stays false. exportJournal relies on that difference.
    return {
        {QStringLiteral("format"),
         QCoreApplication::translate("AdminExport", "csv (the default), json, md or html"),
         QCoreApplication::translate("AdminExport", "FORMAT"), QStringLiteral("csv")},
        {QStringLiteral("output"),
         QCoreApplication::translate("AdminExport", "the file to write (default: standard output)"),
         QCoreApplication::translate("AdminExport", "FILE")},
        {QStringLiteral("query"),
         QCoreApplication::translate("AdminExport",
                                     "only the entries a search for Q finds, best first"),
         QStringLiteral("Q")},
        {QStringLiteral("order"),
         QCoreApplication::translate(
             "AdminExport", "number (the default), os, category or title; the latter three leave "
                            "out entries whose key fields are all blank, as the browse does"),
         QCoreApplication::translate("AdminExport", "ORDER"), QStringLiteral("number")},
        {QStringLiteral("journal"),
         QCoreApplication::translate(
             "AdminExport", "the journal's records (every saved copy, with its entry, kind, time "
                            "and author) instead of the entries, as JSON; import --journal reads "
                            "them back")},
    };
}

namespace {

// Where an export goes: --output's file (owner-only, renamed over the target
// once whole) or standard output. None when the file cannot be made, said.
std::unique_ptr<store::inout::ExportFile> openOutput(const Invocation& run, bool toFile) {
    // Either way the pointer takes ownership of the object. Only a real file is opened here.
    std::unique_ptr<store::inout::ExportFile> file(
        toFile ? new store::inout::ExportFile(run.path(run.parser.value(QStringLiteral("output"))))
               : store::inout::ExportFile::standardOutput());
    if (toFile && !file->open()) {
        run.say(QStringLiteral("%1: %2").arg(file->fileName(), file->errorString()));
        return nullptr;
    }
    return file;
}

// Keeps the file only when the whole export went in. `failed` waits for the
// reason, `written` for the file's name.
ExitCode finishOutput(const Invocation& run, store::inout::ExportFile& file,
                      const store::Outcome& outcome, bool toFile, const QString& failed,
                      const QString& written) {
    // The caller has already filled in the count, so the reason takes the placeholder that is
    // left: "export failed after 12 entries: %2" becomes the full message. The output is
    // cancelled, not committed, so a partial export does not replace the target.
    if (!outcome.ok()) {
        run.say(failed.arg(outcome.error.errorText()));
        file.cancel();
        return Failure;
    }
    // Writing every record is not enough: if the commit fails, so does the command.
    if (!file.commit()) {
        run.say(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
        return Failure;
    }
    // report() writes to stdout, so without this test the line would end up inside an export sent
    // there.
    if (toFile)
        run.report(written.arg(file.fileName()));
    return Success;
}

ExitCode exportJournal(const Invocation& run) {
    using namespace store;
    // These options choose or sort entries, so with --journal they are refused rather than
    // ignored.
    for (const char* other : {"query", "order"})
        if (run.parser.isSet(QLatin1String(other))) {
            run.say(QCoreApplication::translate("AdminExport", "--journal takes no --%1")
                        .arg(QLatin1String(other)));
            return UsageError;
        }
    // isSet comes first because the default is csv: without it a plain --journal would be refused.
    // --format JSON passes, as case is ignored.
    if (run.parser.isSet(QStringLiteral("format")) &&
        run.parser.value(QStringLiteral("format")).toLower() != QLatin1String("json")) {
        run.say(QCoreApplication::translate("AdminExport", "--journal is written as json only"));
        return UsageError;
    }
    if (!backend().storeExists()) {
        run.say(
            QCoreApplication::translate("AdminExport", "no record files in %1").arg(run.dataDir));
        return Failure;
    }
    const bool toFile = run.parser.isSet(QStringLiteral("output"));
    const std::unique_ptr<store::inout::ExportFile> file = openOutput(run, toFile);
    if (!file)
        return Failure;
    Context context;
    inout::JournalExportReport report;
    const Outcome outcome = inout::exportJournal(context, *file, report);
    // The texts are made after the export has returned, so report.records holds the final count,
    // also when it failed part way.
    return finishOutput(
        run, *file, outcome, toFile,
        QCoreApplication::translate("AdminExport", "export failed after %1 journal records: %2")
            .arg(report.records),
        QCoreApplication::translate("AdminExport", "%1 journal records written to %2")
            .arg(report.records));
}

} // namespace

ExitCode runExport(const Invocation& run) {
    using namespace store;
    // Handled before the format is looked at, since the journal has its own rules for the other
    // options.
    if (run.parser.isSet(QStringLiteral("journal")))
        return exportJournal(run);
    const std::optional<inout::ExportFormat> format =
        inout::exportFormatByName(run.parser.value(QStringLiteral("format")));
    if (!format) {
        run.say(
            QCoreApplication::translate("AdminExport", "unknown format %1 (csv, json, md or html)")
                .arg(run.parser.value(QStringLiteral("format"))));
        return UsageError;
    }
    // The order is checked with --query too, though search results keep their own order, best
    // first.
    const std::optional<Key> order = orderByName(run.parser.value(QStringLiteral("order")));
    if (!order) {
        run.say(QCoreApplication::translate("AdminExport",
                                            "unknown order %1 (number, os, category or title)")
                    .arg(run.parser.value(QStringLiteral("order"))));
        return UsageError;
    }
    // An export never makes the files it reads.
    if (!backend().storeExists()) {
        run.say(
            QCoreApplication::translate("AdminExport", "no record files in %1").arg(run.dataDir));
        return Failure;
    }
    // Declared before source and so destroyed after it: the source is made from this context.
    Context context;
    std::unique_ptr<inout::EntrySource> source;
    if (run.parser.isSet(QStringLiteral("query"))) {
        QString error;
        source = inout::searchResults(context, run.parser.value(QStringLiteral("query")), &error);
        // A query that gives no source ends as a failure with the search's own message, not as a
        // usage error.
        if (!source) {
            run.say(QStringLiteral("--query: %1").arg(error));
            return Failure;
        }
    } else {
        source = std::make_unique<inout::OrderedEntries>(context, *order);
    }

    const bool toFile = run.parser.isSet(QStringLiteral("output"));
    const std::unique_ptr<store::inout::ExportFile> file = openOutput(run, toFile);
    if (!file)
        return Failure;
    inout::ExportReport report;
    // The entries are drawn from the source and written in the chosen format in one call; the
    // callback shows how far it has come.
    const Outcome outcome =
        inout::exportEntries(*source, *format, *file, report, [&](qint64 done, qint64 total) {
            run.progress.show(QCoreApplication::translate("AdminExport", "Exporting"), done, total);
            return true;
        });
    // The progress line is cleared before finishOutput speaks, whether the export succeeded or
    // not, so that its message starts on an empty line.
    run.progress.clear();
    return finishOutput(
        run, *file, outcome, toFile,
        QCoreApplication::translate("AdminExport", "export failed after %1 entries: %2")
            .arg(report.entries),
        QCoreApplication::translate("AdminExport", "%1 entries written to %2").arg(report.entries));
}

} // namespace notivar::admin
