#pragma once

#include "store/core/Engine.h"
#include "store/core/JournalStamp.h"
#include "store/core/Records.h"

#include <QList>
#include <QString>

#include <optional>

namespace notivar::store {

class Context;

// One journal record: a saved version of an entry.
struct JournalVersion {
    qint64 number = 0; // UPDT:RECORDNUMBER
    JournalStamp stamp;
    UpDateRecord record{};
    QString description;

    QString title() const;
    // The entry as this version holds it, numbered `entryNumber`.
    void copyInto(TivetRecord& entry, quint32 entryNumber) const;
};

// Names of the fields two versions differ in, in form order and the user's
// language: "Category", "Operating system", "Date", "Title", "Description".
QStringList changedFields(const JournalVersion& older, const JournalVersion& newer);
// What a version was saved for, in the user's language; kindName() is the
// word files and other programs read.
QString kindText(JournalKind kind);

struct PruneReport {
    qint64 removed = 0;
    qint64 keptLast = 0; // last versions the rule would have taken, kept
    qint64 entries = 0;  // entries that lost versions
};

// The journal read as the versions of entries, over the context's UpDate
// table: the history of one entry, the entries that were deleted, and the
// thinning of old versions. Reads and writes go through the context's
// managers and engines; failures come back as statuses, nothing is shown.
class JournalHistory {
public:
    explicit JournalHistory(Context& context);
    ~JournalHistory();
    JournalHistory(const JournalHistory&) = delete;
    JournalHistory& operator=(const JournalHistory&) = delete;

    // Counts a use of UpDate and makes sure it is open; false when it is
    // not (the manager has said why).
    bool open();

    // The versions of entry `entry`, oldest first.
    EngineStatus versions(quint32 entry, QList<JournalVersion>& out);
    // The last version of every entry whose newest journal record is a
    // delete and whose number no entry holds now, by entry number.
    EngineStatus deleted(QList<JournalVersion>& out);
    // Removes the versions saved before `beforeMs` (UTC milliseconds), or
    // all but the newest `keep` of every entry; never an entry's newest
    // record, nor one without an entry or time. All or nothing.
    EngineStatus prune(std::optional<qint64> beforeMs, std::optional<int> keep,
                       PruneReport& report);

private:
    bool openEntries();

    Context& m_context;
    bool m_open = false;
    bool m_entriesOpen = false;
};

} // namespace notivar::store
