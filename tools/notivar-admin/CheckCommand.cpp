// check: integrity of both files, their recorded versions and keys, the
// numbers held by primes that were never saved, and what commands cut short
// left beside them.
#include "Command.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace notivar::admin {

namespace {

using namespace store;
using namespace store::admin;

// Checks the data folder and prints its findings, then sums them up in the exit code. runCheck
// leads: it asks for a pending rekey, checks each file and passes the result to reportFile, which
// prints and decides nothing. The main file goes on to reportSearchIndex if it could be read and
// showed no problems, and leftovers come last. Findings are gathered in one failed flag that is
// set and never cleared, so a later good result cannot hide an earlier bad one.
constexpr int kListedNumbers = 20;

QString label(TableId table) {
    return QString::fromLatin1(tableInfo(table).label);
}

QString fileLabel(FileId file) {
    return QString::fromLatin1(fileName(file));
}

// Lists at most kListedNumbers of the table's reservations but counts them all: 23 give 20 numbers
// and "… (23 in all)", while exactly 20 give no such tail. Without reservations the result is
// empty, which reportFile takes as nothing to print.
QString heldNumbers(const FileCheck& check, TableId table) {
    QStringList numbers;
    int count = 0;
    for (const Reservation& r : check.reservations) {
        if (r.table != table)
            continue;
        if (++count <= kListedNumbers)
            numbers.append(QString::number(r.number));
    }
    if (count > kListedNumbers)
        numbers.append(QCoreApplication::translate("AdminCheck", "… (%1 in all)").arg(count));
    return numbers.join(QLatin1String(", "));
}

// A file that is absent, corrupt or cannot be opened gets its line and an early return, so the
// details further down are printed only for a file that opened.
void reportFile(const Invocation& run, const FileCheck& check) {
    const QString name = fileLabel(check.file);
    if (!check.present) {
        run.report(QCoreApplication::translate("AdminCheck", "%1: not present").arg(name));
        return;
    }
    // Tested before the general failure below, because a corrupt file gets the advice to rebuild,
    // which a locked file or a wrong password must not get.
    if (check.open.fault == Fault::Corrupt) {
        run.report(QCoreApplication::translate("AdminCheck", "%1: DAMAGED (%2)")
                       .arg(name, describe(check.open.error)));
        // section('.', 0, 0) keeps the part before the first dot, so a name of the form A.B is
        // given to --file as A.
        run.report(QCoreApplication::translate(
                       "AdminCheck", "  Take a backup, then run: notivar-admin rebuild --file %1")
                       .arg(name.section('.', 0, 0)));
        return;
    }
    if (!check.open.ok()) {
        // Two faults get a hint about the likely cause; other faults show the bare error.
        QString why = describe(check.open.error);
        if (check.open.fault == Fault::NotDatabase)
            why += QCoreApplication::translate(
                "AdminCheck", ": not under this owner password, or not a record file");
        else if (check.open.fault == Fault::Busy)
            why += QCoreApplication::translate("AdminCheck", ": another station kept it locked");
        run.report(
            QCoreApplication::translate("AdminCheck", "%1: CANNOT BE READ (%2)").arg(name, why));
        return;
    }
    run.report(QStringLiteral("%1: %2%3")
                   .arg(name,
                        check.problems.isEmpty()
                            ? QCoreApplication::translate("AdminCheck", "sound")
                            : QCoreApplication::translate("AdminCheck", "DAMAGED"),
                        check.readOnly ? QCoreApplication::translate("AdminCheck", " (read-only)")
                                       : QString()));
    for (const QString& p : check.problems)
        run.report(QStringLiteral("  %1").arg(p));
    if (check.integrityLimited)
        run.report(
            QCoreApplication::translate("AdminCheck", "  (only the first findings are listed)"));
    // The file opened, but the check found problems in it; the advice is the same as for one too
    // damaged to open.
    if (!check.problems.isEmpty())
        run.report(QCoreApplication::translate(
                       "AdminCheck", "  Take a backup, then run: notivar-admin rebuild --file %1")
                       .arg(name.section('.', 0, 0)));

    QStringList tables;
    for (TableId t : check.tables)
        tables.append(label(t));
    run.report(QCoreApplication::translate("AdminCheck", "  tables: %1")
                   .arg(tables.isEmpty() ? QCoreApplication::translate("AdminCheck", "none")
                                         : tables.join(", ")));
    for (const RecordedVersion& v : check.versions) {
        if (v.expected.isEmpty()) {
            // Bookkeeping this check does not judge (the search index's).
            run.report(QCoreApplication::translate("AdminCheck", "  recorded %1: %2")
                           .arg(v.name, v.value));
            continue;
        }
        QString state;
        // The empty value is tested first, so that a version never recorded is not shown as a
        // differing one. A recorded 3 where 4 is expected prints "3 (this version writes 4)"; an
        // empty one prints "-" and "not recorded".
        if (v.value.isEmpty())
            state =
                QCoreApplication::translate("AdminCheck", "not recorded; this version writes %1")
                    .arg(v.expected);
        else if (!v.current())
            state =
                QCoreApplication::translate("AdminCheck", "this version writes %1").arg(v.expected);
        else
            state = QCoreApplication::translate("AdminCheck", "current");
        run.report(QCoreApplication::translate("AdminCheck", "  %1 version: %2 (%3)")
                       .arg(v.name, v.value.isEmpty() ? QStringLiteral("-") : v.value, state));
    }
    // A file without tables has no stale keys either, so the table list is tested too; otherwise
    // its keys would be reported as good.
    if (check.staleKeys.isEmpty() && !check.tables.isEmpty())
        run.report(
            QCoreApplication::translate("AdminCheck", "  keys: as this version defines them"));
    for (const StaleKeys& s : check.staleKeys)
        run.report(QCoreApplication::translate(
                       "AdminCheck", "  keys of %1: %2; the program rebuilds them when it next "
                                     "opens the table")
                       .arg(label(s.table), s.reason));
    for (TableId t : check.tables) {
        const QString held = heldNumbers(check, t);
        if (!held.isEmpty())
            run.report(QCoreApplication::translate(
                           "AdminCheck", "  %1: blank entries under held numbers %2 (held by a "
                                         "station adding them now, or left by one that ended "
                                         "without saving)")
                           .arg(label(t), held));
    }
}

// The search index against the entries; true when it is damaged.
bool reportSearchIndex(const Invocation& run, Maintenance& maintenance) {
    const SearchCheck check = maintenance.checkSearchIndex(run.dataDir);
    // No index, or one that could not be checked, returns false and so does not make the command
    // fail.
    if (!check.present)
        return false;
    if (!check.status.ok()) {
        run.report(QCoreApplication::translate("AdminCheck", "  search index: not checked (%1)")
                       .arg(describe(check.status.error)));
        return false;
    }
    // The first state that applies is told, so an altered index is not also called unbuilt or
    // incomplete. "Matches the entries" needs an index that is unaltered, present, complete and
    // without problems.
    if (check.state.altered)
        run.report(QCoreApplication::translate(
            "AdminCheck", "  search index: DAMAGED: some of its tables or triggers are "
                          "missing or changed (the next search makes it afresh)"));
    else if (!check.state.present)
        run.report(QCoreApplication::translate(
            "AdminCheck", "  search index: not built (the program builds it at the "
                          "first search)"));
    else if (!check.state.complete())
        run.report(QCoreApplication::translate(
                       "AdminCheck", "  search index: built up to entry %1 of %2 (a build is under "
                                     "way or was interrupted; the next search goes on with it)")
                       .arg(check.state.indexedUpTo)
                       .arg(check.state.highest));
    else if (check.problems.isEmpty())
        run.report(
            QCoreApplication::translate("AdminCheck", "  search index: matches the entries"));
    // Problems are listed in whatever state the index is, so one built only in part can also be
    // reported as damaged.
    for (const QString& p : check.problems)
        run.report(QCoreApplication::translate("AdminCheck", "  search index: DAMAGED: %1").arg(p));
    if (check.state.altered || !check.problems.isEmpty())
        run.report(QCoreApplication::translate("AdminCheck",
                                               "  Run: notivar-admin rebuild --file Notivar"));
    // An index that is not built yet, or only up to some entry, does not count as damage.
    return check.state.altered || !check.problems.isEmpty();
}

} // namespace

