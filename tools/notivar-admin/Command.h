#pragma once

#include "store/core/Backend.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>

namespace notivar::admin {

enum ExitCode : int { Success = 0, Failure = 1, UsageError = 2 };

class ProgressLine;
struct Command;

// One run of one command: where the files are, what was given, and the
// tool's output channels. The working directory is the data folder while a
// command runs; paths the user gave are resolved with path().
struct Invocation {
    const Command& command;
    QString dataDir;            // absolute
    QString startDir;           // the working directory the tool was started in
    QStringList arguments;      // the command's positional arguments
    QCommandLineParser& parser; // holds the command's options
    ProgressLine& progress;

    // A path the user gave, taken from where the tool was started.
    QString path(const QString& given) const;
    // Progress of the store's long steps, shown on the progress line.
    store::admin::Progress reporter() const;
    // A line of the command's report on stdout.
    void report(const QString& line) const;
    // A line of its own on stderr (the store's messages come through the
    // error manager's presenter instead).
    void say(const QString& line) const;
};

// An error as the tool says it: the text, and the engine's number when it
// has one ("database is locked (5)").
QString describe(const ErrorInfo& error);

// The texts of a command's row are translated where they are shown:
// commandArguments() and commandSummary().
struct Command {
    const char* name;
    const char* arguments; // as the usage shows them: "DEST_DIR"
    const char* summary;   // one line
    int minArguments;
    int maxArguments;
    QList<QCommandLineOption> (*options)(); // may be null
    ExitCode (*run)(const Invocation&);
    // The store's maintenance (check, rebuild, backup, rekey), which a store
    // whose own tools do that job does not offer.
    bool maintenance = false;
};

// Every command, in the order the usage lists them.
std::span<const Command> commands();
// A command's arguments and summary in the user's language.
QString commandArguments(const Command& command);
QString commandSummary(const Command& command);

// The commands, each in a source file of its own.
ExitCode runCheck(const Invocation& run);
ExitCode runBackup(const Invocation& run);
QList<QCommandLineOption> rebuildOptions();
ExitCode runRebuild(const Invocation& run);
QList<QCommandLineOption> rekeyOptions();
ExitCode runRekey(const Invocation& run);
ExitCode runExport(const Invocation& run);
QList<QCommandLineOption> searchOptions();
ExitCode runSearch(const Invocation& run);
QList<QCommandLineOption> exportOptions();
ExitCode runImport(const Invocation& run);
QList<QCommandLineOption> importOptions();
QList<QCommandLineOption> historyOptions();
ExitCode runHistory(const Invocation& run);
QList<QCommandLineOption> pruneOptions();
ExitCode runPrune(const Invocation& run);
QList<QCommandLineOption> initOptions();
ExitCode runInit(const Invocation& run);

} // namespace notivar::admin
