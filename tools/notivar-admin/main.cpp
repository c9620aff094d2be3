// notivar-admin [--data-dir DIR] COMMAND [OPTIONS] [ARGUMENTS]
//
// The administrator's command line over the record files of one folder. It
// parses the command line, moves into the data folder, loads the owner
// password like the program does, and runs one command of the table in
// Commands.cpp. Messages go to stderr; the exit code says how it went.
#include "Command.h"
#include "ProgressLine.h"

#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/ProcessHardening.h"
#include "platform/core/StderrPresenter.h"
#include "platform/core/Translations.h"
#include "store/core/Context.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/inout/SearchEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace notivar;
using namespace notivar::admin;

namespace {

// Stands in the messages and usage texts, and as the program name that the option parser expects
// first.
const char* const kTool = "notivar-admin";

// Builds the form shown in the usage texts: a one-letter name gets one dash and a longer one two,
// as in "-h, --help". A value name follows after a blank, as in "--limit N".
QString optionNames(const QCommandLineOption& o) {
    QStringList names;
    for (const QString& n : o.names())
        names.append((n.size() == 1 ? "-" : "--") + n);
    QString out = names.join(QLatin1String(", "));
    if (!o.valueName().isEmpty())
        out += ' ' + o.valueName();
    return out;
}

// Puts the options in brackets between the command's name and its arguments; for search that gives
// "search [--limit N] [--json]" and then the arguments. Both usage texts use it.
QString commandLine(const Command& c) {
    QString line = QString::fromLatin1(c.name);
    if (c.options)
        for (const QCommandLineOption& o : c.options())
            line += QStringLiteral(" [%1]").arg(optionNames(o));
    // Tests the first character, so arguments has to be an empty string for a command without any
    // and never null. The options function, by contrast, may be null.
    if (*c.arguments)
        line += ' ' + commandArguments(c);
    return line;
}

// The command list is made from the table of commands(), so a new command shows up here without a
// change to this text.
QString generalUsage() {
    QString out =
        QCoreApplication::translate(
            "Admin", "Usage: %1 [--data-dir DIR] COMMAND [OPTIONS] [ARGUMENTS]\n"
                     "\n"
                     "Works on the record files Notivar.TPS and UpDate.TPS of the current folder,\n"
                     "or of DIR, under the owner password of the program's setting\n"
                     "(the file named by NOTIVAR_OWNER_PASSWORD_FILE, else\n"
                     "~/.config/notivar/owner-password).\n"
                     "\n"
                     "Commands:\n")
            .arg(QLatin1String(kTool));
    for (const Command& c : commands())
        out += QStringLiteral("  %1\n      %2\n").arg(commandLine(c), commandSummary(c));
    out += QCoreApplication::translate(
        "Admin",
        "\n"
        "Options:\n"
        "  --data-dir DIR  the folder of the record files (default: the current one)\n"
        "  --server CONNECTION\n"
        "                  the store on a PostgreSQL server instead (a libpq connection\n"
        "                  string or URI, as NOTIVAR_SERVER; the password from ~/.pgpass)\n"
        "  --help          this text; after a command, that command's\n"
        "  --version       the version\n"
        "\n"
        "Exit status: 0 done, 1 failed or damage found, 2 wrong usage.\n");
    return out;
}

// The three texts are filled in by one arg() call, which replaces them in a single pass: a percent
// sign in a summary is not taken for a place marker.
QString commandUsage(const Command& c) {
    QString out = QCoreApplication::translate("Admin", "Usage: %1 [--data-dir DIR] %2\n\n%3\n")
                      .arg(QLatin1String(kTool), commandLine(c), commandSummary(c));
    if (c.options) {
        out += QCoreApplication::translate("Admin", "\nOptions:\n");
        for (const QCommandLineOption& o : c.options())
            out += QStringLiteral("  %1\n      %2\n").arg(optionNames(o), o.description());
    }
    return out;
}

// One line for the fault and where to read more, as other command lines do:
// the whole usage would bury the line that matters.
ExitCode usageError(const QString& problem, const Command* command) {
    // The command is null while none has been recognised, and the hint then names the general
    // help. For a known one it reads "notivar-admin search --help".
    const QString help =
        command
            ? QStringLiteral("%1 %2 --help").arg(QLatin1String(kTool), QLatin1String(command->name))
            : QStringLiteral("%1 --help").arg(QLatin1String(kTool));
    const QString text =
        QStringLiteral("%1: %2\n").arg(QLatin1String(kTool), problem) +
        QCoreApplication::translate("Admin", "Try '%1' for more information.\n").arg(help);
    // The text goes through "%s" because it can quote what the user typed, and a percent sign in
    // that must not act as a format.
    std::fprintf(stderr, "%s", text.toLocal8Bit().constData());
    return UsageError;
}

void print(std::FILE* stream, const QString& text) {
    std::fprintf(stream, "%s", text.toLocal8Bit().constData());
}

// The match is exact, case included. The pointer leads into what commands() returns, so that table
// has to outlive the use of the command; null means no such name.
const Command* findCommand(const QString& name) {
    for (const Command& c : commands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// Everything of main but the process set-up, so that every way out returns
// an exit code.
ExitCode run(const QStringList& args) {
    // Taken before the working directory changes further down: a relative data folder is resolved
    // against it, and the command receives it too.
    const QString startDir = QDir::currentPath();
    QString dataDir;
    bool serverGiven = false;

    // Options before the command.
    int i = 0;
    // Done by hand because the parser below needs the options of the command, which is not known
    // yet. The loop stops at the first argument without a dash, and that one is the command.
    for (; i < args.size() && args[i].startsWith('-'); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            print(stdout, generalUsage());
            return Success;
        }
        if (a == QLatin1String("--version")) {
            std::printf("%s %s\n", kTool, NOTIVAR_VERSION);
            return Success;
        }
        if (a == QLatin1String("--data-dir")) {
            // Steps on to the value, so the loop does not take the folder for the command.
            // Reaching the end means that no value follows.
            if (++i == args.size())
                return usageError(QCoreApplication::translate("Admin", "--data-dir needs a folder"),
                                  nullptr);
            dataDir = args[i];
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            // 11 is the length of "--data-dir=".
            dataDir = a.mid(11);
        } else if (a == QLatin1String("--server") || a.startsWith(QLatin1String("--server="))) {
            // 9 is the length of "--server=". The bare form has 8 characters, so this yields
            // nothing and the next argument is taken instead.
            QString server = a.mid(9);
            if (a.size() == 8) {
                if (++i == args.size())
                    return usageError(
                        QCoreApplication::translate("Admin", "--server needs a connection string"),
                        nullptr);
                server = args[i];
            }
            // Every user of the machine can read a command line.
            QString problem = store::connectionProblem(server.toUtf8(), QStringLiteral("--server"));
            // The messages given to usageError carry no full stop, so one at the end is taken off.
            if (problem.endsWith(QLatin1Char('.')))
                problem.chop(1);
            if (!problem.isEmpty())
                return usageError(problem, nullptr);
            // Set during parsing, ahead of the backend() calls below.
            store::setServerConnection(server.toUtf8());
            serverGiven = true;
        } else {
            return usageError(QCoreApplication::translate("Admin", "unknown option %1").arg(a),
                              nullptr);
        }
    }
    // Also reached when the program is started without any argument.
    if (i == args.size())
        return usageError(QCoreApplication::translate("Admin", "no command given"), nullptr);
    const Command* command = findCommand(args[i]);
    if (!command)
        return usageError(QCoreApplication::translate("Admin", "unknown command %1").arg(args[i]),
                          nullptr);

    // The command's own options; --data-dir may come after the command too.
    QCommandLineParser parser;
    // Lets "-limit 5" be read like "--limit 5" instead of as a row of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption dataDirOption(QStringLiteral("data-dir"), QString(),
                                           QStringLiteral("DIR"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(dataDirOption);
    parser.addOption(helpOption);
    if (command->options)
        for (const QCommandLineOption& o : command->options())
            parser.addOption(o);
    // The parser skips the first element as the program's name, so one is put in front. parse()
    // hands errors back, where process() would end the program itself.
    if (!parser.parse(QStringList{QLatin1String(kTool)} + args.mid(i + 1)))
        return usageError(parser.errorText(), command);
    // Asked before the arguments are counted, so that "search --help" works without a query.
    if (parser.isSet(helpOption)) {
        print(stdout, commandUsage(*command));
        return Success;
    }
    // A folder given after the command replaces one given before it. An empty one counts as not
    // given, both for the check against --server and for the choice of folder.
    if (parser.isSet(dataDirOption))
        dataDir = parser.value(dataDirOption);
    // A folder means record files, a server means none: one or the other.
    if (serverGiven && !dataDir.isEmpty())
        return usageError(
            QCoreApplication::translate("Admin", "--server and --data-dir exclude each other"),
            command);
    const QStringList positional = parser.positionalArguments();
    // Both bounds are inclusive and come from the command's table entry; options and their values
    // are not counted.
    if (positional.size() < command->minArguments || positional.size() > command->maxArguments)
        return usageError(positional.size() < command->minArguments
                              ? QCoreApplication::translate("Admin", "%1 needs %2")
                                    .arg(QLatin1String(command->name), commandArguments(*command))
                              : QCoreApplication::translate("Admin", "too many arguments for %1")
                                    .arg(QLatin1String(command->name)),
                          command);

    ProgressLine progress;
    StderrPresenter presenter;
    // Takes the progress line away before a message is written, so that the two do not run
    // together on the terminal.
    presenter.setBeforeMessage([&progress] { progress.clear(); });
    ErrorManager& errors = ErrorManager::instance();
    errors.setPresenter(&presenter);
    // A fatal message ends the command, not the process at once: the command
    // returns its failure and the files are closed on the way out.
    errors.setFatalHandler([](Msg) {});

    // An absolute path stays as it is and a relative one hangs on the start folder: "../notes"
    // from /home/work becomes /home/notes.
    const QString dir =
        dataDir.isEmpty() ? startDir : QDir::cleanPath(QDir(startDir).absoluteFilePath(dataDir));
    // Checked before the folder becomes the working directory, with separate messages for a
    // missing path and for one that is something else than a folder.
    if (!QFileInfo(dir).isDir()) {
        const QString problem =
            QFileInfo::exists(dir)
                ? QCoreApplication::translate("Admin", "the data folder %1 is not a folder")
                : QCoreApplication::translate("Admin", "the data folder %1 does not exist");
        std::fprintf(stderr, "%s: %s\n", kTool, problem.arg(dir).toLocal8Bit().constData());
        return Failure;
    }
    // A command marked as maintenance needs a backend that offers it. It is turned away here,
    // before the password is loaded.
    if (command->maintenance && !store::backend().maintenance()) {
        std::fprintf(
            stderr, "%s: %s\n", kTool,
            store::backend().noMaintenance(QLatin1String(command->name)).toUtf8().constData());
        return Failure;
    }
    // The store's managers work on the files of the working directory.
    QDir::setCurrent(dir);

    // Comes after the argument and folder checks, so help and usage errors need no password.
    if (!loadOwnerPasswordSetting())
        return Failure;

    // Carries the start folder beside the data folder, because the working directory no longer
    // tells where the user was.
    const Invocation invocation{*command, dir, startDir, positional, parser, progress};
    ExitCode code = command->run(invocation);
    progress.clear();
    // The fatal handler returns, so a command can run on to Success after a fatal message. The
    // count turns that into Failure; other codes stay as they are.
    if (code == Success && errors.fatalCount() > 0)
        code = Failure;
    return code;
}

} // namespace

// The set-up precedes run() and the clean-up follows it. run() reports by return value and does
// not exit, so each of its ways out, help and usage errors included, passes through the clean-up.
int main(int argc, char** argv) {
    hardenProcess(); // before anything can hold the owner password
    QCoreApplication app(argc, argv);
    installTranslations();               // the user's language; no display needed
    store::inout::installSearchSource(); // export --query
    // Drops the program's own name, so that run() starts at the first real argument.
    const ExitCode code = run(app.arguments().mid(1));
    // The files are closed first, while the cached keys and the password are still there; those
    // are dropped afterwards.
    store::closeAllFiles();
    store::KeyCache::instance().clear();
    globals::wipeOwnerPassword();
    ErrorManager::instance().setPresenter(nullptr);
    return code;
}
