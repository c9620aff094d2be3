#include "PdfExport.h"

#include "app/print/PdfOutline.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace notivar::print {

bool exportPdf(EntryPrintJob& job, const QPageLayout& layout, const QString& path,
               const store::inout::Progress& progress, ErrorInfo* fileError) {
    // Written beside the target and renamed over it when whole, so a cancel
    // or a failure never costs the user an earlier file of that name.
    QString part;
    do {
        part = path + QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8,
                                                     16, QLatin1Char('0'));
    } while (QFileInfo::exists(part));
    bool printed = false;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part);
        printer.setPageLayout(layout);
        printer.setCreator(QStringLiteral("Notivar"));
        printer.setDocName(QStringLiteral("Notivar entries"));
        printed = job.print(printer, progress);
    } // the printer's end of the file is written when it goes
    if (!printed) {
        QFile::remove(part);
        return false;
    }
    QString error;
    if (!addPdfOutline(part, job.bookmarks(), &error)) {
        // The pages are there; only the bookmarks are missing.
        qWarning("PDF bookmarks not added: %s", qPrintable(error));
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) !=
        0) {
        const int code = errno;
        if (fileError)
            *fileError = {QString::fromLocal8Bit(std::strerror(code)), code};
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace notivar::print
