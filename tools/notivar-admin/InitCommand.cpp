// init [--without]: the first start's question on a terminal. When there is
// no owner-password setting yet and the data folder holds no data file, it
// explains enciphering and sets an owner password typed twice (from the
// terminal without echo, else two lines of standard input), or with
// --without goes on without one; the answer becomes the setting, as the
// program's first-start window writes it.
#include "Command.h"

#include "platform/core/ErrorManager.h"
#include "platform/core/OwnerPasswordChoice.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "store/core/Backend.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <string.h>
#include <termios.h>
#include <unistd.h>

namespace notivar::admin {

namespace {

const QString kWithoutOption = QStringLiteral("without");
// Applies to a terminal only; piped input gets a single try.
constexpr int kTries = 3;
// Longer than any password that can be taken, so a long one is refused, not cut.
constexpr int kLineMax = 256;

// One line of standard input into `line`, echo off on a terminal. False at
// the end of the input.
bool readLine(const QString& prompt, bool terminal, QByteArray& line) {
    // Echo is touched only if the present settings could be read, since they are needed to put the
    // terminal back afterwards.
    termios saved{};
    const bool quiet = terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        // Prompts go to stderr, which leaves stdout to the reports.
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    if (quiet) {
        // The change is made with TCSAFLUSH, which also discards input that arrived but was not
        // yet read, so keys pressed while echo was still on do not become part of the password.
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    // Room for kLineMax characters, the line break and the closing zero. A line of 300 characters
    // comes back as 257, still longer than the limit, and can be refused for its length.
    char buffer[kLineMax + 2];
    const bool got = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
    if (quiet) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed either, so the line break is written here; otherwise the
        // next text would follow on the prompt's line.
        std::fputc('\n', stderr);
    }
    // After a failed read the buffer holds nothing defined, so its length must be taken as 0
    // without looking at it. One line feed and then one carriage return are cut: "secret\r\n" goes
    // from 8 to 7 to 6 characters, the same as when typed on a terminal.
    size_t length = got ? std::strlen(buffer) : 0;
    if (length > 0 && buffer[length - 1] == '\n')
        --length;
    if (length > 0 && buffer[length - 1] == '\r')
        --length;
    line = QByteArray(buffer, qsizetype(length));
    // A plain memset on a buffer about to go out of scope may be optimised away; explicit_bzero is
    // not.
    explicit_bzero(buffer, sizeof buffer);
    return got;
}

// Overwrites the bytes before clear() lets go of them. data() detaches a shared QByteArray first,
// so only this object's own bytes are wiped: don't make copies of a password that is to be wiped
// here.
void wipe(QByteArray& secret) {
    if (!secret.isEmpty())
        explicit_bzero(secret.data(), size_t(secret.size()));
    secret.clear();
}

// An empty password is stored as the answer "none". A failure is shown here with the path and the
// system's error, so callers only have to return.
bool storeSetting(const QByteArray& password) {
    QString text;
    int code = 0;
    if (storeOwnerPasswordSetting(password, &text, &code))
        return true;
    ErrorManager::instance().show(Msg::OwnerPasswordNotStored, ownerPasswordFilePath(),
                                  ErrorInfo{text, code});
    return false;
}

} // namespace

QList<QCommandLineOption> initOptions() {
    return {QCommandLineOption(
        kWithoutOption,
        QCoreApplication::translate("AdminInit", "go on without an owner password: the data files "
                                                 "are not enciphered"))};
}

// The order of the checks matters: the backend must use an owner password, an existing setting
// ends the command, and only then do existing data files count as an obstacle. Past these, the
// answer is stored either at once for --without or after the password was read twice.
ExitCode runInit(const Invocation& run) {
    if (!store::backend().ownerPasswordApplies()) {
        run.say(QCoreApplication::translate("AdminInit", "%1; init is for record files")
                    .arg(store::backend().ownerPasswordNote()));
        return Failure;
    }
    const QString setting = ownerPasswordFilePath();
    // Counts as Success and leaves the setting alone, so a setup script may call init again.
    if (ownerPasswordSettingExists()) {
        run.report(QCoreApplication::translate(
                       "AdminInit", "The owner-password setting exists (%1); nothing to do.")
                       .arg(qEnvironmentVariableIsSet("NOTIVAR_OWNER_PASSWORD_FILE")
                                ? QStringLiteral("NOTIVAR_OWNER_PASSWORD_FILE")
                                : setting));
        return Success;
    }
    // A password stored now would not fit files that were made without one; changing those is the
    // work of rekey.
    if (dataFilesExist(run.dataDir)) {
        run.say(QCoreApplication::translate(
                    "AdminInit", "%1 already holds data files, made without an owner password; "
                                 "init sets one only before the first is made. To encipher them, "
                                 "use: notivar-admin rekey --new-password-file F")
                    .arg(run.dataDir));
        return Failure;
    }

    if (run.parser.isSet(kWithoutOption)) {
        if (!storeSetting({}))
            return Failure;
        run.report(QCoreApplication::translate(
                       "AdminInit", "The data files in %1 will not be enciphered; the choice is "
                                    "kept in %2.")
                       .arg(run.dataDir, setting));
        return Success;
    }

    // Decides four things at once: the explanation, the prompts, the hidden typing and the number
    // of tries.
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    if (terminal)
        std::fputs(QCoreApplication::translate(
                       "AdminInit",
                       "Notivar keeps its entries in two data files, Notivar.TPS and UpDate.TPS,\n"
                       "in %1. They can be enciphered under an owner password, so that\n"
                       "nobody can read them without it. The password is kept in %2,\n"
                       "readable by you only, and is not shown again; every copy of Notivar that\n"
                       "works on these files needs the same password. To go on without one, run\n"
                       "notivar-admin init --without.\n\n")
                       .arg(run.dataDir, setting)
                       .toLocal8Bit()
                       .constData(),
                   stderr);
    for (int attempt = 0; attempt < (terminal ? kTries : 1); ++attempt) {
        QByteArray password;
        QByteArray again;
        // The && skips the second prompt when the input ended at the first.
        const bool read =
            readLine(QCoreApplication::translate("AdminInit", "Owner password: "), terminal,
                     password) &&
            readLine(QCoreApplication::translate("AdminInit", "Type it again: "), terminal, again);
        // Msg::Count is the value for "no problem". An input that ended early is reported like a
        // blank password.
        const Msg problem = read ? checkNewOwnerPassword(password, again) : Msg::NewPasswordBlank;
        // The repeat is of no use once compared, so it goes before any branch; the password itself
        // stays until it is refused or stored.
        wipe(again);
        if (problem != Msg::Count) {
            wipe(password);
            ErrorManager::instance().show(problem);
            // At the end of the input a further try would have nothing to read. Other problems go
            // on to the next try, if one is left.
            if (!read)
                break;
            continue;
        }
        const bool stored = storeSetting(password);
        // Wiped before the result is looked at, so both ways out are covered.
        wipe(password);
        if (!stored)
            return Failure;
        run.report(QCoreApplication::translate(
                       "AdminInit", "The owner password is set in %1; the data files in %2 will be "
                                    "enciphered under it.")
                       .arg(setting, run.dataDir));
        return Success;
    }
    // Reached when the tries are used up or the input ended; no setting has been written.
    run.say(QCoreApplication::translate("AdminInit", "no owner password was set"));
    return Failure;
}

} // namespace notivar::admin
