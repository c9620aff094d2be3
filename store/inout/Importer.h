#pragma once

#include "store/core/Outcome.h"
#include "store/inout/Exporter.h"
#include "store/inout/ImportRow.h"
#include "store/inout/NameTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace notivar::store {
class Context;
}

namespace notivar::store::inout {

enum class ImportFormat { Csv, Json };

// By the file's suffix (.csv, .json), else by its first character.
std::optional<ImportFormat> importFormatOf(const QString& path);

struct ImportOptions {
    bool skipRefused = false; // import the good rows of a file with refused ones
    int previewRows = 0;      // entries kept in ImportSummary::preview
};

struct ImportSummary {
    qint64 rows = 0;       // entries in the file
    qint64 refused = 0;    // of those, refused for a problem
    qint64 newEntries = 0; // entries that are (or would be) stored
    int newCategories = 0;
    int newSystems = 0;
    bool numbersKept = false;                 // the file's entry numbers are kept
    qint64 firstNumber = 0;                   // else the first number given
    std::optional<ImportProblem> fileProblem; // nothing can be imported
    QList<ImportProblem> problems;            // every one, in file order
    QList<ImportEntry> preview;               // the first accepted entries
    // Names the file spells otherwise than the records they are taken for.
    QList<NameMatch> matchedCategories;
    QList<NameMatch> matchedSystems;
    bool cancelled = false;
    bool written = false; // the entries were stored
    // Whether a run would store anything: no file problem, and no refused
    // row unless refused rows are skipped.
    bool importable(bool skipRefused) const {
        return !fileProblem && (refused == 0 || skipRefused);
    }
};

// The names an import takes for records spelt otherwise, one text each:
// 'category "PRINTING" as "Printing" (1)', 'operating system "bsd" as the
// new "BSD" (5)'.
QStringList matchedNameTexts(const ImportSummary& summary);

// Reads a CSV or JSON file of entries into the store. scan() reads the file
// and the store and writes nothing (the dry run and the preview); run()
// reads and writes in one transaction over Notivar.TPS and UpDate.TPS
// together, holding the write lock from its start to its end: all of the
// file is stored with one journal record per entry, or none of it.
class Importer {
public:
    Importer(Context& context, const QString& path, ImportFormat format);

    Outcome scan(ImportSummary& summary, const ImportOptions& options,
                 const Progress& progress = {});
    Outcome run(ImportSummary& summary, const ImportOptions& options,
                const Progress& progress = {});

private:
    struct Plan;
    Outcome loadStore(Plan& plan, bool storeExists);
    Outcome firstPass(Plan& plan, ImportSummary& summary, const ImportOptions& options,
                      const Progress& progress, qint64 total);
    Outcome store(Plan& plan, ImportSummary& summary, const Progress& progress, qint64 total);
    bool advanced(qint64 done, qint64 total, const Progress& progress);

    Context& m_context;
    QString m_path;
    ImportFormat m_format;
};

} // namespace notivar::store::inout
