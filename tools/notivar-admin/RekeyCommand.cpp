// rekey --new-password-file F: changes the owner password of both files, so
// that both change or neither does.
#include "Command.h"

#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordSetting.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <string.h>

namespace notivar::admin {

namespace {

const QString kNewPasswordOption = QStringLiteral("new-password-file");

// The bytes are overwritten before the array is emptied, since clear() alone would leave them in
// memory.
void wipe(QByteArray& secret) {
    if (!secret.isEmpty())
        explicit_bzero(secret.data(), size_t(secret.size()));
    secret.clear();
}

// A path as a shell takes it: quoted when it holds anything but plain
// characters.
QString shellWord(const QString& path) {
    // Compiled once and kept. The + asks for at least one character, so an empty path does not
    // match and comes out as a pair of quotes, still one word to the shell.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+,:@%=-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    // A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return '\'' + quoted + '\'';
}

// Joins file names for a sentence. An empty list gives empty text, so callers ask first whether
// there is anything to name.
QString names(const QList<store::FileId>& files) {
    QStringList out;
    for (store::FileId f : files)
        out.append(QString::fromLatin1(store::fileName(f)));
    return out.join(QCoreApplication::translate("AdminRekey", " and "));
}

} // namespace

QList<QCommandLineOption> rekeyOptions() {
    return {QCommandLineOption(
        kNewPasswordOption,
        QCoreApplication::translate("AdminRekey", "the file whose first line is the new password "
                                                  "(readable by its owner only)"),
        QStringLiteral("F"))};
}

// Reads the new password, lets the maintenance backend change both files and then reports by the
// result: done, stopped half-way, gone back, or not begun. Each way out after reading wipes the
// password copies held here.
ExitCode runRekey(const Invocation& run) {
    using namespace store;
    using namespace store::admin;
    if (!run.parser.isSet(kNewPasswordOption)) {
        run.say(QCoreApplication::translate("AdminRekey", "rekey needs --new-password-file F"));
        return UsageError;
    }
    // Made absolute, because the path is also printed in the command to finish with, which may be
    // run from another folder.
    const QString passwordFile = run.path(run.parser.value(kNewPasswordOption));
    QByteArray newPassword;
    // By the rules of the owner-password setting: owner-only, first line, limits.
    if (!readOwnerPasswordFile(passwordFile, newPassword)) {
        // Wiped on failure too, in case something was read before the file was refused.
        wipe(newPassword);
        return Failure;
    }
    // Built before the work starts: rekeyFiles() receives it, and the same text is printed below
    // if the change stops half-way.
    const QString finish =
        QStringLiteral("notivar-admin --data-dir %1 rekey --new-password-file %2")
            .arg(shellWord(run.dataDir), shellWord(passwordFile));
    // Built from pointer and size, this is a deep copy, so wiping it later leaves the password
    // held in globals untouched.
    QByteArray oldPassword(globals::ownerPassword().constData(), globals::ownerPassword().size());
    const RekeyResult r = backend().maintenance()->rekeyFiles(run.dataDir, oldPassword, newPassword,
                                                              finish, run.reporter());
    wipe(oldPassword);

    // Told on success and failure alike: these files were changed by an earlier run and explain
    // why fewer may be listed as changed now.
    if (!r.alreadyNew.isEmpty())
        run.report(
            QCoreApplication::translate(
                "AdminRekey", "%1: already under the new password (an earlier rekey stopped)")
                .arg(names(r.alreadyNew)));
    if (r.status.ok()) {
        if (!r.rekeyed.isEmpty())
            run.report(QCoreApplication::translate("AdminRekey", "%1: now under the new password")
                           .arg(names(r.rekeyed)));
        if (r.numbersGivenBack > 0)
            run.report(
                (r.numbersGivenBack == 1
                     ? QCoreApplication::translate(
                           "AdminRekey", "1 blank entry held by a station adding it was given "
                                         "back: that station cannot save it any more")
                     : QCoreApplication::translate(
                           "AdminRekey", "%1 blank entries held by stations adding them were "
                                         "given back: those stations cannot save them any "
                                         "more")
                           .arg(r.numbersGivenBack)));
        // This process goes on under the new password only.
        globals::setOwnerPassword(newPassword);
        // Comes after the password was handed to globals, as the call would otherwise pass on an
        // empty one.
        wipe(newPassword);
        // The setting still holds the old password at this point, so a station started before it
        // is replaced would not fit the files.
        run.report(QCoreApplication::translate(
                       "AdminRekey", "Put the new password into the owner-password setting (%1) "
                                     "before any station starts again; stations still running "
                                     "must be restarted.")
                       .arg(ownerPasswordFilePath()));
        return Success;
    }
    wipe(newPassword);

    const QString file = QString::fromLatin1(fileName(r.failedFile));
    QString why = describe(r.status.error);
    // Busy and NotDatabase add a hint to the error's own text. Missing replaces the text
    // altogether, and is then printed below without the sentence about one file's password.
    if (r.status.fault == Fault::Busy)
        why += QCoreApplication::translate(
            "AdminRekey", ": a station is using it; stop the stations and try again");
    else if (r.status.fault == Fault::NotDatabase)
        why += QCoreApplication::translate("AdminRekey",
                                           ": not under the owner password of the setting");
    else if (r.status.fault == Fault::Missing)
        why = QCoreApplication::translate("AdminRekey", "no record files in %1").arg(run.dataDir);
    run.say(
        r.status.fault == Fault::Missing
            ? why
            : QCoreApplication::translate("AdminRekey", "the password of %1 was not changed: %2")
                  .arg(file, why));
    // One file is under the new password and the other still under the old. The setting must keep
    // the old one until the printed command has run, because the remaining file opens only with
    // it.
    if (r.pending) {
        run.say(QCoreApplication::translate(
                    "AdminRekey", "the files are under different passwords now (%1 under the new "
                                  "one). To finish, run, with the old password still in the "
                                  "setting:")
                    .arg(names(r.rekeyed + r.alreadyNew)));
        run.say(QStringLiteral("  %1").arg(finish));
    } else if (r.rolledBack) {
        // failedFile is the one that could not be changed, so the file that went back is the
        // other: if Notivar failed, UpDate is named.
        run.say(QCoreApplication::translate(
                    "AdminRekey", "%1 went back to the old password: both files are under the old "
                                  "password, as before")
                    .arg(names(QList<FileId>{r.failedFile == FileId::Notivar ? FileId::UpDate
                                                                             : FileId::Notivar})));
    } else if (r.alreadyNew.isEmpty()) {
        // Not said when a file was already under the new password from an earlier run, because the
        // two files then differ and the sentence would mislead.
        run.say(QCoreApplication::translate("AdminRekey", "nothing was changed"));
    }
    return Failure;
}

} // namespace notivar::admin
