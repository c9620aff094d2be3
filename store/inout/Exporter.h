#pragma once

#include "store/core/Outcome.h"
#include "store/inout/EntrySource.h"
#include "store/inout/EntryWriter.h"

#include <QIODevice>

#include <functional>

namespace notivar::store::inout {

// Called after each page: entries done so far and the number expected
// (-1 when not known). Returning false cancels.
using Progress = std::function<bool(qint64 done, qint64 total)>;

struct ExportReport {
    qint64 entries = 0;
    bool cancelled = false;
};

// Writes every entry of `source` to `device` in `format`, a page at a time.
// A read or write failure comes back as the Outcome's error; what was
// written so far stays on the device (the caller removes a partial file).
Outcome exportEntries(EntrySource& source, ExportFormat format, QIODevice& device,
                      ExportReport& report, const Progress& progress = {});

} // namespace notivar::store::inout
