#pragma once

#include "app/print/EntryPrintJob.h"

#include <QList>
#include <QString>

namespace notivar::print {

// Qt's PDF writer (6.4) has no outline: this appends one to a PDF it wrote,
// as an incremental update (new outline objects, the catalogue again with
// /Outlines, a cross-reference section for them), so the pages are not
// rewritten and the file is read a little at a time, never whole.
bool addPdfOutline(const QString& path, const QList<PrintBookmark>& bookmarks, QString* error);

} // namespace notivar::print
