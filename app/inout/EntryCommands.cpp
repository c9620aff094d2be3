/*
 * Runs the File menu's print, preview, PDF, export and import commands from the first question to
 * the final message. Printing, preview and PDF get their entries from chooseEntries() and lay them
 * out with a print job, while export writes the whole list through a file that is committed or
 * cancelled. Import scans the file, shows a preview and only then runs the import with the user's
 * choice. The commands share the provider lookup and the printer, whose page setup also shapes
 * PDFs. A cancelled command ends without a message.
 */
#include "EntryCommands.h"

#include "app/inout/FileChooser.h"
#include "app/inout/ImportPreview.h"
#include "app/inout/PrintPreview.h"
#include "app/inout/ProgressWindow.h"
#include "app/print/EntryPrintJob.h"
#include "app/print/PdfExport.h"
#include "platform/core/ErrorManager.h"
#include "store/core/Context.h"
#include "store/inout/ExportFile.h"
#include "store/inout/Exporter.h"
#include "store/inout/Importer.h"
#include "store/inout/SingleEntry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

namespace notivar::inoutwindows {

using namespace store::inout;

namespace {

struct FormatFilter {
    ExportFormat format;
    const char* filter;
};

// The order here is the order in the export dialog. The chosen filter is compared with these same
// strings afterwards, so a text changed for display must be changed for the comparison as well.
constexpr FormatFilter kFilters[] = {
    {ExportFormat::Csv, "CSV (*.csv)"},
    {ExportFormat::Json, "JSON (*.json)"},
    {ExportFormat::Markdown, "Markdown (*.md)"},
    {ExportFormat::Html, "HTML (*.html)"},
};

// Both forms must be marked for translation in the "EntryCommands" context by the caller, because
// the lookup here sees only variables. 0 takes the plural form.
QString plural(qint64 n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(
        QCoreApplication::translate("EntryCommands", n == 1 ? one : many));
}

// Any existing suffix is kept: with "pdf", "notes" becomes "notes.pdf", but "notes.v2" stays as it
// is because "v2" counts as a suffix.
QString withSuffix(const QString& path, const char* suffix) {
    return QFileInfo(path).suffix().isEmpty() ? path + '.' + QLatin1String(suffix) : path;
}

} // namespace

// The lookup is stored, not its result, so each command asks for the entry list that applies when
// it runs. The printer is held by reference and must outlive this object.
EntryCommands::EntryCommands(QWidget* frame, ProviderLookup provider, QPrinter& printer)
    : QObject(frame), m_frame(frame), m_provider(std::move(provider)), m_printer(printer) {}

EntryCommands::~EntryCommands() = default;

QString EntryCommands::heading(const EntrySource& source) const {
    // One entry names itself ("Entry 12"); a list says what it holds.
    if (dynamic_cast<const store::inout::SingleEntry*>(&source))
        return source.description().replace(0, 1, source.description().at(0).toUpper());
    return QStringLiteral("Entries %1").arg(source.description());
}

// Null means there is nothing more to do: either the message has been shown here or the user
// cancelled, so callers just return.
std::unique_ptr<EntrySource> EntryCommands::chooseEntries() {
    EntryListProvider* provider = m_provider ? m_provider() : nullptr;
    if (!provider) {
        ErrorManager::instance().show(Msg::NothingToPrint);
        return nullptr;
    }
    // The question is asked only when an entry is highlighted; otherwise the whole list is taken
    // at once.
    std::unique_ptr<EntrySource> highlighted = provider->highlightedEntry();
    if (highlighted) {
        // Yes goes on to the whole list, No keeps the highlighted entry, and any other answer
        // cancels the command.
        switch (ErrorManager::instance().show(Msg::PrintWhichEntries)) {
        case Yes:
            break;
        case No:
            return highlighted;
        default:
            return nullptr;
        }
    }
    std::unique_ptr<EntrySource> listed = provider->listedEntries();
    if (!listed) // a search window without a query it can search
        ErrorManager::instance().show(Msg::NothingToPrint);
    return listed;
}

void EntryCommands::print() {
    std::unique_ptr<EntrySource> source = chooseEntries();
    if (source)
        printEntries(*source);
}

void EntryCommands::printEntries(EntrySource& source) {
    QPrintDialog dialog(&m_printer, m_frame);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // Which entries to print was settled before this dialog, so it offers no selection of its own.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    print::EntryPrintJob job(source, heading(source));
    // Printed to a file, the entries are a PDF file like Export as PDF's:
    // readable by the owner only, whole or not at all, with bookmarks.
    const QString toFile = m_printer.outputFileName();
    bool printed;
    ErrorInfo fileError;
    {
        // The progress window lives only in this block, so it is gone before an error message
        // appears.
        ProgressWindow progress(m_frame, QCoreApplication::translate("EntryCommands", "Printing…"));
        printed = toFile.isEmpty()
                      ? job.print(m_printer, progress.progress())
                      : print::exportPdf(job, m_printer, toFile, progress.progress(), &fileError);
    }
    // A cancelled job is not an error. When the job's own outcome is ok the fault lies with the
    // output file, so fileError is shown; otherwise the job's error is.
    if (!printed && !job.cancelled())
        ErrorManager::instance().show(Msg::PrintError, {},
                                      job.outcome().ok() ? fileError : job.outcome().error);
}

void EntryCommands::printPreview() {
    std::unique_ptr<EntrySource> source = chooseEntries();
    if (!source)
        return;
    // The preview only records the wish to print. Printing waits until the block has destroyed the
    // preview and its job, and then lays the same source out again in a new job.
    bool print = false;
    {
        print::EntryPrintJob job(*source, heading(*source));
        PrintPreview preview(job, m_printer, m_frame);
        // The pages are laid out before the window is shown, so a failed or cancelled layout never
        // opens an empty preview.
        if (!preview.layOut()) {
            if (!job.cancelled())
                ErrorManager::instance().show(Msg::PrintError, {}, job.outcome().error);
            return;
        }
        // The lambda writes to a local by reference, which holds because the preview that sends
        // the signal is destroyed before that local.
        connect(&preview, &PrintPreview::printRequested, this, [&] { print = true; });
        // Most of the screen, so a page can be read as it is.
        if (const QScreen* screen = m_frame ? m_frame->screen() : nullptr)
            preview.resize(screen->availableSize() * 0.8);
        preview.exec();
    }
    // Print from the preview: the print dialog, then the same entries.
    if (print)
        printEntries(*source);
}

void EntryCommands::exportPdf() {
    std::unique_ptr<EntrySource> source = chooseEntries();
    if (!source)
        return;
    QString path =
        FileChooser::saveFile(m_frame, FileChooser::Kind::Pdf,
                              QCoreApplication::translate("EntryCommands", "Export as PDF"),
                              QCoreApplication::translate("EntryCommands", "PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // The suffix is completed before the path is used, so the progress text, the file and an error
    // message all name the same file.
    path = withSuffix(path, "pdf");
    print::EntryPrintJob job(*source, heading(*source));
    bool written;
    ErrorInfo fileError;
    {
        ProgressWindow progress(m_frame, QCoreApplication::translate("EntryCommands", "Writing %1…")
                                             .arg(QFileInfo(path).fileName()));
        // Only the page layout is taken from the printer here; the output goes to the chosen path.
        written =
            print::exportPdf(job, m_printer.pageLayout(), path, progress.progress(), &fileError);
    }
    if (!written && !job.cancelled())
        ErrorManager::instance().show(Msg::ExportError, path,
                                      job.outcome().ok() ? fileError : job.outcome().error);
}

void EntryCommands::exportEntries() {
    // Export does not go through chooseEntries(): it takes the whole list even when an entry is
    // highlighted.
    EntryListProvider* provider = m_provider ? m_provider() : nullptr;
    if (!provider) {
        ErrorManager::instance().show(Msg::NothingToPrint);
        return;
    }
    QStringList filters;
    for (const FormatFilter& f : kFilters)
        filters << QLatin1String(f.filter);
    QString chosen;
    QString path = FileChooser::saveFile(m_frame, FileChooser::Kind::Export,
                                         QCoreApplication::translate("EntryCommands", "Export"),
                                         filters.join(QStringLiteral(";;")), &chosen);
    if (path.isEmpty())
        return;
    // The file's suffix decides, else the filter chosen.
    std::optional<ExportFormat> format = exportFormatByName(QFileInfo(path).suffix());
    // The filter counts only when the suffix named no format: "notes" with the JSON filter is
    // written as JSON.
    for (const FormatFilter& f : kFilters)
        if (!format && chosen == QLatin1String(f.filter))
            format = f.format;
    // Reached when the filter matches none of ours, as when a preset file name answered the dialog
    // and left the filter text empty.
    if (!format)
        format = ExportFormat::Csv;
    // Only a name without a suffix gets the format's own; an unknown suffix stays, whatever format
    // was settled on.
    path = withSuffix(path, exportSuffix(*format));

    // The entries are fetched before the file is opened, so an empty-handed export never gets as
    // far as the file.
    std::unique_ptr<EntrySource> source = provider->listedEntries();
    if (!source) {
        ErrorManager::instance().show(Msg::NothingToPrint);
        return;
    }
    store::inout::ExportFile file(path);
    if (!file.open()) {
        ErrorManager::instance().show(Msg::ExportError, path, file.error());
        return;
    }
    ExportReport report;
    store::Outcome out;
    {
        ProgressWindow progress(m_frame, QCoreApplication::translate("EntryCommands", "Writing %1…")
                                             .arg(QFileInfo(path).fileName()));
        out = store::inout::exportEntries(*source, *format, file, report, progress.progress());
    }
    // Failure and cancellation both give the file up, but only failure is reported.
    if (!out.ok() || report.cancelled) {
        file.cancel();
        if (!out.ok())
            ErrorManager::instance().show(Msg::ExportError, path, out.error);
        return;
    }
    // Committing can itself fail, so success is not assumed once the entries are written.
    if (!file.commit())
        ErrorManager::instance().show(Msg::ExportError, path, file.error());
}

void EntryCommands::importEntries() {
    const QString path = FileChooser::openFile(
        m_frame, FileChooser::Kind::Import, QCoreApplication::translate("EntryCommands", "Import"),
        QCoreApplication::translate("EntryCommands", "Entries (*.csv *.json);;All files (*)"));
    if (path.isEmpty())
        return;
    const std::optional<ImportFormat> format = importFormatOf(path);
    if (!format) {
        ErrorManager::instance().show(
            Msg::ImportError, path,
            {QCoreApplication::translate("EntryCommands", "The file cannot be read"), 0});
        return;
    }
    // A context of its own: the import meets the windows' contexts in the
    // files, as another station would.
    store::Context context;
    Importer importer(context, path, *format);
    ImportSummary summary;
    ImportOptions options;
    // The scan collects up to 50 rows for the preview; the run further down sets this to 0 because
    // nobody looks at them then.
    options.previewRows = 50;
    store::Outcome scanned;
    {
        ProgressWindow progress(m_frame, QCoreApplication::translate("EntryCommands", "Reading %1…")
                                             .arg(QFileInfo(path).fileName()));
        scanned = importer.scan(summary, options, progress.progress());
    }
    // Cancellation is checked before the outcome, so stopping the scan is not reported as an
    // import error.
    if (summary.cancelled)
        return;
    if (!scanned.ok()) {
        ErrorManager::instance().show(Msg::ImportError, path, scanned.error);
        return;
    }
    ImportPreview preview(path, summary, m_frame);
    if (preview.exec() != QDialog::Accepted)
        return;
    // The user's decision on refused rows is passed on to the run, which uses the same importer as
    // the scan.
    options.skipRefused = preview.skipRefused();
    options.previewRows = 0;
    // A fresh summary, so the closing message counts what the run did and not what the scan
    // foresaw.
    ImportSummary done;
    store::Outcome out;
    {
        ProgressWindow progress(m_frame,
                                QCoreApplication::translate("EntryCommands", "Importing %1…")
                                    .arg(QFileInfo(path).fileName()));
        out = importer.run(done, options, progress.progress());
    }
    if (done.cancelled)
        return;
    // An ok outcome can still have written nothing. The reason shown is the first that applies:
    // the outcome's error, a problem with the file as a whole, or the number of refused rows, as
    // in "3 rows were refused".
    if (!out.ok() || !done.written) {
        const ErrorInfo why =
            !out.ok() ? out.error
            : done.fileProblem
                ? ErrorInfo{done.fileProblem->where + QStringLiteral(": ") +
                                done.fileProblem->reason,
                            0}
                : ErrorInfo{QCoreApplication::translate("EntryCommands", "%1 rows were refused")
                                .arg(done.refused),
                            0};
        ErrorManager::instance().show(Msg::ImportError, path, why);
        return;
    }
    // Looked up after the import, so the list that is current now is told about the new entries.
    if (EntryListProvider* provider = m_provider ? m_provider() : nullptr)
        provider->entriesAdded();
    // With 1 entry, no category and 2 systems the text reads "1 entry, 0 new categories and 2 new
    // operating systems were added".
    ErrorManager::instance().show(
        Msg::ImportComplete, path, {},
        QCoreApplication::translate("EntryCommands", "%1, %2 and %3 were added")
            .arg(plural(done.newEntries, QT_TRANSLATE_NOOP("EntryCommands", "entry"),
                        QT_TRANSLATE_NOOP("EntryCommands", "entries")),
                 plural(done.newCategories, QT_TRANSLATE_NOOP("EntryCommands", "new category"),
                        QT_TRANSLATE_NOOP("EntryCommands", "new categories")),
                 plural(done.newSystems, QT_TRANSLATE_NOOP("EntryCommands", "new operating system"),
                        QT_TRANSLATE_NOOP("EntryCommands", "new operating systems"))));
}

} // namespace notivar::inoutwindows
