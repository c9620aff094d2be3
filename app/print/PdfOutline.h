#pragma once

#include "app/print/EntryPrintJob.h"

#include <QIODevice>
#include <QList>
#include <QString>

namespace notivar::print {

// Qt's PDF writer (6.4) makes no outline. This reads the PDF it wrote at
// `pagesPath` and writes it to `out` with the entries as its bookmarks:
// the catalogue keeps everything else it holds (/Metadata, /OutputIntents,
// …), the page streams are copied as they are, and the input is read
// strictly, so a file Qt could not finish is refused rather than mended.
// False with `error` set when the input cannot be read or `out` refuses a
// write; what reached `out` is then incomplete.
bool addPdfOutline(const QString& pagesPath, QIODevice& out, const QList<PrintBookmark>& bookmarks,
                   QString* error);

} // namespace notivar::print
