// history NUMBER | --deleted [--json]: the saved versions of an entry, or
// the deleted entries with their last version.
// prune --before DATE | --keep N: thins the journal, never taking an
// entry's last version.
#include "Command.h"

#include "store/core/Backend.h"
#include "store/core/Context.h"
#include "store/core/JournalHistory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace notivar::admin {

namespace {

const QString kJson = QStringLiteral("json");
const QString kDeleted = QStringLiteral("deleted");
const QString kBefore = QStringLiteral("before");
const QString kKeep = QStringLiteral("keep");

// A time of 0 counts as no time at all and yields empty text, so the reader sees a blank column
// instead of 1970-01-01T00:00:00.000Z.
QString savedAt(const store::JournalStamp& stamp) {
    if (stamp.savedAtMs == 0)
        return {};
    return QDateTime::fromMSecsSinceEpoch(stamp.savedAtMs, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Makes one object of the --json array. A version without a time gets JSON null here, where the
// text line has an empty column. The entry number is widened to qint64 because QJsonValue has no
// constructor for an unsigned 32-bit number.
QJsonObject jsonOf(const store::JournalVersion& v) {
    return QJsonObject{
        {"journal", v.number},
        {"entry", qint64(v.stamp.entry)},
        {"time", v.stamp.savedAtMs ? QJsonValue(savedAt(v.stamp)) : QJsonValue()},
        {"author", v.stamp.author},
        {"kind", store::kindName(v.stamp.kind)},
        {"title", v.title()},
    };
}

// Makes one tab-separated line: entry, journal number, time, author, kind, title. The four texts
// go into a single arg() call, which fills their places in one pass. With chained calls, an author
// or title holding something like "%6" would itself be taken for a placeholder.
QString lineOf(const store::JournalVersion& v) {
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
        .arg(v.stamp.entry)
        .arg(v.number)
        .arg(savedAt(v.stamp), v.stamp.author, store::kindText(v.stamp.kind), v.title());
}

// The journal is read where it exists; neither command makes files.
bool journalPresent(const Invocation& run) {
    if (store::backend().storeExists(store::FileId::UpDate))
        return true;
    run.say(QCoreApplication::translate("AdminHistory", "no journal (UpDate.TPS) in %1")
                .arg(run.dataDir));
    return false;
}

} // namespace

QList<QCommandLineOption> historyOptions() {
    return {
        {kDeleted, QCoreApplication::translate("AdminHistory",
                                               "the deleted entries, each with its last version")},
        {kJson,
         QCoreApplication::translate(
             "AdminHistory", "print a JSON array of {journal, entry, time, author, kind, title}")},
    };
}

// Settles the arguments before it touches the store, so a mistyped command ends in UsageError
// whether or not a journal exists. Both forms then fill the same list of versions, and one output
// step at the end serves them as JSON or as lines.
ExitCode runHistory(const Invocation& run) {
    using namespace store;
    const bool deleted = run.parser.isSet(kDeleted);
    quint32 entry = 0;
    // The two sides are equal in just the two wrong cases: --deleted together with a number (true
    // == true), and neither of them (false == false).
    if (deleted == !run.arguments.isEmpty()) {
        run.say(QCoreApplication::translate("AdminHistory", "give an entry NUMBER or --deleted"));
        return UsageError;
    }
    if (!deleted) {
        bool ok = false;
        entry = run.arguments[0].toUInt(&ok);
        // toUInt() clears ok for text, for a negative number and for one above 4294967295. "0"
        // parses well, so it needs the second test.
        if (!ok || entry == 0) {
            run.say(QCoreApplication::translate("AdminHistory", "%1 is not an entry number")
                        .arg(run.arguments[0]));
            return UsageError;
        }
    }
    // Checked before a Context is set up, so that a folder without a journal gets a plain message
    // and is left as it was.
    if (!journalPresent(run))
        return Failure;
    Context context;
    JournalHistory history(context);
    if (!history.open())
        return Failure;
    QList<JournalVersion> versions;
    // With --deleted, entry is still 0 here and is not used.
    const EngineStatus st = deleted ? history.deleted(versions) : history.versions(entry, versions);
    if (!st.ok()) {
        run.say(QCoreApplication::translate("AdminHistory", "the journal could not be read: %1")
                    .arg(describe(st.error)));
        return Failure;
    }
    // An empty list means different things: for a number it is a failure, since nothing is known
    // of that entry, while for --deleted it is a valid answer. That case prints [] with --json, or
    // no line at all, and ends in Success.
    if (!deleted && versions.isEmpty()) {
        run.say(QCoreApplication::translate("AdminHistory", "no journal record holds entry %1")
                    .arg(entry));
        return Failure;
    }
    if (run.parser.isSet(kJson)) {
        QJsonArray json;
        for (const JournalVersion& v : versions)
            json.append(jsonOf(v));
        // The indented JSON ends with a line break and report() adds its own; trimmed() drops the
        // first, so no blank line follows the array.
        run.report(
            QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented)).trimmed());
    } else {
        for (const JournalVersion& v : versions)
            run.report(lineOf(v));
    }
    return Success;
}

