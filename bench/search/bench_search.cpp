// Search benchmarks. Every case times our call and, in the same iteration,
// the raw FTS4 statements doing the same work on a raw connection to the
// same file; the counters give per-call medians of both and their ratio.
//
//   NOTIVAR_BENCH_DIR   folder holding 1k/ and 1m/ stores made by notivar-gen
//                       --words, and 1k-plain/ and 1m-plain/, copies of them
//                       made before their index (for the writes without it)
//   NOTIVAR_OWNER_PASSWORD_FILE   the owner password they were written under
//   NOTIVAR_SERVER      with it, the same cases on a server too: the schemas
//                       <prefix>1k, <prefix>100k and <prefix>1m, made by
//                       notivar-gen --words (prefix NOTIVAR_BENCH_SCHEMA, else
//                       "search"); raw there is the server's own text search
#include "ZipfWords.h"

#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "store/BackendSeam.h"
#include "store/core/ChangeFeed.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/SearchSession.h"
#include "store/core/TableManager.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include <libpq-fe.h>

#include "bench/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace notivar;
using namespace notivar::store;

namespace {

using Clock = std::chrono::steady_clock;
using bench::median;

// Both callers that switch directories call this again afterwards, so the variable needs an
// absolute path: a relative one would then resolve inside a store's own folder.
QString dataDir(const QString& name) {
    return qEnvironmentVariable("NOTIVAR_BENCH_DIR", "/tmp/nb-search") + '/' + name;
}

double us(Clock::time_point a, Clock::time_point b) {
    // A floating-point duration keeps fractions of a microsecond, which a cast to whole units
    // would cut off.
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// This thread's processor time in µs: on a loaded machine the wall clock
// also counts the time other programs had the processor.
double cpuUs() {
    // Work done on other threads, or in a server process, is not in this figure, so it covers our
    // side only as far as the call runs on the calling thread.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// The raw side: plain BM25 over matchinfo 'pcnalx' for every match, the
// obvious way with FTS4, registered on a raw connection.
void rawBm25(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The blob is a flat array of 32-bit numbers in the order of the format's letters: p phrases,
    // c columns, n rows, then c average lengths, c lengths of this row, and three numbers for each
    // phrase and column. With p = 1 and c = 4, a starts at 3, l at 7 and x at 11. A format with
    // other letters or another order would shift these offsets.
    const auto* mi = static_cast<const unsigned*>(sqlite3_value_blob(argv[0]));
    const unsigned p = mi[0], c = mi[1];
    const double n = mi[2];
    const unsigned* a = mi + 3;
    const unsigned* l = mi + 3 + c;
    const unsigned* x = mi + 3 + 2 * c;
    // One weight for each column, the first counting three times. The loop indexes this by column
    // number, so the table must have no more than four columns.
    static const double w[4] = {3, 1, 1, 1};
    double s = 0;
    for (unsigned i = 0; i < p; ++i)
        for (unsigned j = 0; j < c; ++j) {
            // The triple for phrase i in column j: hits in this row, hits in all rows, rows with a
            // hit. Phrase 1 in column 2 of four columns starts at 3 * (1 * 4 + 2) = 18.
            const unsigned* h = x + 3 * (i * c + j);
            if (!h[0])
                continue;
            // Rare phrases weigh more: in 10 of 1000 rows the value is log(1 + 990.5 / 10.5),
            // about 4.6; in all 1000 it is about 0.0005. The 1 inside the logarithm keeps it above
            // zero even for a phrase that is in every row.
            const double idf = std::log(1 + (n - h[2] + 0.5) / (h[2] + 0.5));
            // Length relative to the column's average: an average row gives 1, a longer one more,
            // which lowers its score. At norm 1 a single hit contributes 2.2 / 2.2 = 1 times the
            // weights, and many hits approach 2.2. An average of 0 is replaced by 1 to keep the
            // division defined.
            const double norm = 1 - 0.75 + 0.75 * l[j] / (a[j] ? a[j] : 1);
            s += w[j] * idf * h[0] * 2.2 / (h[0] + 1.2 * norm);
        }
    sqlite3_result_double(ctx, s);
}

// Opens without the create flag, so a wrong path gives no new empty file. The caller owns the
// handle; in this program Raw closes it.
sqlite3* rawOpen(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray& pw = globals::ownerPassword();
    if (!pw.isEmpty()) {
        // SQLCipher keeps its salt in the first 16 bytes of the file, so the key is derived from
        // the password and those bytes. It has to be set before the first statement reads the
        // database. With an empty password no key is set and the file is read as plain SQLite.
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray def = KeyCache::keyBlob(KeyCache::instance().rawKey(pw, f.read(16)));
        sqlite3_key(db, def.constData(), int(def.size()));
    }
    // Our engine has the same file open, so a lock held there makes a raw statement wait up to ten
    // seconds instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    // Functions belong to the connection they are registered on: the SQL in Raw::page() runs only
    // on a handle that has been through here.
    sqlite3_create_function(db, "raw_bm25", 1, SQLITE_UTF8, nullptr, rawBm25, nullptr, nullptr);
    return db;
}

// A raw connection with its prepared statements. It owns both; db is filled in by store() after
// construction, and st() must not be called before that.
struct Raw {
    sqlite3* db = nullptr;
    std::map<QByteArray, sqlite3_stmt*> cache;
    // Prepares each SQL text once and hands out the same statement afterwards, so later calls time
    // the running of the statement and not its parsing. Callers must reset what they get, since
    // the next caller receives it again.
    sqlite3_stmt* st(const QByteArray& sql) {
        auto it = cache.find(sql);
        if (it != cache.end())
            return it->second;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw prepare failed: %s\n", sqlite3_errmsg(db));
        cache[sql] = s;
        return s;
    }
    // Takes a finished FTS4 expression, not a bare word: quotes or a star are the caller's to add.
    // An aggregate without GROUP BY gives one row even when nothing matches, so one step is
    // enough.
    qint64 count(const QByteArray& word) {
        sqlite3_stmt* s = st("SELECT count(*) FROM tivet_search WHERE tivet_search MATCH ?");
        sqlite3_bind_text(s, 1, word.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        const qint64 n = sqlite3_column_int64(s, 0);
        // Without the reset the statement would keep its read transaction open, and binding the
        // next word to it would be refused.
        sqlite3_reset(s);
        return n;
    }
    // Count, the ranked page (ranking every match), its rows joined.
    void page(const QByteArray& word, int offset) {
        benchmark::DoNotOptimize(count(word));
        // The limit sits in the inner query, so the joins run for at most 20 rows while the
        // ranking still visits every match. docid breaks ties between equal scores, which keeps
        // pages from overlapping. The order is given again outside because a join does not promise
        // to keep that of its input.
        sqlite3_stmt* s =
            st("SELECT r.docid, r.score, t.dateofrecord, c.description, o.name, t.title, "
               "t.description FROM (SELECT docid, raw_bm25(matchinfo(tivet_search, 'pcnalx')) AS "
               "score FROM tivet_search WHERE tivet_search MATCH ?1 ORDER BY score DESC, docid "
               "LIMIT 20 OFFSET ?2) AS r JOIN Tivet AS t ON t.recordnumber = r.docid LEFT JOIN "
               "Category AS c ON c.category = t.category LEFT JOIN OpSys AS o ON o.os = t.os ORDER "
               "BY r.score DESC, r.docid");
        sqlite3_bind_text(s, 1, word.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, offset);
        // Turning each column into a QString makes the raw side pay for reading and decoding the
        // text, as a caller showing the page would. DoNotOptimize keeps the compiler from dropping
        // the unused results.
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < 7; ++c)
                benchmark::DoNotOptimize(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                      sqlite3_column_bytes(s, c)));
        sqlite3_reset(s);
    }
    // The statements go first: sqlite3_close() refuses to close a connection that still has
    // unfinalized ones.
    ~Raw() {
        for (auto& [sql, s] : cache)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
};

// The query shapes: kinds 0-2 are words, 3 a phrase of two common words,
// 4 a prefix; `docs` the entries each is in.
struct Words {
    // Bare lower-case text, with no quotes or star. typed() adds the marks a user would type and
    // rawMatch() those FTS4 needs.
    QByteArray rare, onePercent, fifteenPercent, phrase, prefix;
    // Filled while the words are picked and then printed with them, so a reader can see how near
    // each came to its target.
    qint64 rareDocs = 0, oneDocs = 0, fifteenDocs = 0, phraseDocs = 0, prefixDocs = 0;
};

// These, and 0 to 2 for the words, are the values of the first argument of the page/ and server/
// cases registered in main().
constexpr int kPhrase = 3;
constexpr int kPrefix = 4;

// What the user types for a kind: a phrase in quotes, a prefix with its star.
QByteArray typed(const Words& w, int kind) {
    switch (kind) {
    case 0:
        return w.rare;
    case 1:
        return w.onePercent;
    case 2:
        return w.fifteenPercent;
    case kPhrase:
        return '"' + w.phrase + '"';
    default:
        return w.prefix + '*';
    }
}

// The phrase of two of the commonest words, and the prefix of a common
// word, whose entry counts are nearest `phraseTarget` and `prefixTarget`.
void pickPhraseAndPrefix(const QStringList& vocabulary, Words& w, double phraseTarget,
                         double prefixTarget,
                         const std::function<qint64(const QByteArray&)>& phraseCount,
                         const std::function<qint64(const QByteArray&)>& prefixCount) {
    // The first six ranks that are longer than two letters and that the tokenizer takes whole. Six
    // words make 36 ordered pairs to count, a word with itself included; order matters, since "a
    // b" and "b a" are different phrases.
    QList<QByteArray> common;
    for (qsizetype i = 0; i < vocabulary.size() && common.size() < 6; ++i) {
        const QList<search::Token> t = search::tokenize(vocabulary[i]);
        // A single token as long as the word means nothing was split off or trimmed, so the text
        // searched for is the text that was indexed.
        if (t.size() == 1 && t[0].length == vocabulary[i].size() && vocabulary[i].size() > 2)
            common.append(vocabulary[i].toLower().toUtf8());
    }
    // Larger than any difference of counts, so the first candidate is always taken. The comparison
    // is strict, so of two equally near ones the earlier, commoner one stays.
    double gap = 1e18;
    for (const QByteArray& a : common)
        for (const QByteArray& b : common) {
            const qint64 n = phraseCount(a + ' ' + b);
            if (std::abs(n - phraseTarget) < gap) {
                gap = std::abs(n - phraseTarget);
                w.phrase = a + ' ' + b;
                w.phraseDocs = n;
            }
        }
    gap = 1e18;
    // Remembers the prefixes already counted, as many words share one, and also limits the work.
    // The limit is tested once per word, so a last word can take the number slightly over 300.
    QSet<QByteArray> tried;
    for (qsizetype i = 0; i < vocabulary.size() && tried.size() < 300; ++i) {
        const QByteArray word = vocabulary[i].toLower().toUtf8();
        // A word such as "printer" offers "pri", "prin" and "print"; each letter more narrows the
        // match, which gives counts of different sizes to choose from.
        for (int len : {3, 4, 5}) {
            // left() returns the whole word when it is shorter than len, and the size test drops
            // that. It cuts bytes, not characters, so the letters-only test also keeps out a
            // prefix ending in the middle of a UTF-8 sequence.
            const QByteArray p = word.left(len);
            if (p.size() < len || tried.contains(p) ||
                search::tokenize(QString::fromUtf8(p)).size() != 1 ||
                !std::all_of(p.begin(), p.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                continue;
            tried.insert(p);
            const qint64 n = prefixCount(p);
            if (std::abs(n - prefixTarget) < gap) {
                gap = std::abs(n - prefixTarget);
                w.prefix = p;
                w.prefixDocs = n;
            }
        }
    }
}

// What the file cases of one size share: our context and session, the raw connection to the same
// file, and the words picked for it. The session is made on *ctx, so ctx is declared before it and
// destroyed after it.
struct Store {
    QString name;
    std::unique_ptr<Context> ctx;
    std::unique_ptr<SearchSession> session;
    std::unique_ptr<Context> plain; // the copy without an index
    Raw raw;
    qint64 entries = 0;
    Words words;
};

// The word whose entry count is nearest `target`, searching the Zipf ranks
// (counts fall as the rank grows).
QByteArray wordNear(const std::function<qint64(const QByteArray&)>& count,
                    const QStringList& vocabulary, double target, qint64& docs) {
    // A binary search, so even a vocabulary of 50,000 words costs about 16 counts. An empty one
    // skips the loop and returns an empty word with docs unchanged.
    qsizetype lo = 0, hi = vocabulary.size() - 1;
    QByteArray best;
    // The nearest word is kept through the whole search, since the last one probed need not be it.
    // For target 10 over ten ranks, say rank 4 has 30 entries, 7 has 8, 5 has 20 and 6 has 12: the
    // search probes them in that order and returns rank 7, whose gap of 2 rank 6 only equals.
    double bestGap = 1e18;
    while (lo <= hi) {
        const qsizetype mid = (lo + hi) / 2;
        qsizetype i = mid;
        const QList<search::Token> t = search::tokenize(vocabulary[i]);
        if (t.size() != 1 || t[0].length != vocabulary[i].size()) {
            // Not one word to the tokenizer: try a neighbour.
            hi = mid - 1;
            continue;
        }
        const QByteArray w = vocabulary[i].toLower().toUtf8();
        const qint64 n = count(w);
        if (std::abs(n - target) < bestGap) {
            bestGap = std::abs(n - target);
            best = w;
            docs = n;
        }
        // Too many entries means the word is too common, so the search moves to higher ranks.
        if (n > target)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return best;
}

// The copy without the index, made from the indexed store when a fresh one
// is wanted without generating the data again: the index's pages go on the
// free list, which later writes take from as they would from the end.
void makePlainCopy(const QString& from, const QString& to) {
    // QFile::copy() does not overwrite, so an existing file in the target folder ends this with
    // the failure message and is left as it was.
    QDir().mkpath(to);
    if (!QFile::copy(from + "/Notivar.TPS", to + "/Notivar.TPS")) {
        std::fprintf(stderr, "%s: copy failed\n", qPrintable(to));
        return;
    }
    // A separate engine on the copy, so the drop cannot touch the indexed store. st carries the
    // first failure, of the open or the drop, to the message below; the drop is not tried on a
    // file that did not open.
    SqlCipherEngine e(FileId::Notivar);
    EngineStatus st = e.open(to + "/Notivar.TPS", {});
    if (st.ok())
        st = e.searchIndex()->drop();
    std::fprintf(stderr, "%s: copy without the index %s\n", qPrintable(to),
                 st.ok() ? "made" : qPrintable(st.error.errorText()));
    e.close();
}

// The generator's Zipf ranks, in order.
QStringList zipfRanks() {
    // Repeats the shuffle that gave the generator its ranks, so position 0 is the commonest word.
    // wordNear() relies on counts falling along this list, which holds while the dictionary is the
    // one the data was made with.
    QStringList vocabulary;
    {
        // The ranks in order: ZipfWords keeps them private; draw them back.
        QFile dic(qEnvironmentVariable("NOTIVAR_BENCH_DIC", "/usr/share/hunspell/en_US.dic"));
        dic.open(QIODevice::ReadOnly);
        // A Hunspell dictionary begins with its number of words, which is not an entry.
        dic.readLine();
        while (!dic.atEnd()) {
            // Entries may carry affix flags after a slash: "printer/MS" gives "printer".
            const QString w = QString::fromUtf8(dic.readLine()).trimmed().section('/', 0, 0);
            if (!w.isEmpty())
                vocabulary.append(w);
        }
        // The seed and the draws below must stay the same as in ZipfWords. Another seed, loop
        // direction or number of draws would give each word a different rank from the one in the
        // data.
        QRandomGenerator order(20261221);
        // A Fisher-Yates shuffle from the end: bounded(i + 1) draws from 0 to i, so a word may
        // also stay in its place.
        for (qsizetype i = vocabulary.size() - 1; i > 0; --i)
            vocabulary.swapItemsAt(i, order.bounded(i + 1));
    }
    return vocabulary;
}

// The program installs the store's change log when its frame opens (the
// status bar's tally); the search keeps lengths only where that log can
// tell which entries changed, and the log's triggers are part of a write.
void installChangeLog() {
    // No path is passed, so the callers set the current directory to the store's folder first.
    // Opening is what installs the log; the object itself is not needed afterwards.
    std::unique_ptr<ChangeSource> log = createChangeSource();
    notivar::bench::require(log->open(), "change log");
    log->close();
}

// Sets a store up on its first use and hands out the same one to later cases. The setup runs
// before a case's timed loop, so neither the index build nor the picking of words is in the
// medians.
Store& store(const QString& name) {
    static std::map<QString, std::unique_ptr<Store>> stores;
    auto& s = stores[name];
    if (s)
        return *s;
    s = std::make_unique<Store>();
    s->name = name;
    // The contexts are given no path, so the directory must be set before anything of the store is
    // made.
    QDir::setCurrent(dataDir(name));
    installChangeLog();
    s->ctx = std::make_unique<Context>();
    s->session = std::make_unique<SearchSession>(*s->ctx);
    s->session->open();
    QElapsedTimer clock;
    clock.start();
    // Becomes true only when build() calls back with progress, so the time is printed for a real
    // build and not for an index that was already there.
    bool built = false;
    notivar::bench::require(s->session->build([&](qint64, qint64) {
        built = true;
        return true;
    }),
                            "index build");
    if (built)
        std::fprintf(stderr, "%s: index built in %.1f s\n", qPrintable(name),
                     clock.elapsed() / 1000.0);
    s->ctx->table(TableId::Tivet).ensureOpen();
    // entries takes the upper end of the record number range. The targets below use it as the
    // number of entries, which fits data numbered from 1 without gaps; low is not used.
    qint64 low = 0;
    notivar::bench::require(
        s->ctx->engine(FileId::Notivar).numberRange(TableId::Tivet, low, s->entries),
        "number range");
    // Opened after the build, so that tivet_search is there when the first raw statement is
    // prepared.
    s->raw.db = rawOpen(QDir::current().absoluteFilePath("Notivar.TPS"));

    const QString plainDir = dataDir(name + "-plain");
    // The copy is made only on request and only when there is none. Without one, plain stays null
    // and the write cases of this size are skipped.
    if (!QFileInfo::exists(plainDir + "/Notivar.TPS") &&
        qEnvironmentVariableIsSet("NOTIVAR_BENCH_MAKE_PLAIN"))
        makePlainCopy(dataDir(name), plainDir);
    if (QFileInfo::exists(plainDir + "/Notivar.TPS")) {
        // The directory moves to the copy while its log and context are made, and back to the
        // indexed store below.
        QDir::setCurrent(plainDir);
        installChangeLog();
        // No SearchSession is made for this context: building one would give the copy the index it
        // has to be without.
        s->plain = std::make_unique<Context>();
        s->plain->relation(TableId::Tivet).open();
        s->plain->table(TableId::Tivet).ensureOpen();
        // The index's share is the difference of the two file sizes: 120 MB with it and 80 MB
        // without give 40 MB, 33 % of the file. This suits a copy made before the index; in one
        // made by dropping it, the freed pages still count in the size.
        const qint64 withIndex = QFileInfo(dataDir(name) + "/Notivar.TPS").size();
        const qint64 without = QFileInfo(plainDir + "/Notivar.TPS").size();
        std::fprintf(stderr,
                     "%s: file %.1f MB with the index, %.1f MB without: index %.1f MB (%.0f %% "
                     "of the file)\n",
                     qPrintable(name), withIndex / 1e6, without / 1e6, (withIndex - without) / 1e6,
                     100.0 * (withIndex - without) / withIndex);
        QDir::setCurrent(dataDir(name));
    }

    const QStringList vocabulary = zipfRanks();
    Words& w = s->words;
    // Quoted, so the word is matched as text and not read as FTS4 query syntax.
    const auto count = [&](const QByteArray& word) { return s->raw.count('"' + word + '"'); };
    // A hundredth of the entries, but at most 60. With 1,000 entries the target is 10, the same as
    // for the 1 % word, so both searches pick the same one; from 6,000 entries on it is 60.
    w.rare = wordNear(count, vocabulary, std::min<double>(60, 0.01 * s->entries), w.rareDocs);
    w.onePercent = wordNear(count, vocabulary, 0.01 * s->entries, w.oneDocs);
    w.fifteenPercent = wordNear(count, vocabulary, 0.15 * s->entries, w.fifteenDocs);
    // With 1,000 entries these targets are a phrase in 70 and a prefix in 34. The callbacks add
    // the quotes and the star themselves, so the picked texts are stored bare.
    pickPhraseAndPrefix(
        vocabulary, w, 0.07 * s->entries, 0.034 * s->entries,
        [&](const QByteArray& p) { return s->raw.count('"' + p + '"'); },
        [&](const QByteArray& p) { return s->raw.count(p + '*'); });
    std::fprintf(stderr,
                 "%s: %lld entries; rare \"%s\" in %lld, 1%% \"%s\" in %lld, 15%% \"%s\" in %lld, "
                 "phrase \"%s\" in %lld, prefix \"%s*\" in %lld\n",
                 qPrintable(name), s->entries, w.rare.constData(), w.rareDocs,
                 w.onePercent.constData(), w.oneDocs, w.fifteenPercent.constData(), w.fifteenDocs,
                 w.phrase.constData(), w.phraseDocs, w.prefix.constData(), w.prefixDocs);
    return *s;
}

// The raw FTS4 expression of a kind: a word or a phrase quoted, a prefix bare.
QByteArray rawMatch(const Words& w, int kind) {
    // typed() has already quoted a phrase, so its quotes are stripped before one pair goes round
    // everything: a word and a phrase both end up with exactly one.
    return kind == kPrefix ? w.prefix + '*' : '"' + typed(w, kind).replace('"', "") + '"';
}

// Medians, so a single slow call, such as one that met a busy disk, does not move the result.
void setCounters(benchmark::State& state, std::vector<double>& ours, std::vector<double>& raw) {
    bench::setCounters(state, median(ours), median(raw));
}

// page/<size>/<kind>/<next>: kind 0 rare, 1 about 1 %, 2 about 15 %, 3 a
// phrase in about 7 %, 4 a prefix in about 3.4 %; next 1 reads the second
// page (ours by its cursor, raw by OFFSET 20).
void BM_Page(benchmark::State& state, const char* size) {
    Store& s = store(QString::fromLatin1(size));
    const int kind = int(state.range(0));
    // The same search in two notations: word is the FTS4 expression for the raw side, q below is
    // parsed from what a user would type.
    const QByteArray word = rawMatch(s.words, kind);
    const bool next = state.range(1) != 0;
    const search::SearchQuery q = search::parseQuery(QString::fromUtf8(typed(s.words, kind)));
    SearchCursor after;
    // The first page is read once, untimed, and its last hit's score and position become the
    // cursor. Without hits the cursor stays at its default and the timed search starts from the
    // beginning.
    if (next) {
        QList<SearchHit> first;
        notivar::bench::require(s.session->index()->search(q, {}, 20, first, nullptr), "search");
        if (!first.isEmpty())
            after = {true, first.last().score, first.last().position};
    }
    // The library's own time per iteration covers both sides and the snippets, so the comparison
    // is made from these vectors and reported through the counters.
    std::vector<double> ours, raw, snippets, oursCpu, rawCpu;
    qint64 peakOurs = 0, peakRaw = 0, matches = 0;
    const QList<search::Term> terms = q.positiveTerms();
    for (auto _ : state) {
        // Passing 1 sets the high-water mark back to the memory in use now, so the peak read later
        // belongs to this iteration. SQLite keeps one figure for the whole process, not one for
        // each connection.
        sqlite3_memory_highwater(1);
        const qint64 base = sqlite3_memory_used();
        // Read before t0, and read again after t1, so the cost of asking for processor time stays
        // out of the wall-clock figure.
        const double c0 = cpuUs();
        const auto t0 = Clock::now();
        QList<SearchHit> hits;
        notivar::bench::require(
            s.session->index()->search(q, after, 20, hits, next ? nullptr : &matches), "search");
        const auto t1 = Clock::now();
        oursCpu.push_back(cpuUs() - c0);
        // The window's snippets, timed apart: the raw side makes none.
        for (const SearchHit& h : hits)
            benchmark::DoNotOptimize(search::makeSnippet(h.description, terms));
        snippets.push_back(us(t1, Clock::now()));
        // This returns the peak and resets it in one call, so the raw side below starts with a
        // mark of its own.
        peakOurs = std::max(peakOurs, sqlite3_memory_highwater(1) - base);
        const double c2 = cpuUs();
        const auto t2 = Clock::now();
        s.raw.page(word, next ? 20 : 0);
        const auto t3 = Clock::now();
        rawCpu.push_back(cpuUs() - c2);
        peakRaw = std::max(peakRaw, sqlite3_memory_highwater(1) - base);
        ours.push_back(us(t0, t1));
        raw.push_back(us(t2, t3));
    }
    // The first call of a case finds few of its rows' lengths kept from the
    // cases before; the median, the session's later searches of the word.
    const double oursFirst = ours.empty() ? 0 : ours.front();
    const double rawFirst = raw.empty() ? 0 : raw.front();
    setCounters(state, ours, raw);
    state.counters["ours_first_us"] = oursFirst;
    state.counters["raw_first_us"] = rawFirst;
    // Stays 0 for the second-page cases, which pass no place for a count; a negative value is
    // shown as 0.
    state.counters["matches"] = double(std::max<qint64>(matches, 0));
    state.counters["snippets_us"] = median(snippets);
    state.counters["ours_cpu_us"] = median(oursCpu);
    state.counters["raw_cpu_us"] = median(rawCpu);
    state.counters["peak_kb_ours"] = peakOurs / 1024.0;
    state.counters["peak_kb_raw"] = peakRaw / 1024.0;
}

// write/<size>/<op>: 0 add, 1 change, 2 delete; with the index (ours_us)
// and on the copy without it (raw_us), alternating.
void BM_Write(benchmark::State& state, const char* size) {
    Store& s = store(QString::fromLatin1(size));
    if (!s.plain) {
        state.SkipWithError("no copy without the index");
        return;
    }
    const int op = int(state.range(0));
    // A fixed seed, so each run writes the same sequence of texts. Both sides draw from it in
    // turn, so their entries differ in the numbers and not in the words around them.
    QRandomGenerator rnd(7);
    std::vector<double> with, without;
    // Inserts one entry and returns its record number, which change() and remove() need to find it
    // again. The number is read from the record after the insert.
    auto add = [&](Context& ctx) {
        TableManager& t = ctx.table(TableId::Tivet);
        t.primeRecord();
        setFieldText(ctx.tivet().title, QStringLiteral("Bench entry %1").arg(rnd.generate()));
        ctx.tivet().category = 1;
        ctx.tivet().os = 1;
        t.buffer().setMemoText(
            QStringLiteral(
                "A description of some forty words about printers, networks, drives and the "
                "registry, to be indexed like any other entry; the words repeat now and then so "
                "the index has work: printers networks drives registry spooler queue %1")
                .arg(rnd.generate()));
        t.insert();
        return qint64(ctx.tivet().recordNumber);
    };
    // The fetch makes the entry the current record, which the update then writes. The whole
    // description is replaced, so an index has old words to take out as well as new ones to put
    // in.
    auto change = [&](Context& ctx, qint64 number) {
        TableManager& t = ctx.table(TableId::Tivet);
        notivar::bench::require(t.fetchByPosition(number), "fetch");
        t.buffer().setMemoText(
            QStringLiteral("Changed: the registry key %1 and the spooler").arg(rnd.generate()));
        notivar::bench::require(ctx.relation(TableId::Tivet).update(false) ==
                                    notivar::store::UpdateResult::Ok,
                                "update");
    };
    // As in change(), the fetch comes first because deleteRecord() takes no number and works on
    // the current record.
    auto remove = [&](Context& ctx, qint64 number) {
        notivar::bench::require(ctx.table(TableId::Tivet).fetchByPosition(number), "fetch");
        notivar::bench::require(ctx.relation(TableId::Tivet).deleteRecord() ==
                                    notivar::store::DeleteResult::Ok,
                                "delete");
    };
    // Pages each side writes to the file: a commit's cost is mostly its
    // journal and the syncs, which grow with them.
    std::vector<double> pagesWith, pagesWithout;
    // The connection's running total of pages written, which the last argument leaves unreset; the
    // loop takes the difference of two readings, so 1200 before and 1214 after mean 14 pages. The
    // cast requires the SQLCipher engine, which these contexts get because main() clears the
    // server connection first.
    auto pagesWritten = [](Context& ctx) {
        int now = 0, high = 0;
        sqlite3_db_status(rawConnection(static_cast<SqlCipherEngine&>(ctx.engine(FileId::Notivar))),
                          SQLITE_DBSTATUS_CACHE_WRITE, &now, &high, 0);
        return now;
    };
    // Processor time apart from the wall clock: a commit waits for the
    // disk's syncs, whose time on a shared disk swings from one commit to
    // the next far more than the index's own work.
    std::vector<double> cpuWith, cpuWithout;
    int round = 0;
    for (auto _ : state) {
        // Each side goes first every other round, so neither always follows
        // the other's syncs.
        for (int turn = 0; turn < 2; ++turn) {
            // Side 0 has the index, side 1 has not. Round 0 runs them as 0, 1 and round 1 as 1, 0.
            const int side = (turn + round) % 2;
            Context& ctx = side == 0 ? *s.ctx : *s.plain;
            auto& into = side == 0 ? with : without;
            qint64 n = 0;
            // A change or a delete needs an entry to work on. It is added here, before the page
            // count and clocks are read, so its cost stays out of the figures.
            if (op != 0) {
                state.PauseTiming();
                n = add(ctx);
                state.ResumeTiming();
            }
            const int pages = pagesWritten(ctx);
            const double c0 = cpuUs();
            const auto t0 = Clock::now();
            if (op == 0)
                n = add(ctx);
            else if (op == 1)
                change(ctx, n);
            else
                remove(ctx, n);
            into.push_back(us(t0, Clock::now()));
            (side == 0 ? cpuWith : cpuWithout).push_back(cpuUs() - c0);
            (side == 0 ? pagesWith : pagesWithout).push_back(pagesWritten(ctx) - pages);
            // Takes the added entry out again, so the store keeps its size and later iterations
            // and cases meet the same data. For op 2 the timed call has already done that.
            if (op != 2) {
                state.PauseTiming();
                remove(ctx, n);
                state.ResumeTiming();
            }
        }
        ++round;
    }
    // The side with the index is reported as ours and the copy as raw, so here the ratio is what
    // keeping the index costs a write.
    setCounters(state, with, without);
    state.counters["ours_cpu_us"] = median(cpuWith);
    state.counters["raw_cpu_us"] = median(cpuWithout);
    state.counters["pages_ours"] = median(pagesWith);
    state.counters["pages_raw"] = median(pagesWithout);
}

// --- the same on a server -------------------------------------------------

QByteArray g_server; // NOTIVAR_SERVER as the bench found it

// The raw side on a server: its own text search, the obvious way, over a
// table of vectors made from the same entries (title above the rest).
struct RawServer {
    PGconn* conn = nullptr;
    // Accepts commands and queries alike. A failure is printed and returned; the result is cleared
    // either way, as libpq leaves that to the caller.
    bool exec(const QByteArray& sql) {
        PGresult* r = PQexec(conn, sql.constData());
        const bool ok =
            PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok)
            std::fprintf(stderr, "raw server: %s\n", PQresultErrorMessage(r));
        PQclear(r);
        return ok;
    }
    // The first column of the first row as a number, or -1 when there is no row, which includes a
    // failed query. A null param sends no parameter at all, while an empty one that is not null is
    // sent as $1.
    qint64 value(const QByteArray& sql, const QByteArray& param) {
        const char* v[] = {param.constData()};
        PGresult* r = PQexecParams(conn, sql.constData(), param.isNull() ? 0 : 1, nullptr, v,
                                   nullptr, nullptr, 0);
        const qint64 n = PQntuples(r) ? QByteArray(PQgetvalue(r, 0, 0)).toLongLong() : -1;
        PQclear(r);
        return n;
    }
    // `query` makes the tsquery of $1: plainto_tsquery for words, phraseto_
    // for a phrase, a :* prefix for a prefix.
    void page(const QByteArray& word, int offset, const QByteArray& query) {
        // query is joined into the SQL as text, so it must be one of the fixed expressions in
        // BM_ServerPage(); the word itself travels as a parameter.
        benchmark::DoNotOptimize(
            value("SELECT count(*) FROM bench_raw_fts WHERE doc @@ " + query, word));
        const QByteArray off = QByteArray::number(offset);
        const char* v[] = {word.constData(), off.constData()};
        // The tsquery is an item of the FROM list under the name q, so the match and the rank
        // share one value. As on the file side, the ranking covers every match and the joins at
        // most 20 rows. Parameters are sent as text, hence the cast of the offset.
        PGresult* r = PQexecParams(
            conn,
            ("SELECT r.recordnumber, r.score, t.dateofrecord, c.description, o.name, t.title, "
             "t.description FROM (SELECT recordnumber, ts_rank(doc, q) AS score FROM "
             "bench_raw_fts, " +
             query +
             " AS q WHERE doc @@ q ORDER BY score "
             "DESC, recordnumber LIMIT 20 OFFSET $2::int) AS r JOIN \"Tivet\" AS t ON "
             "t.recordnumber = r.recordnumber LEFT JOIN \"Category\" AS c ON c.category = "
             "t.category LEFT JOIN \"OpSys\" AS o ON o.os = t.os ORDER BY r.score DESC, "
             "r.recordnumber")
                .constData(),
            2, nullptr, v, nullptr, nullptr, 0);
        for (int i = 0; i < PQntuples(r); ++i)
            for (int c = 0; c < 7; ++c)
                benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, i, c)));
        PQclear(r);
    }
    ~RawServer() { PQfinish(conn); }
};

// The server counterpart of Store. It has no member for the schema without an index:
// BM_ServerWrite() keeps those contexts itself.
struct ServerStore {
    std::unique_ptr<Context> ctx;
    std::unique_ptr<SearchSession> session;
    RawServer raw;
    qint64 entries = 0;
    Words words;
};

// "1k" gives "search1k", or "demo_1k" with the variable set to "demo_". A variable that is set but
// empty counts as not set. The write cases add "plain" to the result.
QByteArray schemaOf(const char* size) {
    return qgetenv("NOTIVAR_BENCH_SCHEMA").isEmpty() ? QByteArray("search") + size
                                                     : qgetenv("NOTIVAR_BENCH_SCHEMA") + size;
}

ServerStore& serverStore(const char* size) {
    static std::map<std::string, std::unique_ptr<ServerStore>> stores;
    auto& s = stores[size];
    if (s)
        return *s;
    s = std::make_unique<ServerStore>();
    const QByteArray schema = schemaOf(size);
    // The schema and the connection must both be set before the Context is made, as the
    // constructor is given neither.
    qputenv("NOTIVAR_SCHEMA", schema);
    store::test::useConnection(g_server);
    s->ctx = std::make_unique<Context>();
    s->session = std::make_unique<SearchSession>(*s->ctx);
    s->session->open();
    QElapsedTimer clock;
    clock.start();
    bool built = false;
    const EngineStatus st = s->session->build([&](qint64, qint64) {
        built = true;
        return true;
    });
    if (built || !st.ok())
        std::fprintf(stderr, "server %s: index built in %.1f s %s\n", size,
                     clock.elapsed() / 1000.0, st.ok() ? "" : qPrintable(st.error.text));
    // Opened while the server connection is still in force; it is cleared only after the number
    // range has been read.
    s->ctx->table(TableId::Tivet).ensureOpen();
    qint64 low = 0;
    notivar::bench::require(
        s->ctx->engine(FileId::Notivar).numberRange(TableId::Tivet, low, s->entries),
        "number range");
    // From here on new contexts are for files again. Left set, it would send the next file store
    // to the server.
    store::test::useConnection({});

    s->raw.conn = PQconnectdb(g_server.constData());
    // A schema name cannot be a query parameter, so it is quoted as an identifier, which also
    // keeps its capitals. libpq allocates the text, so it is freed with PQfreemem(). With the path
    // set, the unqualified table names below mean the ones in this schema.
    char* quoted = PQescapeIdentifier(s->raw.conn, schema.constData(), size_t(schema.size()));
    s->raw.exec("SET search_path = " + QByteArray(quoted));
    PQfreemem(quoted);
    // The vectors stay in the schema for later runs and are made only when the count is exactly 0;
    // a failed query gives -1 and makes nothing. Entries changed afterwards do not reach the
    // table.
    if (s->raw.value("SELECT count(*) FROM pg_class WHERE relname = 'bench_raw_fts' AND "
                     "relnamespace = current_schema()::regnamespace",
                     {}) == 0) {
        clock.restart();
        // Joining text with NULL gives NULL, so without coalesce an entry lacking a category or
        // system would lose all its words but the title's. The 'simple' configuration does no
        // stemming, and the queries must name it too, or their words would not be the ones stored.
        // Label A ranks the title above the unlabelled rest.
        s->raw.exec("CREATE TABLE bench_raw_fts AS SELECT t.recordnumber, "
                    "setweight(to_tsvector('simple', t.title), 'A') || to_tsvector('simple', "
                    "coalesce(c.description, '') || ' ' || coalesce(o.name, '') || ' ' || "
                    "t.description) AS doc FROM \"Tivet\" AS t LEFT JOIN \"Category\" AS c ON "
                    "c.category = t.category LEFT JOIN \"OpSys\" AS o ON o.os = t.os");
        // Made after the rows are in, since one build over the full table is cheaper than updating
        // the index row by row.
        s->raw.exec("CREATE INDEX ON bench_raw_fts USING gin (doc)");
        s->raw.exec("ALTER TABLE bench_raw_fts ADD PRIMARY KEY (recordnumber)");
        std::fprintf(stderr, "server %s: raw vectors made in %.1f s\n", size,
                     clock.elapsed() / 1000.0);
    }
    // Both sides read tables the planner knows and the visibility map covers.
    s->raw.exec("VACUUM ANALYZE tivet_search_words");
    // VACUUM cannot run inside a transaction, and several statements in one PQexec() string form
    // one, so each table has its own call.
    s->raw.exec("VACUUM ANALYZE tivet_search");
    s->raw.exec("VACUUM ANALYZE bench_raw_fts");
    // The total size includes a table's indexes and its out-of-line storage, so both sides are
    // measured with all they need for a search.
    const qint64 ours = s->raw.value(
        "SELECT pg_total_relation_size('tivet_search_words') + "
        "pg_total_relation_size('tivet_search') + pg_total_relation_size('tivet_search_total')",
        {});
    const qint64 raw = s->raw.value("SELECT pg_total_relation_size('bench_raw_fts')", {});
    // The inner quotes are needed because a name given as text is otherwise folded to lower case.
    const qint64 data = s->raw.value("SELECT pg_total_relation_size('\"Tivet\"')", {});
    std::fprintf(stderr, "server %s: entries %.1f MB, index %.1f MB, raw vectors %.1f MB\n", size,
                 data / 1e6, ours / 1e6, raw / 1e6);

    const QStringList vocabulary = zipfRanks();
    Words& w = s->words;
    // DISTINCT counts an entry once, however many rows the word has for it.
    const auto count = [&](const QByteArray& word) {
        return s->raw.value("SELECT count(DISTINCT recordnumber) FROM tivet_search_words WHERE "
                            "word = $1",
                            word);
    };
    w.rare = wordNear(count, vocabulary, std::min<double>(60, 0.01 * s->entries), w.rareDocs);
    w.onePercent = wordNear(count, vocabulary, 0.01 * s->entries, w.oneDocs);
    w.fifteenPercent = wordNear(count, vocabulary, 0.15 * s->entries, w.fifteenDocs);
    pickPhraseAndPrefix(
        vocabulary, w, 0.07 * s->entries, 0.034 * s->entries,
        [&](const QByteArray& p) {
            // Counted on the raw vectors, whose word positions let phraseto_tsquery() ask for
            // words next to each other.
            return s->raw.value("SELECT count(*) FROM bench_raw_fts WHERE doc @@ "
                                "phraseto_tsquery('simple', $1)",
                                p);
        },
        [&](const QByteArray& p) {
            // A prefix as a range: chr(1114111) is the highest code point, so where words sort by
            // code point "printer" lies between "pri" and "pri" with that character added. Unlike
            // a pattern, a range can be read straight from an ordinary index on word.
            return s->raw.value("SELECT count(DISTINCT recordnumber) FROM tivet_search_words "
                                "WHERE word >= $1 AND word < $1 || chr(1114111)",
                                p);
        });
    std::fprintf(stderr,
                 "server %s: %lld entries; rare \"%s\" in %lld, 1%% \"%s\" in %lld, 15%% \"%s\" in "
                 "%lld, phrase \"%s\" in %lld, prefix \"%s*\" in %lld\n",
                 size, s->entries, w.rare.constData(), w.rareDocs, w.onePercent.constData(),
                 w.oneDocs, w.fifteenPercent.constData(), w.fifteenDocs, w.phrase.constData(),
                 w.phraseDocs, w.prefix.constData(), w.prefixDocs);
    return *s;
}

// server/<size>/<kind>/<next>: as page/, on the server; raw is its own
// text search (ts_rank) over vectors of the same entries.
void BM_ServerPage(benchmark::State& state, const char* size) {
    ServerStore& s = serverStore(size);
    const int kind = int(state.range(0));
    // Bare text without quotes or star: on the server the function chosen below says whether it is
    // words, a phrase or a prefix.
    const QByteArray word = kind == kPhrase   ? s.words.phrase
                            : kind == kPrefix ? s.words.prefix
                                              : typed(s.words, kind);
    // to_tsquery() parses its argument as query syntax, so the prefix has to be plain letters;
    // pickPhraseAndPrefix() accepts no others.
    const QByteArray tsquery = kind == kPhrase   ? "phraseto_tsquery('simple', $1)"
                               : kind == kPrefix ? "to_tsquery('simple', $1 || ':*')"
                                                 : "plainto_tsquery('simple', $1)";
    const bool next = state.range(1) != 0;
    const search::SearchQuery q = search::parseQuery(QString::fromUtf8(typed(s.words, kind)));
    SearchCursor after;
    if (next) {
        QList<SearchHit> first;
        notivar::bench::require(s.session->index()->search(q, {}, 20, first, nullptr), "search");
        if (!first.isEmpty())
            after = {true, first.last().score, first.last().position};
    }
    std::vector<double> ours, raw;
    qint64 matches = 0;
    for (auto _ : state) {
        // Wall time alone is taken here: the server works in its own process, which neither
        // cpuUs() nor SQLite's memory counters can see.
        const auto t0 = Clock::now();
        QList<SearchHit> hits;
        const EngineStatus st =
            s.session->index()->search(q, after, 20, hits, next ? nullptr : &matches);
        // An error ends this case with its message and lets the remaining ones run. The return
        // leaves the loop, as no further iteration may be timed after it.
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error.text));
            return;
        }
        // One reading serves as the end of our call and the start of the raw one, so nothing else
        // may be put between them.
        const auto t1 = Clock::now();
        s.raw.page(word, next ? 20 : 0, tsquery);
        const auto t2 = Clock::now();
        ours.push_back(us(t0, t1));
        raw.push_back(us(t1, t2));
    }
    setCounters(state, ours, raw);
    state.counters["matches"] = double(std::max<qint64>(matches, 0));
}

