/*
 * Brings a CSV or JSON file of entries into the store in two steps that share one Plan. loadStore
 * puts the highest entry number and the names on file into it; firstPass then checks the rows,
 * notes the names they use and settles whether the file's own numbers can stay. A dry run ends
 * there. A run does both under the write lock and goes on to store(), which inserts new categories
 * and systems, then each entry with its journal record. Leaving before the commit makes Frame roll
 * back.
 */
#include "Importer.h"

#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/StoreErrors.h"
#include "store/core/TableManager.h"
#include "store/inout/CsvReader.h"
#include "store/inout/JsonReader.h"
#include "store/inout/NameTable.h"

#include "store/core/Backend.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <limits>
#include <memory>

namespace notivar::store::inout {

namespace {

// Rows or stored entries between two progress calls, which are also the points where an import can
// be cancelled; a file of 200 rows has none.
constexpr int kProgressEvery = 256;
// The checked entries of a file up to this size are kept from the first
// pass for the second, which then neither reads nor checks them again (a
// third of an import's work); larger files are read twice.
constexpr qint64 kKeptBytes = qint64(64) << 20;

std::unique_ptr<RowReader> readerFor(ImportFormat format, QIODevice& device) {
    if (format == ImportFormat::Json)
        return std::make_unique<JsonReader>(device);
    return std::make_unique<CsvReader>(device);
}

Outcome failed(const EngineStatus& st) {
    return Outcome::failure(st.error);
}

// Counts a use of the tables an import reads and gives it back on every way out.
class Uses {
public:
    Uses(Context& context, bool journal) : m_context(context), m_journal(journal) {
        m_context.relation(TableId::Tivet).open();
        if (m_journal)
            m_context.table(TableId::UpDate).open();
    }
    ~Uses() {
        if (m_journal)
            m_context.table(TableId::UpDate).close();
        m_context.relation(TableId::Tivet).close();
    }

private:
    Context& m_context;
    bool m_journal;
};

// Rolls back unless the import committed, detaches the journal file and
// gives the cache back.
class Frame {
public:
    explicit Frame(Engine& engine) : m_engine(engine) { m_engine.sizeCacheForBulk(true); }
    ~Frame() {
        // The import's own status is what it reports. A failed rollback is
        // discarded when the connection closes; a file left attached makes
        // the next attach fail, which says so.
        if (!m_committed)
            std::ignore = m_engine.rollback();
        // Follows the rollback, so that no transaction is open on the file when it is let go.
        if (m_attached)
            std::ignore = m_engine.detach(FileId::UpDate);
        m_engine.sizeCacheForBulk(false);
    }
    bool m_attached = false;
    // Set once the commit has succeeded; until then each return from run() undoes what was
    // inserted.
    bool m_committed = false;

private:
    Engine& m_engine;
};

} // namespace

std::optional<ImportFormat> importFormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return ImportFormat::Csv;
    if (suffix == QLatin1String("json"))
        return ImportFormat::Json;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An array, after blanks or straight after a UTF-8 byte-order mark, means JSON. Anything else
    // counts as CSV, an empty file and one that begins with "{" included.
    const QByteArray head = file.read(64).trimmed();
    if (head.startsWith('[') || head.startsWith("\xEF\xBB\xBF["))
        return ImportFormat::Json;
    return ImportFormat::Csv;
}

QStringList matchedNameTexts(const ImportSummary& summary) {
    QStringList out;
    // A sentence each, so that a language may word a category and a system
    // apart.
    const auto add = [&out](const QList<NameMatch>& matches, const char* onFile,
                            const char* added) {
        // The three texts go in by one call of arg(), so a "%2" inside a category's name stays as
        // it is and is not taken for a placeholder.
        for (const NameMatch& m : matches)
            out << QCoreApplication::translate("Importer", m.onFile ? onFile : added)
                       .arg(shownText(m.given), shownText(m.taken), QString::number(m.number));
    };
    add(summary.matchedCategories, QT_TRANSLATE_NOOP("Importer", "category \"%1\" as \"%2\" (%3)"),
        QT_TRANSLATE_NOOP("Importer", "category \"%1\" as the new \"%2\" (%3)"));
    add(summary.matchedSystems,
        QT_TRANSLATE_NOOP("Importer", "operating system \"%1\" as \"%2\" (%3)"),
        QT_TRANSLATE_NOOP("Importer", "operating system \"%1\" as the new \"%2\" (%3)"));
    return out;
}

