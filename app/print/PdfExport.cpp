#include "PdfExport.h"

#include "app/print/PdfOutline.h"

#include <QFile>
#include <QPrinter>

namespace notivar::print {

bool exportPdf(EntryPrintJob& job, const QPageLayout& layout, const QString& path,
               const store::inout::Progress& progress) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(layout);
    printer.setCreator(QStringLiteral("Notivar"));
    printer.setDocName(QStringLiteral("Notivar entries"));
    if (!job.print(printer, progress)) {
        QFile::remove(path);
        return false;
    }
    QString error;
    if (!addPdfOutline(path, job.bookmarks(), &error)) {
        // The pages are there; only the bookmarks are missing.
        qWarning("PDF bookmarks not added: %s", qPrintable(error));
    }
    return true;
}

} // namespace notivar::print