// server-write/<size>/<op>: as write/, on the server: the schema with the
// index (ours_us) and, alternating, <prefix><size>plain, made by the
// generator the same way and never searched, so it has no index (raw_us).
void BM_ServerWrite(benchmark::State& state, const char* size) {
    ServerStore& s = serverStore(size);
    // Kept by size across the three operations, so the schema is opened once. serverStore() runs
    // first and builds the index of the other schema.
    static std::map<std::string, std::unique_ptr<Context>> plains;
    auto& plain = plains[size];
    if (!plain) {
        // The same order as in serverStore(): schema, connection, context, then the connection
        // cleared again. The variable keeps this schema's name afterwards, which is harmless to
        // the stores already made, as each maker sets its own first.
        qputenv("NOTIVAR_SCHEMA", schemaOf(size) + "plain");
        store::test::useConnection(g_server);
        plain = std::make_unique<Context>();
        plain->relation(TableId::Tivet).open();
        plain->table(TableId::Tivet).ensureOpen();
        store::test::useConnection({});
    }
    const int op = int(state.range(0));
    QRandomGenerator rnd(7);
    std::vector<double> with, without;
    // The same texts and steps as in BM_Write(); they have to change together for the file and
    // server figures to describe the same work.
    auto add = [&](Context& ctx) {
        TableManager& t = ctx.table(TableId::Tivet);
        t.primeRecord();
        setFieldText(ctx.tivet().title, QStringLiteral("Bench entry %1").arg(rnd.generate()));
        ctx.tivet().category = 1;
        ctx.tivet().os = 1;
        t.buffer().setMemoText(
            QStringLiteral(
                "A description of some forty words about printers, networks, drives and the "
                "registry, to be indexed like any other entry; the words repeat now and then so "
                "the index has work: printers networks drives registry spooler queue %1")
                .arg(rnd.generate()));
        t.insert();
        return qint64(ctx.tivet().recordNumber);
    };
    auto change = [&](Context& ctx, qint64 number) {
        TableManager& t = ctx.table(TableId::Tivet);
        notivar::bench::require(t.fetchByPosition(number), "fetch");
        t.buffer().setMemoText(
            QStringLiteral("Changed: the registry key %1 and the spooler").arg(rnd.generate()));
        notivar::bench::require(ctx.relation(TableId::Tivet).update(false) ==
                                    notivar::store::UpdateResult::Ok,
                                "update");
    };
    auto remove = [&](Context& ctx, qint64 number) {
        notivar::bench::require(ctx.table(TableId::Tivet).fetchByPosition(number), "fetch");
        notivar::bench::require(ctx.relation(TableId::Tivet).deleteRecord() ==
                                    notivar::store::DeleteResult::Ok,
                                "delete");
    };
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            Context& ctx = side == 0 ? *s.ctx : *plain;
            qint64 n = 0;
            // As on files, the entry to change or delete is added before t0 is read.
            if (op != 0) {
                state.PauseTiming();
                n = add(ctx);
                state.ResumeTiming();
            }
            const auto t0 = Clock::now();
            if (op == 0)
                n = add(ctx);
            else if (op == 1)
                change(ctx, n);
            else
                remove(ctx, n);
            (side == 0 ? with : without).push_back(us(t0, Clock::now()));
            // Leaves both schemas with the entries they had, so every iteration writes to a table
            // of the same size.
            if (op != 2) {
                state.PauseTiming();
                remove(ctx, n);
                state.ResumeTiming();
            }
        }
    }
    setCounters(state, with, without);
}