// What the steps hand on: loadStore fills it from the store, firstPass adds what the file needs,
// store() reads it. In a run it is filled inside the transaction, so its numbers hold until the
// commit.
struct Importer::Plan {
    NameTable categories;
    NameTable systems;
    qint64 highestEntry = 0;
    qint64 highestJournal = 0;
    bool keepNumbers = true;
    quint32 lastNumber = 0;
    quint32 firstNumber = 0; // of the first entry stored
    bool keep = false;       // keep the entries for the second pass
    QList<ImportEntry> kept; // all of them, or none when they grew too large
    qint64 keptBytes = 0;
};

Importer::Importer(Context& context, const QString& path, ImportFormat format)
    : m_context(context), m_path(path), m_format(format) {}

// False asks the caller to stop; without a callback the work goes on. A run's total is twice the
// file's size, so 500 bytes read of 1000 publish 500 * 100 / 2000 = 25 percent. A total of 0
// cannot be divided by and publishes -1.
bool Importer::advanced(qint64 done, qint64 total, const Progress& progress) {
    // Other stations waiting for the write lock wait on while this advances.
    m_context.engine(FileId::Notivar)
        .publishProgress("import", total > 0 ? int(done * 100 / total) : -1);
    return !progress || progress(done, total);
}

Outcome Importer::loadStore(Plan& plan, bool storeExists) {
    // Names are found as the entry form's picker finds them: by the
    // collation the name keys of the files are made with.
    const Collator& collator = m_context.engine(FileId::Notivar).collator();
    plan.categories.setCollator(&collator);
    plan.systems.setCollator(&collator);
    if (!storeExists)
        return Outcome::success(); // an empty store: everything is new
    for (TableId t : {TableId::Tivet, TableId::Category, TableId::OpSys})
        if (!m_context.table(t).ensureOpen())
            return Outcome::failure(storeError(StoreError::FileNotOpen));
    Engine& e = m_context.engine(FileId::Notivar);
    EngineStatus st = e.highestNumber(TableId::Tivet, plan.highestEntry);
    if (!st.ok())
        return failed(st);
    Outcome out = m_context.table(TableId::Category)
                      .readAll(Key::CategoryCategory, [&](const RecordBuffer& r) {
                          const auto& c = r.as<CategoryRecord>();
                          plan.categories.addOnFile(c.category, fieldText(c.description).toUtf8());
                          return true;
                      });
    if (!out.ok())
        return out;
    return m_context.table(TableId::OpSys).readAll(Key::OpSysOS, [&](const RecordBuffer& r) {
        const auto& o = r.as<OpSysRecord>();
        plan.systems.addOnFile(o.os, fieldText(o.name).toUtf8());
        return true;
    });
}

// Writes nothing to the store. Refused rows are counted and their problems kept, but they touch
// neither the name tables nor the numbering, so a category named just in a refused row is not
// created. A problem in the file's content is told in the summary and is no failure of the pass.
Outcome Importer::firstPass(Plan& plan, ImportSummary& summary, const ImportOptions& options,
                            const Progress& progress, qint64 total) {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure({file.errorString(), 2});
    const std::unique_ptr<RowReader> reader = readerFor(m_format, file);
    RawRow raw;
    ImportEntry entry;
    while (reader->next(raw)) {
        ++summary.rows;
        if (!checkRow(*reader, raw, entry, summary.problems)) {
            ++summary.refused;
            continue;
        }
        ++summary.newEntries;
        if (summary.preview.size() < options.previewRows)
            summary.preview.append(entry);
        if (plan.keep) {
            // The flat 256 makes entries without texts count too: 262144 of them reach the 64 MB
            // limit exactly and are kept, and one more passes it.
            plan.keptBytes += entry.title.size() + entry.description.size() +
                              entry.categoryName.size() + entry.osName.size() +
                              entry.catName.size() + entry.osNameCopy.size() + 256;
            if (plan.keptBytes <= kKeptBytes) {
                plan.kept.append(entry);
            } else {
                // Once off, it stays off, and the list is emptied: store() works from the whole
                // list or from the file, and a part of the list would lose the remaining entries.
                plan.keep = false;
                plan.kept = {};
            }
        }
        plan.categories.note(entry.category, entry.categoryName);
        plan.systems.note(entry.os, entry.osName);
        // Numbers stay when they rise strictly and begin above the highest on file. With 10 on
        // file, 11, 12, 15 are kept; 11, 12, 12 are not, and the three entries get 11, 12, 13. A
        // number not given is 0 and has the same effect.
        if (entry.number == 0 || entry.number <= plan.lastNumber ||
            entry.number <= plan.highestEntry)
            plan.keepNumbers = false;
        if (summary.newEntries == 1)
            plan.firstNumber = entry.number;
        plan.lastNumber = entry.number;
        if (summary.rows % kProgressEvery == 0 && !advanced(reader->offset(), total, progress)) {
            // A cancel is a success with the flag set; run() looks at the flag and returns before
            // anything is stored.
            summary.cancelled = true;
            return Outcome::success();
        }
    }
    // A problem that stops the reader, unlike a refused row, cannot be skipped: importable() turns
    // the file down whatever the options.
    if (const ImportProblem* p = reader->fileProblem()) {
        summary.fileProblem = *p;
        summary.problems.append(*p);
    }
    if (file.error() != QFileDevice::NoError)
        return Outcome::failure({file.errorString(), 0});
    summary.newCategories = int(plan.categories.added().size());
    summary.newSystems = int(plan.systems.added().size());
    // Has to follow the loop, when the new names are known; store() uses the numbers given here.
    // Fresh entry numbers must fit 32 bits: with 4294967290 on file, 5 entries fit and 6 do not.
    // The sum is made in 64 bits, so it does not wrap before the test.
    if (!plan.categories.assign() || !plan.systems.assign() ||
        (!plan.keepNumbers &&
         plan.highestEntry + summary.newEntries > std::numeric_limits<quint32>::max()))
        return Outcome::failure(storeError(StoreError::NoRecordNumberLeft));
    summary.matchedCategories = plan.categories.matched();
    summary.matchedSystems = plan.systems.matched();
    summary.numbersKept = plan.keepNumbers && summary.newEntries > 0;
    summary.firstNumber = summary.numbersKept ? plan.firstNumber : plan.highestEntry + 1;
    return Outcome::success();
}

