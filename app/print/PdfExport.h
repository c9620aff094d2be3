#pragma once

#include "app/print/EntryPrintJob.h"

#include <QPageLayout>
#include <QString>

namespace notivar::print {

// Writes the printed pages of `source` as a PDF file with `layout`'s page,
// and the entries' titles as the PDF's bookmarks. A cancelled or failed
// export leaves no file. False then; `job` tells why.
bool exportPdf(EntryPrintJob& job, const QPageLayout& layout, const QString& path,
               const store::inout::Progress& progress = {});

} // namespace notivar::print