QList<QCommandLineOption> pruneOptions() {
    return {
        {kBefore,
         QCoreApplication::translate("AdminHistory",
                                     "remove the versions saved before DATE (YYYY-MM-DD, UTC)"),
         QCoreApplication::translate("AdminHistory", "DATE")},
        {kKeep,
         QCoreApplication::translate("AdminHistory",
                                     "keep the newest N versions of every entry (N >= 1)"),
         QStringLiteral("N")},
    };
}

// Turns the one option given into either a time limit or a count, then has JournalHistory do the
// thinning in a single call. Wrong input is turned away before the journal is looked for or
// opened.
ExitCode runPrune(const Invocation& run) {
    using namespace store;
    const bool before = run.parser.isSet(kBefore);
    const bool keep = run.parser.isSet(kKeep);
    // Equal flags mean both options or neither; the two rules cannot be combined in one run.
    if (before == keep) {
        run.say(QCoreApplication::translate("AdminHistory", "give --before DATE or --keep N"));
        return UsageError;
    }
    // Just one of these gets a value below. prune() is handed both, and the empty one tells it
    // which rule was not asked for.
    std::optional<qint64> beforeMs;
    std::optional<int> keepCount;
    if (before) {
        const QString given = run.parser.value(kBefore);
        QDate day = QDate::fromString(given, Qt::ISODate);
        // The length test is needed besides isValid(): the ISO parser can take the first ten
        // characters of a longer text such as "2024-03-01 12:00" and pass over the rest, and the
        // administrator would not learn that the hour was dropped.
        if (!day.isValid() || given.size() != 10) {
            run.say(QCoreApplication::translate("AdminHistory",
                                                "--before takes a date as YYYY-MM-DD, not %1")
                        .arg(given));
            return UsageError;
        }
        // The limit is the first millisecond of DATE in UTC, the same clock savedAt() prints in,
        // so a date read off the history output can be used as it stands. 2024-03-01 becomes
        // 1709251200000.
        beforeMs = QDateTime(day, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    } else {
        bool ok = false;
        const int n = run.parser.value(kKeep).toInt(&ok);
        // Zero passes this test on purpose and gets its own explanation below; text, an
        // overflowing number and a negative one are plain usage errors.
        if (!ok || n < 0) {
            run.say(QCoreApplication::translate("AdminHistory",
                                                "--keep takes a number of versions, not %1")
                        .arg(run.parser.value(kKeep)));
            return UsageError;
        }
        // A well-formed request that the journal's rule forbids, hence Failure and not UsageError.
        // Past this point the count is at least 1.
        if (n == 0) {
            run.say(QCoreApplication::translate(
                "AdminHistory", "--keep 0 would remove every entry's last version: the "
                                "journal keeps at least one (--keep 1)"));
            return Failure;
        }
        keepCount = n;
    }
    if (!journalPresent(run))
        return Failure;
    Context context;
    JournalHistory history(context);
    if (!history.open())
        return Failure;
    PruneReport report;
    const EngineStatus st = history.prune(beforeMs, keepCount, report);
    // The message promises that nothing was removed, so it holds only as long as prune() leaves
    // the journal whole whenever it returns an error.
    if (!st.ok()) {
        run.say(QCoreApplication::translate("AdminHistory", "nothing was removed: %1")
                    .arg(describe(st.error)));
        return Failure;
    }
    run.report(
        QCoreApplication::translate("AdminHistory", "removed %1 journal records of %2 entries")
            .arg(report.removed)
            .arg(report.entries));
    // Explains why versions older than the date are still there. The text cites the value of
    // --before; under --keep the count itself, being at least 1, already spares the last version.
    if (report.keptLast)
        run.report(QCoreApplication::translate(
                       "AdminHistory", "kept %1 last versions saved before %2: an entry's last "
                                       "version is never removed")
                       .arg(report.keptLast)
                       .arg(run.parser.value(kBefore)));
    return Success;
}

} // namespace notivar::admin
