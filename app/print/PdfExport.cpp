#include "PdfExport.h"

#include "app/print/PdfOutline.h"
#include "store/inout/ExportFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <sys/statvfs.h>

namespace notivar::print {

bool exportPdf(EntryPrintJob& job, QPrinter& printer, const QString& path,
               const store::inout::Progress& progress, ErrorInfo* fileError) {
    const auto failed = [&](const ErrorInfo& error) {
        if (fileError)
            *fileError = error;
        return false;
    };
    // The finished file is written beside the target and renamed over it
    // when whole, so a cancel or a failure never costs the user an earlier
    // file of that name.
    store::inout::ExportFile out(path);
    if (!out.open())
        return failed(out.error());
    // Qt's pages go to a file of their own first (QTemporaryFile makes it
    // readable by its owner only), where the outline step reads them.
    const bool beside = out.writingName() != path;
    QTemporaryFile pages(
        (beside ? out.writingName() : QDir::temp().filePath(QStringLiteral("notivar-pages"))) +
        QStringLiteral(".XXXXXX"));
    if (!pages.open())
        return failed({pages.errorString(), 0});
    pages.close(); // the printer opens it by name
    const QString previousName = printer.outputFileName();
    const QPrinter::OutputFormat previousFormat = printer.outputFormat();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pages.fileName());
    const bool printed = job.print(printer, progress);
    printer.setOutputFormat(previousFormat);
    printer.setOutputFileName(previousName);
    if (!printed)
        return false; // `out` and `pages` remove their files
    QString error;
    if (!addPdfOutline(pages.fileName(), out, job.bookmarks(), &error)) {
        ErrorInfo failure = out.error().code != 0 ? out.error() : ErrorInfo{error, 0};
        // Pages cut short on a disk that is now full: that is the reason.
        struct statvfs disk;
        if (failure.code == 0 &&
            ::statvfs(QFile::encodeName(pages.fileName()).constData(), &disk) == 0 &&
            disk.f_bavail == 0)
            failure = {QString::fromLocal8Bit(std::strerror(ENOSPC)), ENOSPC};
        out.cancel();
        return failed(failure);
    }
    if (!out.commit())
        return failed(out.error());
    return true;
}

bool exportPdf(EntryPrintJob& job, const QPageLayout& layout, const QString& path,
               const store::inout::Progress& progress, ErrorInfo* fileError) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(layout);
    printer.setCreator(QStringLiteral("Notivar"));
    printer.setDocName(QStringLiteral("Notivar entries"));
    return exportPdf(job, printer, path, progress, fileError);
}

} // namespace notivar::print
