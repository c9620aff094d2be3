#pragma once

#include "app/print/EntryPrintJob.h"

#include <QPageLayout>
#include <QString>

class QPrinter;

namespace notivar::print {

// Writes the printed pages of `source` as a PDF file with `layout`'s page,
// and the entries' titles as the PDF's bookmarks. The file is readable by
// its owner only. A cancelled or failed export leaves no file, and an
// earlier file of that name as it was. False then; `job` tells why, or
// `fileError` when a step of writing the file failed.
bool exportPdf(EntryPrintJob& job, const QPageLayout& layout, const QString& path,
               const store::inout::Progress& progress = {}, ErrorInfo* fileError = nullptr);

// The same with the settings of `printer` (its page, copies, colour…), as
// when the print dialog prints to a file. The printer's output file name is
// restored afterwards.
bool exportPdf(EntryPrintJob& job, QPrinter& printer, const QString& path,
               const store::inout::Progress& progress = {}, ErrorInfo* fileError = nullptr);

} // namespace notivar::print
