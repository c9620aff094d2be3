// notivar-gen --entries N [--categories C] [--systems S] [--bulk] [--seed X] [--words DIC]
//
// Appends N entries to Notivar.TPS in the working directory, under the
// owner-password setting. Categories and operating systems are topped up to
// C and S first. By default every entry goes through the store's own prime
// and insert, so several generators may run at once and each entry gets its
// own number. --bulk writes through the store's engine in transactions of
// 10,000 entries while holding the write lock: much faster (for a million
// entries), but other stations wait while a batch is written.
//
// Every message of the store goes to stderr; the exit code is 0 only when
// every entry was stored. With NOTIVAR_LOCK_STATS set, the waits for the
// write lock are summed up on stderr at the end.
#include "StderrPresenter.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/ProcessHardening.h"
#include "store/core/Context.h"
#include "store/core/Engine.h"
#include "store/core/FieldText.h"
#include "store/core/LockWaits.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/core/Transaction.h"

#include "ZipfWords.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace notivar;
using namespace notivar::store;

namespace {

// nameFor() uses the first 20 entries of this list and of kTopics by position, so neither may
// become shorter than 20 without a change there.
const char* const kSystems[] = {"Windows 95", "Windows 98",  "Windows NT 4.0", "Windows 2000",
                                "Windows XP", "Linux",       "FreeBSD",        "OpenBSD",
                                "Solaris",    "AIX",         "HP-UX",          "macOS",
                                "OS/2 Warp",  "MS-DOS 6.22", "NetWare 4",      "VMS",
                                "IRIX",       "QNX",         "BeOS",           "Plan 9"};
const char* const kTopics[] = {"Networking", "Printing",  "Disks",     "Memory",     "Registry",
                               "Shell",      "Backup",    "Security",  "Drivers",    "Email",
                               "Editors",    "Compilers", "Databases", "Fonts",      "Sound",
                               "Video",      "Boot",      "Users",     "Scheduling", "Logging"};
// A verb and a thing make a title, as in "Reset the print spooler"; 14 verbs and 15 things give
// 210 different ones.
const char* const kVerbs[] = {"Configure", "Reset", "Find",   "Repair", "Map",
                              "Share",     "Mount", "Format", "Copy",   "Restore",
                              "Trace",     "Tune",  "Export", "Import"};
const char* const kThings[] = {"a network drive",  "the print spooler", "swap space",
                               "the boot menu",    "user quotas",       "a serial port",
                               "the system clock", "DNS lookups",       "a shared folder",
                               "the mail queue",   "temporary files",   "the screen saver",
                               "file permissions", "a RAID volume",     "the font cache"};
// Each sentence brings its own full stop; fillEntry() puts just the blanks between them.
const char* const kSentences[] = {
    "Open the control panel and choose the entry that matches the device.",
    "Run the command from an elevated prompt; a normal user gets access denied.",
    "The setting takes effect after the next restart, not at once.",
    "Keep a copy of the old configuration file before changing anything.",
    "If the service does not start, look at the last lines of its log.",
    "The option is spelled differently on older releases, check the manual page.",
    "A reboot into single-user mode avoids files held open by other programs.",
    "Use the short form of the path when the long one contains blanks.",
    "Permissions are inherited from the parent folder unless set explicitly."};

// The length comes from the array's type, so a list can grow without a change to the calls. The
// index runs from 0 to N - 1.
template <class T, size_t N> const T& pick(QRandomGenerator& r, const T (&list)[N]) {
    return list[r.bounded(static_cast<quint32>(N))];
}

// Number and name of each record, filled by topUp() and drawn from by fillEntry(). Neither list
// may be empty by then.
struct Names {
    QList<QPair<int, QString>> categories;
    QList<QPair<int, QString>> systems;
};

void fillEntry(RecordBuffer& b, const Names& names, QRandomGenerator& rnd, int firstDay);

// The first 20 positions get the plain names, so 3 gives "Windows 2000" for a system. Later ones
// take a random name with the position behind it, such as "Linux 25", which keeps them apart from
// each other.
QString nameFor(TableId table, int i, QRandomGenerator& rnd) {
    if (table == TableId::OpSys)
        return i < 20 ? QString::fromLatin1(kSystems[i])
                      : QStringLiteral("%1 %2").arg(pick(rnd, kSystems)).arg(i);
    return i < 20 ? QString::fromLatin1(kTopics[i])
                  : QStringLiteral("%1 %2").arg(pick(rnd, kTopics)).arg(i);
}

// Tops the categories and operating systems up to the counts wanted inside
// one write transaction, so generators started together make each one once.
bool topUp(Context& ctx, int categories, int systems, Names& names, QRandomGenerator& rnd) {
    // Both tables are opened before the engine is fetched and the transaction begins.
    for (TableId table : {TableId::Category, TableId::OpSys})
        if (!ctx.table(table).ensureOpen())
            return false;
    Engine& e = *ctx.table(TableId::Category).engine(); // both live in Notivar.TPS
    Transaction transaction(e);
    // One status runs through the whole function: after a failure the later steps are skipped, and
    // the check at the end of the round reports it.
    EngineStatus st = transaction.begin();
    for (TableId table : {TableId::Category, TableId::OpSys}) {
        const bool isCategory = table == TableId::Category;
        auto& out = isCategory ? names.categories : names.systems;
        // A count below what the table already holds adds nothing and removes nothing; the
        // existing records are all used.
        const int wanted = isCategory ? categories : systems;
        RecordBuffer b(table);
        // Reads the records already there, without a limit in practice, and keeps field 1 as the
        // number and field 2 as the name.
        if (st.ok())
            st = e.readOrdered(isCategory ? Key::CategoryDescription : Key::OpSysOSName,
                               Seek::First, {}, std::numeric_limits<int>::max(), b,
                               [&](const RecordBuffer& r, Position, qint64) {
                                   out.append({static_cast<int>(r.fieldValue(1).toLongLong()),
                                               r.fieldValue(2).toString()});
                                   return true;
                               });
        // New numbers follow the highest in use, not the count, since the numbers can have gaps.
        qint64 highest = 0;
        if (st.ok())
            st = e.highestNumber(table, highest);
        // With 12 categories present, 50 wanted and 17 as the highest number, i runs from 12 to 49
        // and the 38 new records get the numbers 18 to 55.
        for (int i = static_cast<int>(out.size()); st.ok() && i < wanted; ++i) {
            b.clear();
            b.setFieldValue(1, ++highest);
            b.setFieldValue(2, nameFor(table, i, rnd));
            qint64 version = 0;
            st = e.insertRecord(b, version);
            // The name is read back from the buffer, so the list holds it as the record does.
            // After a failed insert the extra element does no harm, because the function then
            // returns false.
            out.append({static_cast<int>(highest), b.fieldValue(2).toString()});
        }
        if (!st.ok()) {
            ErrorManager::instance().show(Msg::RecordInsertError, ctx.table(table).name(),
                                          st.error);
            return false;
        }
    }
    // One commit covers both tables: the new categories and systems are stored together.
    st = transaction.commit();
    if (!st.ok()) {
        ErrorManager::instance().show(Msg::RecordInsertError, ctx.table(TableId::Category).name(),
                                      st.error);
        return false;
    }
    // fillEntry() draws an index from each list, which needs at least one element in both.
    return !names.categories.isEmpty() && !names.systems.isEmpty();
}

// One entry at a time through the store's own prime and insert. A number
// held for an entry that could not be stored is given back.
bool appendEntries(Context& ctx, int entries, const Names& names, QRandomGenerator& rnd,
                   int firstDay) {
    // The number comes from primeRecord(), and fillEntry() leaves it alone. The first failure ends
    // the run; entries inserted before it are not taken back here.
    TableManager& t = ctx.table(TableId::Tivet);
    for (int i = 0; i < entries; ++i) {
        if (!t.primeRecord())
            return false;
        fillEntry(t.buffer(), names, rnd, firstDay);
        if (!t.insert()) {
            // The manager has said why; giving the number back is all that is left.
            if (t.isHeld())
                std::ignore = ctx.relation(TableId::Tivet).deleteRecord();
            return false;
        }
    }
    return true;
}

// Takes no arguments and reads global counters, because it is run through atexit.
void printLockWaits() {
    std::fprintf(stderr, "lock waits: %lld longest_us %lld total_us %lld\n",
                 static_cast<long long>(lockwaits::count()),
                 static_cast<long long>(lockwaits::longestMicroseconds()),
                 static_cast<long long>(lockwaits::totalMicroseconds()));
}

// --words: titles and descriptions drawn from a real vocabulary.
const ZipfWords* g_words = nullptr;

// Fills everything but the entry's number, which the two callers provide in their own ways. The
// buffer must belong to the Tivet table, as it is used as a TivetRecord.
void fillEntry(RecordBuffer& b, const Names& names, QRandomGenerator& rnd, int firstDay) {
    TivetRecord& r = b.as<TivetRecord>();
    // Number and name are taken from the same pair, so the name copied into the entry agrees with
    // the number beside it.
    const auto& cat = names.categories[rnd.bounded(static_cast<int>(names.categories.size()))];
    const auto& os = names.systems[rnd.bounded(static_cast<int>(names.systems.size()))];
    r.category = cat.first;
    setFieldText(r.catName, cat.second);
    r.os = os.first;
    setFieldText(r.osName, os.second);
    // Adds 0 to 8999 days to the first day, a spread of about 24 and a half years.
    r.dateOfRecord = firstDay + static_cast<int>(rnd.bounded(9000));
    setFieldText(r.title, QStringLiteral("%1 %2").arg(pick(rnd, kVerbs), pick(rnd, kThings)));
    QString memo;
    // Gives 2 to 6 sentences, with a blank between them and none after the last. The same sentence
    // can come up more than once.
    const int sentences = 2 + rnd.bounded(5);
    for (int i = 0; i < sentences; ++i)
        memo += QString::fromLatin1(pick(rnd, kSentences)) + (i + 1 < sentences ? " " : "");
    // Replaces the stock title and memo made above: the title gets 3 to 6 words and the memo 20 to
    // 100, closed by a full stop.
    if (g_words) {
        setFieldText(r.title, g_words->sentence(rnd, 3 + rnd.bounded(4)));
        memo = g_words->sentence(rnd, 20 + rnd.bounded(81)) + '.';
    }
    b.setMemoText(memo);
}

// Writes batches, each in a transaction of its own: 25,000 entries make 10,000, 10,000 and 5,000.
// When a batch fails, those committed before it stay.
bool bulkAppend(Context& ctx, int entries, const Names& names, QRandomGenerator& rnd,
                int firstDay) {
    TableManager& t = ctx.table(TableId::Tivet);
    if (!t.ensureOpen())
        return false;
    Engine& e = *t.engine();
    RecordBuffer b(TableId::Tivet);
    constexpr int kBatch = 10000;
    for (int done = 0; done < entries;) {
        Transaction transaction(e);
        EngineStatus st = transaction.begin();
        qint64 next = 0;
        // Read anew inside each transaction, because other stations can add entries between two
        // batches and a number carried over might be taken by then.
        if (st.ok())
            st = e.highestNumber(TableId::Tivet, next);
        const int n = std::min(kBatch, entries - done);
        for (int i = 0; st.ok() && i < n; ++i) {
            // One buffer serves all entries, so what the last one left is cleared first.
            b.clear();
            fillEntry(b, names, rnd, firstDay);
            b.setFieldValue(1, ++next);
            qint64 version;
            st = e.insertRecord(b, version);
        }
        // The batch is committed only if each insert went well, and it is added to the count only
        // after that.
        if (st.ok())
            st = transaction.commit();
        if (!st.ok()) {
            ErrorManager::instance().show(Msg::RecordInsertError, t.name(), st.error);
            return false;
        }
        done += n;
        // The carriage return lets each count overwrite the last on the same line; the newline
        // after the loop ends that line.
        std::fprintf(stderr, "\r%d entries", done);
    }
    std::fprintf(stderr, "\n");
    return true;
}

} // namespace

