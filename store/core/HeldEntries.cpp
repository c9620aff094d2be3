/*
 * Clears up after programs that died with an entry open, in one pass over the lapsed claims. Each
 * number is looked up in the entries' table; a blank record with no journaled save is deleted, and
 * then the claim is dropped. Leaving an iteration before forget() keeps the claim, so a later call
 * can meet the number again.
 */
#include "HeldEntries.h"

#include "store/core/Context.h"
#include "store/core/EntryClaims.h"
#include "store/core/JournalHistory.h"
#include "store/core/TableManager.h"

#include <cstring>

namespace notivar::store {

namespace {

bool isBlankHeld(const RecordBuffer& record, qint64 number) {
    RecordBuffer blank(TableId::Tivet);
    blank.clear();
    // A held blank still carries its number, so the cleared record gets the same one before the
    // two images are compared byte by byte.
    blank.setFieldValue(1, number);
    return std::memcmp(blank.image(), record.image(), size_t(blank.imageSize())) == 0 &&
           record.memo().isEmpty();
}

} // namespace

QList<qint64> giveBackAbandonedEntries() {
    EntryClaims& claims = EntryClaims::instance();
    const QList<qint64> lapsed = claims.lapsed();
    QList<qint64> removed;
    if (lapsed.isEmpty())
        return removed;
    Context context;
    TableManager& entries = context.table(TableId::Tivet);
    entries.open();
    const bool writable = entries.ensureOpen() && !entries.isReadOnly();
    JournalHistory journal(context);
    const bool journalRead = writable && journal.open();
    for (qint64 number : lapsed) {
        // Left for a station that can tell and write.
        if (!journalRead)
            break;
        const Outcome found = entries.fetchByPosition(number);
        if (found.failed())
            continue;
        if (found.ok() && isBlankHeld(entries.buffer(), number)) {
            QList<JournalVersion> saves;
            if (!journal.versions(quint32(number), saves).ok())
                continue;
            if (saves.isEmpty()) {
                // Only the blank as read: a save meanwhile wins.
                const qint64 version = entries.version();
                const EngineStatus gone =
                    context.engine(FileId::Notivar).deleteRecord(TableId::Tivet, number, &version);
                if (gone.ok())
                    removed.append(number);
                else if (gone.fault != Fault::NoRow)
                    continue;
            }
        }
        // Reached also when the record is missing, has content or was once saved: the claim goes,
        // and nothing is reported as removed.
        claims.forget(number);
    }
    entries.close();
    return removed;
}

} // namespace notivar::store
