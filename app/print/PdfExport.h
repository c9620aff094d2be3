#pragma once

#include "app/print/EntryPrintJob.h"

#include <QPageLayout>
#include <QString>

namespace notivar::print {

// Writes the printed pages of `source` as a PDF file with `layout`'s page,
// and the entries' titles as the PDF's bookmarks. A cancelled or failed
// export leaves no file, and an earlier file of that name as it was. False
// then; `job` tells why, or `fileError` when the finished file could not
// take the earlier one's place.
bool exportPdf(EntryPrintJob& job, const QPageLayout& layout, const QString& path,
               const store::inout::Progress& progress = {}, ErrorInfo* fileError = nullptr);

} // namespace notivar::print
