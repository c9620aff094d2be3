/*
 * Turns the process's arguments into a CommandLine and builds the texts for help, version and
 * mistakes, which are returned and not printed. parseCommandLine registers the program's options
 * along with Qt's, parses once, then makes its checks in a fixed order and returns at the first
 * that settles the outcome. A caller must therefore look at action first: with anything but Run
 * the other fields may be unset or half filled.
 */
#include "CommandLine.h"

#include "platform/core/ProgramFolders.h"
#include "store/engine/postgres/ServerSetting.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace notivar::startup {

namespace {

// Options QGuiApplication and QApplication take out of the command line
// themselves; they are accepted here so that they still reach Qt.
const char* const kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",    "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display",   "geometry",
    "style",       "stylesheet",         "qmljsdebugger", "fontengine"};
// Kept apart from the list above because these take no value; registered with one, -reverse would
// swallow the argument after it.
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString usageLine(const QString& programName) {
    return QCoreApplication::translate(
               "CommandLine",
               "Usage: %1 [--data-dir DIR | --desktop | --server CONNECTION] [--no-spellcheck]\n")
        .arg(programName);
}

} // namespace

// An explicit folder wins over fromDesktop. parseCommandLine refuses the two together, so the
// order matters only for a CommandLine filled in by hand.
QString CommandLine::dataFolder() const {
    if (!dataDir.isEmpty())
        return dataDir;
    return fromDesktop ? userDataFolder() : QString();
}

QString versionText() {
    return QStringLiteral("Notivar " NOTIVAR_VERSION);
}

QString usageText(const QString& programName) {
    return usageLine(programName) +
           QCoreApplication::translate(
               "CommandLine",
               "Notivar, a quick-reference database.\n"
               "\n"
               "Options:\n"
               "  --data-dir DIR    keep the data files in DIR (created when missing)\n"
               "  --desktop         keep them in the user's data folder, $XDG_DATA_HOME/notivar\n"
               "                    (normally ~/.local/share/notivar), as the menu entry does\n"
               "  --server CONNECTION\n"
               "                    keep the data on a PostgreSQL server: a libpq connection\n"
               "                    string or URI (the password from ~/.pgpass, never here);\n"
               "                    NOTIVAR_SERVER does the same\n"
               "  --no-spellcheck   do not offer spell checking\n"
               "  -h, --help        show this text and exit\n"
               "  -v, --version     show the version and exit\n"
               "\n"
               "Without --data-dir or --desktop the data files are in the current directory.\n");
}

QString mistakeText(const QString& programName, const QString& mistake) {
    // Both values go in with one arg call, so a %1 inside the quoted mistake stays as typed.
    return QStringLiteral("%1: %2\n").arg(programName, mistake) + usageLine(programName) +
           QCoreApplication::translate("CommandLine", "Try '%1 --help' for more.\n")
               .arg(programName);
}

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption noSpellCheck(QStringLiteral("no-spellcheck"));
    const QCommandLineOption desktop(QStringLiteral("desktop"));
    // The value name is what makes the parser expect a value; desktop above has none and is a
    // plain flag.
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption server(QStringLiteral("server"), QString(),
                                    QStringLiteral("CONNECTION"));
    parser.addOptions({help, version, noSpellCheck, desktop, dataDir, server});
    for (const char* name : kQtValueOptions)
        parser.addOption(
            QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("value")));
    for (const char* name : kQtFlagOptions)
        parser.addOption(QCommandLineOption(QLatin1String(name)));

    CommandLine line;
    // Returns a copy of line, so a failed check below can end the parse in one statement.
    const auto mistake = [&](const QString& text) {
        line.action = CommandLine::Action::Mistake;
        line.mistake = text;
        return line;
    };
    // parse only reports failure, where process would print and exit by itself. It comes first, so
    // --help beside an unknown option is still a mistake.
    if (!parser.parse(arguments))
        return mistake(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return mistake(QCoreApplication::translate("CommandLine", "Unexpected argument '%1'.")
                           .arg(parser.positionalArguments().constFirst()));
    // Help and version are answered before the data options are checked: --help --data-dir a
    // --desktop gives Help, not a mistake.
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    if (parser.isSet(dataDir) && parser.isSet(desktop))
        return mistake(QCoreApplication::translate(
            "CommandLine", "--data-dir and --desktop name different folders; give one."));
    // value() would quietly take the last one, so --data-dir a --data-dir b, with two values, is
    // refused.
    if (parser.values(dataDir).size() > 1)
        return mistake(
            QCoreApplication::translate("CommandLine", "--data-dir is given more than once."));

    line.noSpellCheck = parser.isSet(noSpellCheck);
    line.fromDesktop = parser.isSet(desktop);
    if (parser.isSet(dataDir)) {
        line.dataDir = parser.value(dataDir);
        // --data-dir= counts as set but has an empty value, which dataFolder() would otherwise
        // turn into the current directory.
        if (line.dataDir.isEmpty())
            return mistake(
                QCoreApplication::translate("CommandLine", "--data-dir needs a folder."));
    }
    if (parser.isSet(server)) {
        line.server = parser.value(server);
        // Every user of the machine can read a command line.
        if (line.server.trimmed().isEmpty())
            return mistake(
                QCoreApplication::translate("CommandLine", "--server needs a connection string."));
        const QString problem =
            store::connectionProblem(line.server.toUtf8(), QStringLiteral("--server"));
        // An empty text stands for an acceptable string; otherwise it becomes the mistake as it
        // is.
        if (!problem.isEmpty())
            return mistake(problem);
    }
    return line;
}

} // namespace notivar::startup
