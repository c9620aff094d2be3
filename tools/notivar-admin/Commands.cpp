// The table of commands. A new command is a source file with its run
// function (declared in Command.h) and one row here.
#include "Command.h"

#include <QCoreApplication>

#include <array>

namespace notivar::admin {

namespace {

// Holds one row for each command and hands the table out through commands(), with two helpers that
// translate a row's texts. A row gives the name, argument text, summary, least and greatest number
// of arguments, option builder and run function; history's 0 and 1 make its NUMBER optional. The
// last field, true for the first four rows, marks those that need the store's maintenance; rows
// that omit it get false. QT_TRANSLATE_NOOP leaves a text as it is and only marks it for the
// translation tools, so the table can be built before a translator is installed.
const std::array kCommands{
    Command{"check", "",
            QT_TRANSLATE_NOOP("AdminCommands",
                              "Check both files: damage, recorded versions, keys, held numbers."),
            0, 0, nullptr, runCheck, true},
    Command{"rebuild", "",
            QT_TRANSLATE_NOOP("AdminCommands", "Rebuild the keys of both files, or of one."), 0, 0,
            rebuildOptions, runRebuild, true},
    Command{"rekey", "",
            QT_TRANSLATE_NOOP("AdminCommands",
                              "Change the owner password of both files: both change or neither."),
            0, 0, rekeyOptions, runRekey, true},
    Command{"backup", QT_TRANSLATE_NOOP("AdminCommands", "DEST_DIR"),
            QT_TRANSLATE_NOOP(
                "AdminCommands",
                "Copy both files, enciphered, into DEST_DIR while stations go on working."),
            1, 1, nullptr, runBackup, true},
    Command{
        "search", QT_TRANSLATE_NOOP("AdminCommands", "QUERY"),
        QT_TRANSLATE_NOOP("AdminCommands",
                          "Print the entries a search finds, best first: number, score, title."),
        1, 1, searchOptions, runSearch},
    Command{"export", "",
            QT_TRANSLATE_NOOP(
                "AdminCommands",
                "Write every entry, or a search's results, as CSV, JSON, Markdown or HTML."),
            0, 0, exportOptions, runExport},
    Command{
        "import", QT_TRANSLATE_NOOP("AdminCommands", "FILE"),
        QT_TRANSLATE_NOOP(
            "AdminCommands",
            "Add the entries of a CSV or JSON file, all or none, each with its journal record."),
        1, 1, importOptions, runImport},
    Command{
        "history", QT_TRANSLATE_NOOP("AdminCommands", "[NUMBER]"),
        QT_TRANSLATE_NOOP(
            "AdminCommands",
            "Print an entry's saved versions, oldest first, or the deleted entries (--deleted)."),
        0, 1, historyOptions, runHistory},
    Command{
        "prune", "",
        QT_TRANSLATE_NOOP(
            "AdminCommands",
            "Thin the journal (--before DATE or --keep N), keeping every entry's last version."),
        0, 0, pruneOptions, runPrune},
    Command{
        "init", "",
        QT_TRANSLATE_NOOP(
            "AdminCommands",
            "Before the first data file: set the owner password, typed twice, or go on without."),
        0, 0, initOptions, runInit},
};

} // namespace

std::span<const Command> commands() {
    // The span points into the static table and owns nothing; it stays valid for the life of the
    // program.
    return kCommands;
}

QString commandArguments(const Command& command) {
    // A command without arguments has an empty text here, not a null pointer: the first character
    // is read to tell. Such a row gives an empty string without asking the translator.
    return *command.arguments ? QCoreApplication::translate("AdminCommands", command.arguments)
                              : QString();
}

QString commandSummary(const Command& command) {
    // The context has to be the one named in the table's QT_TRANSLATE_NOOP marks; under another
    // the lookup finds nothing and the English text is shown.
    return QCoreApplication::translate("AdminCommands", command.summary);
}

} // namespace notivar::admin
