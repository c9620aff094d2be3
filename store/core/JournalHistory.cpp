/*
 * Reads journal records back as versions of entries, compares versions, and thins out old ones.
 * versions() and deleted() turn the records the engine hands to their visitors into JournalVersion
 * copies; deleted() then checks each candidate against the journal and the entries' table. prune()
 * reads the whole journal, ranks the records per entry, and only then deletes in one transaction.
 * open() comes before these calls, as none of them opens the journal table itself; the destructor
 * closes what was opened.
 */
#include "JournalHistory.h"

#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/StoreErrors.h"
#include "store/core/TableManager.h"
#include "store/core/Transaction.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cstring>

namespace notivar::store {

namespace {

// The version holds copies of the record and its memo text, so it stays valid when the buffer is
// used for the next record.
JournalVersion versionOf(const RecordBuffer& r) {
    JournalVersion v;
    v.number = r.fieldValue(1).toLongLong();
    v.stamp = r.stamp();
    v.record = r.as<UpDateRecord>();
    v.description = r.memoText();
    return v;
}

} // namespace

QString JournalVersion::title() const {
    return fieldText(record.title);
}

void JournalVersion::copyInto(TivetRecord& entry, quint32 entryNumber) const {
    // The copied record's own number is its journal number, so the entry's number has to come from
    // the caller. The description is not part of TivetRecord and is left to the caller too.
    entry.recordNumber = entryNumber;
    entry.category = record.category;
    std::memcpy(entry.catName, record.catName, sizeof entry.catName);
    entry.os = record.os;
    std::memcpy(entry.osName, record.osName, sizeof entry.osName);
    entry.dateOfRecord = record.dateOfRecord;
    std::memcpy(entry.title, record.title, sizeof entry.title);
}

QStringList changedFields(const JournalVersion& older, const JournalVersion& newer) {
    const UpDateRecord& a = older.record;
    const UpDateRecord& b = newer.record;
    QStringList out;
    // Number and name count as one field: a category renamed between two saves is listed even when
    // its number stayed the same.
    if (a.category != b.category || std::memcmp(a.catName, b.catName, sizeof a.catName) != 0)
        out << QCoreApplication::translate("JournalHistory", "Category");
    if (a.os != b.os || std::memcmp(a.osName, b.osName, sizeof a.osName) != 0)
        out << QCoreApplication::translate("JournalHistory", "Operating system");
    if (a.dateOfRecord != b.dateOfRecord)
        out << QCoreApplication::translate("JournalHistory", "Date");
    if (std::memcmp(a.title, b.title, sizeof a.title) != 0)
        out << QCoreApplication::translate("JournalHistory", "Title");
    if (older.description != newer.description)
        out << QCoreApplication::translate("JournalHistory", "Description");
    return out;
}

QString kindText(JournalKind kind) {
    switch (kind) {
    case JournalKind::Added:
        return QCoreApplication::translate("JournalHistory", "added");
    case JournalKind::Changed:
        return QCoreApplication::translate("JournalHistory", "changed");
    case JournalKind::Deleted:
        return QCoreApplication::translate("JournalHistory", "deleted");
    case JournalKind::Unknown:
        break;
    }
    return {};
}

JournalHistory::JournalHistory(Context& context) : m_context(context) {}

JournalHistory::~JournalHistory() {
    if (m_open)
        m_context.table(TableId::UpDate).close();
    if (m_entriesOpen)
        m_context.table(TableId::Tivet).close();
}

bool JournalHistory::open() {
    // The use is noted before the table is known to open, so the destructor gives it back after a
    // failure as well.
    if (!m_open) {
        m_context.table(TableId::UpDate).open();
        m_open = true;
    }
    return m_context.table(TableId::UpDate).ensureOpen();
}

bool JournalHistory::openEntries() {
    // Only the deleted list asks which numbers entries hold: an entry's
    // history never opens the entries' file (on a server, a connection).
    if (!m_entriesOpen) {
        m_context.table(TableId::Tivet).open();
        m_entriesOpen = true;
    }
    return m_context.table(TableId::Tivet).ensureOpen();
}

EngineStatus JournalHistory::versions(quint32 entry, QList<JournalVersion>& out) {
    out.clear();
    // To readJournal() an entry of 0 means the records of every entry, as deleted() and prune()
    // use it, so it must not get through here.
    if (entry == 0)
        return {};
    RecordBuffer scratch(TableId::UpDate);
    return m_context.engine(FileId::UpDate)
        .readJournal(entry, JournalKind::Unknown, scratch,
                     [&](const RecordBuffer& r, Position, qint64) {
                         out.append(versionOf(r));
                         return true;
                     });
}

EngineStatus JournalHistory::deleted(QList<JournalVersion>& out) {
    out.clear();
    if (!openEntries())
        return {Fault::Other, storeError(StoreError::FileNotFound), {}};
    Engine& journal = m_context.engine(FileId::UpDate);
    RecordBuffer scratch(TableId::UpDate);
    QHash<quint32, JournalVersion> lastDelete;
    EngineStatus st = journal.readJournal(0, JournalKind::Deleted, scratch,
                                          [&](const RecordBuffer& r, Position, qint64) {
                                              // insert() replaces an earlier delete of the same
                                              // entry, which relies on the records arriving oldest
                                              // first. Records that name no entry are passed over.
                                              if (r.stamp().entry != 0)
                                                  lastDelete.insert(r.stamp().entry, versionOf(r));
                                              return true;
                                          });
    if (!st.ok())
        return st;
    QList<quint32> entries = lastDelete.keys();
    // A hash keeps no order of its own, and the list is promised by entry number.
    std::sort(entries.begin(), entries.end());
    RecordBuffer stored(TableId::Tivet);
    for (quint32 entry : entries) {
        // Brought back since, or its number taken by a new entry: not deleted now.
        qint64 newest = 0;
        st = journal.readJournal(entry, JournalKind::Unknown, scratch,
                                 [&](const RecordBuffer&, Position position, qint64) {
                                     newest = std::max<qint64>(newest, position);
                                     return true;
                                 });
        if (!st.ok())
            return st;
        // If entry 7 was deleted in journal record 40 and saved again in record 55, newest is 55
        // and the entry is skipped.
        if (newest != lastDelete[entry].number)
            continue;
        qint64 version = 0;
        // The journal alone does not settle it: a new entry holds its number from the moment its
        // form opens, before any save is journaled.
        st = m_context.engine(FileId::Notivar).fetchPosition(entry, stored, version);
        if (st.ok())
            continue;
        // Only NoRow shows that the number is free. Any other fault ends the call, and the list
        // may then be incomplete.
        if (st.fault != Fault::NoRow)
            return st;
        out.append(lastDelete[entry]);
    }
    return {};
}

EngineStatus JournalHistory::prune(std::optional<qint64> beforeMs, std::optional<int> keep,
                                   PruneReport& report) {
    report = {};
    struct Row {
        qint64 number;
        quint32 entry;
        qint64 savedAt;
    };
    QList<Row> rows;
    Engine& journal = m_context.engine(FileId::UpDate);
    RecordBuffer scratch(TableId::UpDate);
    EngineStatus st = journal.readJournal(
        0, JournalKind::Unknown, scratch, [&](const RecordBuffer& r, Position position, qint64) {
            rows.append({position, r.stamp().entry, r.stamp().savedAtMs});
            return true;
        });
    if (!st.ok())
        return st;
    // Newest first within each entry.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // Journal numbers grow with each save, so the higher number is the newer version.
        return a.entry != b.entry ? a.entry < b.entry : a.number > b.number;
    });
    QList<qint64> doomed;
    QHash<quint32, bool> touched;
    quint32 entry = 0;
    int rank = 0;
    for (const Row& r : rows) {
        if (r.entry == 0)
            continue; // older records: no entry, no time
        // The rank counts back from the newest: records 9, 5 and 2 of one entry get 0, 1 and 2, so
        // keep = 2 takes only record 2. Starting from entry 0 is fine because such rows never get
        // here.
        rank = r.entry == entry ? rank + 1 : 0;
        entry = r.entry;
        // The time rule wins when both are given, and with neither one version is kept. A savedAt
        // of 0 means the time is not known, so it never counts as old.
        const bool wanted =
            beforeMs ? (r.savedAt != 0 && r.savedAt < *beforeMs) : rank >= keep.value_or(1);
        if (!wanted)
            continue;
        // The newest version can be wanted too, when all of an entry's saves are older than
        // beforeMs or keep is 0. It stays and is counted instead.
        if (rank == 0) {
            ++report.keptLast;
            continue;
        }
        doomed.append(r.number);
        touched.insert(r.entry, true);
    }
    if (doomed.isEmpty())
        return {};
    Transaction transaction(journal);
    st = transaction.begin();
    for (qint64 number : doomed) {
        // The first real failure stops the deletes and skips the commit.
        if (!st.ok())
            break;
        st = journal.deleteRecord(TableId::UpDate, number);
        if (st.fault == Fault::NoRow)
            st = {}; // another station's prune was first
    }
    if (st.ok())
        st = transaction.commit();
    if (!st.ok())
        return st;
    // Set only after the commit, so a failed call reports nothing removed. Records another station
    // had already taken are included in the count.
    report.removed = doomed.size();
    report.entries = touched.size();
    return {};
}

} // namespace notivar::store