Outcome Importer::scan(ImportSummary& summary, const ImportOptions& options,
                       const Progress& progress) {
    summary = {};
    Uses uses(m_context, false);
    Plan plan;
    // A dry run makes no store.
    const bool exists = backend().storeExists();
    Outcome out = loadStore(plan, exists);
    if (!out.ok())
        return out;
    return firstPass(plan, summary, options, progress, QFileInfo(m_path).size());
}

Outcome Importer::run(ImportSummary& summary, const ImportOptions& options,
                      const Progress& progress) {
    summary = {};
    Uses uses(m_context, true);
    // The journal file must exist, with its table, before it can be attached.
    if (!m_context.table(TableId::UpDate).ensureOpen())
        return Outcome::failure(storeError(StoreError::FileNotOpen));
    for (TableId t : {TableId::Tivet, TableId::Category, TableId::OpSys})
        if (!m_context.table(t).ensureOpen())
            return Outcome::failure(storeError(StoreError::FileNotOpen));
    Engine& e = m_context.engine(FileId::Notivar);
    if (e.isReadOnly())
        return Outcome::failure(storeError(StoreError::AccessDenied));
    // Declared after uses, so it is destroyed first: the rollback and the detach run while the
    // tables are still counted as in use.
    Frame frame(e);
    EngineStatus st = e.attach(FileId::UpDate);
    if (!st.ok())
        return failed(st);
    frame.m_attached = true;
    // Both files' write locks, from reading the highest numbers to the commit.
    st = e.begin(true);
    if (!st.ok())
        return failed(st);

    Plan plan;
    plan.keep = true;
    Outcome out = loadStore(plan, true);
    if (!out.ok())
        return out;
    // Read under the lock, as the highest entry number was, so no other station can take the next
    // number before the commit.
    st = e.highestNumber(TableId::UpDate, plan.highestJournal);
    if (!st.ok())
        return failed(st);
    const qint64 size = QFileInfo(m_path).size();
    // The file counts twice: this pass fills the first half of the progress and store() the
    // second, also when it works from the kept entries.
    out = firstPass(plan, summary, options, progress, 2 * size);
    // A file turned down is no failure: the outcome is success, summary.written stays false and
    // the problems say why.
    if (!out.ok() || summary.cancelled || !summary.importable(options.skipRefused))
        return out;
    out = store(plan, summary, progress, 2 * size);
    if (!out.ok() || summary.cancelled)
        return out;
    e.publishProgress("import", 100); // the commit's syncs take a while too
    st = e.commit();
    if (!st.ok())
        return failed(st);
    frame.m_committed = true;
    summary.written = true;
    return Outcome::success();
}

