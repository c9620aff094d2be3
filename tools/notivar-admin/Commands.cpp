// The table of commands. A new command is a source file with its run
// function (declared in Command.h) and one row here.
#include "Command.h"

#include <array>

namespace notivar::admin {

namespace {

const std::array kCommands{
    Command{"check", "", "Check both files: damage, recorded versions, keys, held numbers.", 0, 0,
            nullptr, runCheck, true},
    Command{"rebuild", "", "Rebuild the keys of both files, or of one.", 0, 0, rebuildOptions,
            runRebuild, true},
    Command{"rekey", "", "Change the owner password of both files: both change or neither.", 0, 0,
            rekeyOptions, runRekey, true},
    Command{"backup", "DEST_DIR",
            "Copy both files, enciphered, into DEST_DIR while stations go on working.", 1, 1,
            nullptr, runBackup, true},
    Command{"search", "QUERY",
            "Print the entries a search finds, best first: number, score, title.", 1, 1,
            searchOptions, runSearch},
    Command{"export", "",
            "Write every entry, or a search's results, as CSV, JSON, Markdown or HTML.", 0, 0,
            exportOptions, runExport},
    Command{"import", "FILE",
            "Add the entries of a CSV or JSON file, all or none, each with its journal record.", 1,
            1, importOptions, runImport},
    Command{"history", "[NUMBER]",
            "Print an entry's saved versions, oldest first, or the deleted entries (--deleted).", 0,
            1, historyOptions, runHistory},
    Command{"prune", "",
            "Thin the journal (--before DATE or --keep N), keeping every entry's last version.", 0,
            0, pruneOptions, runPrune},
    Command{"init", "",
            "Before the first data file: set the owner password, typed twice, or go on without.", 0,
            0, initOptions, runInit},
};

} // namespace

std::span<const Command> commands() {
    return kCommands;
}

} // namespace notivar::admin
