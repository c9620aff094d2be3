#pragma once

#include <QString>
#include <QStringList>

namespace notivar::startup {

// The program's command line, read before any window exists, so --help,
// --version and a mistake are answered without a display.
struct CommandLine {
    enum class Action { Run, Help, Version, Mistake };
    Action action = Action::Run;
    QString mistake; // what was wrong, for Action::Mistake

    bool noSpellCheck = false;
    QString dataDir;          // --data-dir
    bool fromDesktop = false; // --desktop: started from the desktop menu
    QString server;           // --server: a libpq connection string or URI

    // Where the data files live: the folder named by --data-dir, else the
    // user's data folder when started from the desktop menu (whose current
    // directory is the home folder), else empty: the current directory.
    QString dataFolder() const;
};

// `arguments` as the process got them, the program's name first. Qt's own
// options (-platform, -style, ...) are accepted and left to the application.
CommandLine parseCommandLine(const QStringList& arguments);

// "Notivar 1.000"
QString versionText();
// The usage text --help prints.
QString usageText(const QString& programName);
// What a mistake prints: the mistake, the usage line and a pointer to --help.
QString mistakeText(const QString& programName, const QString& mistake);

} // namespace notivar::startup