Outcome Importer::store(Plan& plan, ImportSummary& summary, const Progress& progress,
                        qint64 total) {
    Engine& e = m_context.engine(FileId::Notivar);
    qint64 version = 0;
    {
        RecordBuffer category(TableId::Category);
        // The new records go in ahead of the entries, which refer to them by the numbers assign()
        // gave.
        for (const auto& [number, name] : plan.categories.added()) {
            category.clear();
            category.as<CategoryRecord>().category = number;
            writeFixedUtf8(category.as<CategoryRecord>().description, 100, name);
            const EngineStatus st = e.insertRecord(category, version);
            if (!st.ok())
                return failed(st);
        }
        RecordBuffer system(TableId::OpSys);
        for (const auto& [number, name] : plan.systems.added()) {
            system.clear();
            system.as<OpSysRecord>().os = number;
            writeFixedUtf8(system.as<OpSysRecord>().name, 40, name);
            const EngineStatus st = e.insertRecord(system, version);
            if (!st.ok())
                return failed(st);
        }
    }

    RecordBuffer tivet(TableId::Tivet);
    RecordBuffer journal(TableId::UpDate);
    QByteArray taken; // the name of the record an entry's name finds
    qint64 nextNumber = plan.highestEntry;
    qint64 nextJournal = plan.highestJournal;
    const auto storeEntry = [&](const ImportEntry& entry) {
        // The buffers serve for all entries, so each is cleared first; otherwise a field not set
        // below could keep the previous entry's value.
        tivet.clear();
        auto& t = tivet.as<TivetRecord>();
        t.recordNumber = plan.keepNumbers ? entry.number : quint32(++nextNumber);
        // One buffer, taken, serves both names: the category's copy must be written before the
        // systems' resolve() puts its own name there, or catName would receive the operating
        // system's name.
        t.category = plan.categories.resolve(entry.category, entry.categoryName, &taken);
        writeFixedUtf8(t.catName, sizeof t.catName, entry.catNameGiven ? entry.catName : taken);
        t.os = plan.systems.resolve(entry.os, entry.osName, &taken);
        writeFixedUtf8(t.osName, sizeof t.osName, entry.osNameCopyGiven ? entry.osNameCopy : taken);
        t.dateOfRecord = entry.day;
        writeFixedUtf8(t.title, sizeof t.title, entry.title);
        tivet.setMemo(entry.description);
        EngineStatus st = e.insertRecord(tivet, version);
        if (!st.ok())
            return st;

        // The journal record the entry form's OK appends: the entry's fields
        // under a journal number of its own.
        journal.clear();
        auto& j = journal.as<UpDateRecord>();
        j.recordNumber = quint32(++nextJournal);
        j.addedToTivet = 0;
        j.category = t.category;
        // Copies the fixed field byte for byte, by the size of the destination; the fields of the
        // two records must therefore agree in size.
        std::memcpy(j.catName, t.catName, sizeof j.catName);
        j.os = t.os;
        std::memcpy(j.osName, t.osName, sizeof j.osName);
        j.dateOfRecord = t.dateOfRecord;
        std::memcpy(j.title, t.title, sizeof j.title);
        journal.setMemo(entry.description);
        // Links to the number the entry was stored under, which may differ from the file's.
        journal.stamp().entry = t.recordNumber;
        journal.stamp().kind = JournalKind::Added;
        return e.insertRecord(journal, version);
    };

    qint64 stored = 0;
    // Kept entries have no byte offset, so progress goes by count: for a file of 1000 bytes, 512
    // of 1024 entries give 1000 + 1000 * 512 / 1024 = 1500 of 2000.
    if (plan.keep) {
        const qint64 count = plan.kept.size();
        for (const ImportEntry& entry : std::as_const(plan.kept)) {
            if (const EngineStatus st = storeEntry(entry); !st.ok())
                return failed(st);
            ++stored;
            if (stored % kProgressEvery == 0 &&
                !advanced(total / 2 + total / 2 * stored / count, total, progress)) {
                summary.cancelled = true;
                return Outcome::success();
            }
        }
        return Outcome::success();
    }

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure({file.errorString(), 2});
    const std::unique_ptr<RowReader> reader = readerFor(m_format, file);
    RawRow raw;
    ImportEntry entry;
    QList<ImportProblem> ignored;
    while (reader->next(raw)) {
        ignored.clear();
        if (!checkRow(*reader, raw, entry, ignored))
            continue; // refused in the first pass too, and skipped there
        if (const EngineStatus st = storeEntry(entry); !st.ok())
            return failed(st);
        ++stored;
        if (stored % kProgressEvery == 0 &&
            !advanced(total / 2 + reader->offset(), total, progress)) {
            summary.cancelled = true;
            return Outcome::success();
        }
    }
    if (reader->fileProblem())
        return Outcome::failure({reader->fileProblem()->reason, 0});
    // A different count of accepted rows means that the file changed between the passes; the
    // failure makes Frame drop what was inserted.
    if (stored != summary.newEntries)
        return Outcome::failure(storeError(StoreError::FileChangedWhileRead));
    return Outcome::success();
}

} // namespace notivar::store::inout
