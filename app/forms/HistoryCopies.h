#pragma once

#include "store/core/RecordBuffer.h"
#include "store/core/Tables.h"

#include <QString>

namespace notivar::forms {

// The history copy of each form: one record image (and memo) per form
// procedure, blank at first and kept for the whole run, whichever context
// runs the form.
class HistoryCopies {
public:
    static store::RecordSnapshot& of(const QString& procedure, store::TableId table);
    // Back to blank for every form (tests start each case from a fresh run).
    static void resetAll();
};

} // namespace notivar::forms