ExitCode runCheck(const Invocation& run) {
    Maintenance& maintenance = *backend().maintenance();
    bool failed = false;
    bool any = false;
    const QString rekey = maintenance.pendingRekey(run.dataDir);
    if (!rekey.isEmpty()) {
        // The pending rekey comes as one text of several lines; each is reported by itself.
        for (const QString& line : rekey.split('\n'))
            run.report(line);
        failed = true;
    }
    for (FileId file : {FileId::Notivar, FileId::UpDate}) {
        const FileCheck check = maintenance.checkFile(run.dataDir, file, run.reporter());
        reportFile(run, check);
        any = any || check.present;
        failed = failed || check.damaged();
        // The call stands left of || on purpose: with the operands swapped, a failure already
        // noted would skip the index check and its report.
        if (file == FileId::Notivar && check.readable() && check.problems.isEmpty())
            failed = reportSearchIndex(run, maintenance) || failed;
    }
    // What commands cut short left beside the files.
    for (const Leftover& l : maintenance.leftovers(run.dataDir)) {
        // An unfinished set makes the command fail. Other leftovers are listed with their size and
        // leave the exit code alone.
        if (l.unfinishedSet) {
            for (const QString& line : l.what.split('\n'))
                run.report(line);
            failed = true;
            continue;
        }
        run.report(QCoreApplication::translate("AdminCheck", "left over: %1 (%2 bytes): %3")
                       .arg(QFileInfo(l.path).fileName())
                       .arg(QFileInfo(l.path).size())
                       .arg(l.what));
    }
    // Tested after the leftovers, so these are still listed when both record files are gone. The
    // line goes to stderr, and the result is a failure even if nothing else was found.
    if (!any) {
        run.say(
            QCoreApplication::translate("AdminCheck", "no record files in %1").arg(run.dataDir));
        return Failure;
    }
    return failed ? Failure : Success;
}

} // namespace notivar::admin