// Checks the arguments, installs the handlers, loads the password and the words, and then tops up
// the lists before any entry is made. Wrong arguments or an unusable dictionary end with 2,
// failures of the store or the password with 1.
int main(int argc, char** argv) {
    hardenProcess(); // before anything can hold the owner password
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Appends quick-reference entries to Notivar.TPS here.");
    parser.addHelpOption();
    parser.addOption({"entries", "Entries to append.", "N"});
    parser.addOption({"categories", "Categories to have (default 50).", "C", "50"});
    parser.addOption({"systems", "Operating systems to have (default 20).", "S", "20"});
    parser.addOption({"bulk", "Write in large transactions (fast, holds the lock)."});
    parser.addOption({"seed", "Random seed (default: random).", "X"});
    parser.addOption({"words",
                      "Titles and descriptions of words from the Hunspell dictionary DIC "
                      "(e.g. /usr/share/hunspell/en_US.dic), Zipf-distributed.",
                      "DIC"});
    parser.process(app);
    bool ok = false;
    const int entries = parser.value("entries").toInt(&ok);
    // A missing --entries yields an empty text, which is no number either. showHelp() ends the
    // program, so nothing below runs with a bad count; zero is allowed.
    if (!ok || entries < 0)
        parser.showHelp(2);

    // Messages go to stderr; fatal ones end the run with a failure.
    static tools::StderrPresenter presenter;
    // The presenter is static because the manager keeps using it while the program ends, after the
    // locals of main are gone.
    ErrorManager::instance().setPresenter(&presenter);
    // Ends the program from within the call that raised the message; functions registered with
    // atexit still run.
    ErrorManager::instance().setFatalHandler([](Msg) { std::exit(1); });
    lockwaits::setNoticeHandler([](const QString& text) {
        if (!text.isEmpty())
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    });
    // Registered rather than called at the end, so the figures also appear when a failure or the
    // fatal handler ends the run.
    if (qEnvironmentVariableIsSet("NOTIVAR_LOCK_STATS"))
        std::atexit(printLockWaits);
    if (!loadOwnerPasswordSetting())
        return 1;

    ZipfWords words;
    if (parser.isSet("words")) {
        if (!words.load(parser.value("words"))) {
            std::fprintf(stderr, "no words in %s\n", qPrintable(parser.value("words")));
            return 2;
        }
        // The words live in main, which outlasts the calls of fillEntry() that use the pointer.
        // Without --words it stays null and the stock sentences are used.
        g_words = &words;
    }
    // The same seed repeats the same sequence of draws, but the entries also depend on the
    // categories and systems found in the store.
    QRandomGenerator rnd = parser.isSet("seed")
                               ? QRandomGenerator(parser.value("seed").toUInt())
                               : QRandomGenerator(QRandomGenerator::global()->generate());
    // Dates are stored as a count of days from 28 December 1800, which makes the first day of 2000
    // number 72687.
    const int firstDay = static_cast<int>(QDate(1800, 12, 28).daysTo(QDate(2000, 1, 1)));

    Context ctx;
    RelationManager& rel = ctx.relation(TableId::Tivet);
    rel.open();
    Names names;
    // Has to come before the entries, which take their category and system from these lists.
    if (!topUp(ctx, parser.value("categories").toInt(), parser.value("systems").toInt(), names,
               rnd))
        return 1;
    const bool stored = parser.isSet("bulk") ? bulkAppend(ctx, entries, names, rnd, firstDay)
                                             : appendEntries(ctx, entries, names, rnd, firstDay);
    // Closed before the result is looked at, so it happens after a failed append too.
    rel.close();
    if (!stored)
        return 1;
    globals::wipeOwnerPassword();
    return 0;
}
