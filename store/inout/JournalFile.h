#pragma once

#include "store/core/Outcome.h"
#include "store/inout/RowReader.h"

#include <QIODevice>
#include <QList>
#include <QString>

namespace notivar::store {
class Context;
}

namespace notivar::store::inout {

// The journal as a file of its own: one JSON array, one journal record per
// line, oldest first, each with its entry, kind ("added", "changed",
// "deleted", or "" for a record from before the journal said), the time it
// was saved (ISO 8601 UTC, "" when not known), its author and the copied
// fields: {"journal":7,"entry":3,"kind":"changed","saved":"2026-12-21T14:46:38.800Z",
// "author":"ann@desk","date":"2026-03-01","day":82861,"category":2,"catname":"Printing",
// "os":1,"osname":"Linux","title":"…","description":"…"}.

struct JournalExportReport {
    qint64 records = 0;
};

// Writes every journal record to `device`. A read or write failure comes
// back as the Outcome's error; what was written stays on the device.
Outcome exportJournal(Context& context, QIODevice& device, JournalExportReport& report);

struct JournalImportSummary {
    qint64 records = 0;            // journal records in the file
    QList<ImportProblem> problems; // every one, in file order
    qint64 firstNumber = 0;        // the journal number the first one took
    bool written = false;
};

// Appends the records of a journal file to the journal, after its highest
// number and in the file's order, keeping each one's entry, kind, time and
// author. Every record is checked before anything is written; one refused
// record (an unknown field, a value that is not what its field holds, a text
// longer than its field) refuses the file, and nothing is written. With
// `dryRun` the file is only checked.
Outcome importJournal(Context& context, const QString& path, bool dryRun,
                      JournalImportSummary& summary);

} // namespace notivar::store::inout
