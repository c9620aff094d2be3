#pragma once

#include <QString>
#include <QtGlobal>

namespace notivar::store {

// What a journal record was written for. Records from before the journal
// said so hold Unknown (0), as they hold no entry number, time or author.
enum class JournalKind : int { Unknown = 0, Added = 1, Changed = 2, Deleted = 3 };

// Where a journal record came from, stored beside the copied entry. The
// caller sets the entry and the kind; the engine stamps the time and author
// as it stores the record (user@host on files, the server's role and
// application name there) and reads all four back.
struct JournalStamp {
    quint32 entry = 0; // TIVT:RECORDNUMBER of the entry copied
    JournalKind kind = JournalKind::Unknown;
    qint64 savedAtMs = 0; // UTC, milliseconds since 1970; 0 when unknown
    QString author;
};

// "added", "changed", "deleted"; empty for Unknown.
inline QString kindName(JournalKind kind) {
    switch (kind) {
    case JournalKind::Added:
        return QStringLiteral("added");
    case JournalKind::Changed:
        return QStringLiteral("changed");
    case JournalKind::Deleted:
        return QStringLiteral("deleted");
    case JournalKind::Unknown:
        break;
    }
    return {};
}

inline JournalKind kindOf(qint64 stored) {
    return stored >= 1 && stored <= 3 ? JournalKind(stored) : JournalKind::Unknown;
}

} // namespace notivar::store