// Fixed counts, as a call on a larger store takes longer: 200 for 1k, 40 for 100k and 15 for
// anything else. The QByteArray makes == compare the text; on two char pointers it would compare
// addresses.
int iterationsFor(const char* size) {
    const QByteArray s(size);
    return s == "1k" ? 200 : s == "100k" ? 40 : 15;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // An error reported as fatal ends the whole run with status 1, so the figures of a broken
    // store are not taken for results.
    ErrorManager::instance().setFatalHandler([](Msg) { std::exit(1); });
    // Has to come before any store is opened, as rawOpen() derives its key from this password.
    if (!loadOwnerPasswordSetting())
        return 1;
    // Files unless a case says otherwise: each store takes its engine when made.
    g_server = serverConnection();
    // g_server is read before this line clears the connection, and so keeps the setting for the
    // server cases.
    store::test::useConnection({});
    // Cases are registered only for data that is there. The sizes are string literals, so the
    // pointers handed to the cases stay valid until they run.
    for (const char* size : {"1k", "100k", "1m"}) {
        if (!g_server.isEmpty()) {
            // A connection used just to look for the schemas. If it fails there are no rows, and
            // the server cases are left out without stopping the file ones.
            PGconn* c = PQconnectdb(g_server.constData());
            const QByteArray schema = schemaOf(size);
            const char* v[] = {schema.constData()};
            PGresult* r = PQexecParams(c, "SELECT 1 FROM pg_namespace WHERE nspname = $1", 1,
                                       nullptr, v, nullptr, nullptr, 0);
            const bool there = PQntuples(r) == 1;
            PQclear(r);
            // Five kinds times two pages make ten cases. The fixed iteration count keeps the
            // library from choosing its own, so both the run time and the number of samples behind
            // a median are known beforehand.
            if (there)
                benchmark::RegisterBenchmark((std::string("server/") + size).c_str(), BM_ServerPage,
                                             size)
                    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
                    ->ArgNames({"words", "next"})
                    ->Iterations(iterationsFor(size))
                    ->Unit(benchmark::kMillisecond);
            const QByteArray plain = schema + "plain";
            const char* p[] = {plain.constData()};
            r = PQexecParams(c, "SELECT 1 FROM pg_namespace WHERE nspname = $1", 1, nullptr, p,
                             nullptr, nullptr, 0);
            const bool plainThere = PQntuples(r) == 1;
            PQclear(r);
            // The write case compares the two schemas, so it needs both; the page cases need only
            // the first.
            if (there && plainThere)
                benchmark::RegisterBenchmark((std::string("server-write/") + size).c_str(),
                                             BM_ServerWrite, size)
                    ->DenseRange(0, 2)
                    ->ArgName("op")
                    ->Iterations(40)
                    ->Unit(benchmark::kMillisecond);
            PQfinish(c);
        }
        // Without the indexed store neither file case can run. A missing plain copy is found out
        // later, by BM_Write() itself.
        if (!QFileInfo::exists(dataDir(QString::fromLatin1(size)) + "/Notivar.TPS"))
            continue;
        benchmark::RegisterBenchmark((std::string("page/") + size).c_str(), BM_Page, size)
            ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
            ->ArgNames({"words", "next"})
            ->Iterations(iterationsFor(size))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("write/") + size).c_str(), BM_Write, size)
            ->DenseRange(0, 2)
            ->ArgName("op")
            ->Iterations(40)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Wiped after the last case and not sooner: stores are opened from inside the cases, and
    // rawOpen() asks for the password then.
    globals::wipeOwnerPassword();
    return 0;
}
