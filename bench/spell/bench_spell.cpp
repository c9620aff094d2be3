// The work done between the check call and the dialog showing, on a full
// description (32767 bytes of technical notes with some mistakes in them):
// finding every flagged passage with a checker whose cache is cold, as each
// check makes a new one. Printed beside raw Hunspell spelling every
// blank-separated piece of the same text.
//
// FirstFlag and FirstFlagFromLoad time the real dialog, offscreen: until the
// first flag is shown, until its suggestions are in the list, and until the
// whole text is checked as well, beside raw Hunspell spelling the same words
// up to the first miss, suggesting for it, then spelling the rest.

#include "platform/core/WordVersion.h"
#include "platform/spell/HunspellChecker.h"
#include "platform/spell/PassageFinder.h"
#include "platform/spell/SpellCheckDialog.h"
#include "platform/spell/SpellCheckSession.h"
#include "platform/spell/SpellEngine.h"
#include "platform/spell/SuggestionWorker.h"
#include "platform/spell/TextScanner.h"

#include "bench/BenchTiming.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <random>

using namespace notivar;
using namespace notivar::spell;

namespace {

constexpr int kBytes = 32767;

// Plain words of the installed dictionary, every seventh stem without
// capitals, so the text has as many distinct words as real notes do.
QStringList dictionaryWords(const DictionaryInfo& dictionary) {
    QFile file(dictionary.dicPath);
    QStringList words;
    if (!file.open(QIODevice::ReadOnly))
        return words;
    file.readLine(); // the count
    int n = 0;
    while (!file.atEnd()) {
        const QString stem =
            QString::fromUtf8(file.readLine()).section(QLatin1Char('/'), 0, 0).trimmed();
        if (stem.size() >= 2 && stem == stem.toLower() && !stem.contains(QLatin1Char('\'')) &&
            ++n % 7 == 0)
            words << stem;
    }
    return words;
}

QString makeDescription(const QStringList& vocabulary) {
    std::mt19937 random(20240601);
    const auto pick = [&](const QStringList& list) { return list[int(random() % list.size())]; };
    const QStringList common{"the",  "a",    "of",     "to",   "and",  "in",
                             "is",   "it",   "for",    "on",   "with", "this",
                             "that", "file", "server", "user", "run",  "check"};
    const QStringList technical{"/etc/fstab",
                                "http://example.com/docs",
                                "--verbose",
                                "NTFS",
                                "v1.2.3",
                                "x86_64",
                                "bob@example.com",
                                "getValue()",
                                "C:\\Temp",
                                "notivar.INI",
                                "-la",
                                "SQL"};
    QString text;
    while (text.toUtf8().size() < kBytes) {
        const int words = 6 + int(random() % 14);
        QString sentence;
        for (int w = 0; w < words; ++w) {
            QString word;
            const unsigned roll = random() % 100;
            if (roll < 40)
                word = pick(common);
            else if (roll < 48)
                word = pick(technical);
            else
                word = pick(vocabulary);
            if (roll >= 48 && random() % 100 < 4 && word.size() > 3) // a typo
                std::swap(word[1], word[2]);
            if (w == 0)
                word[0] = word[0].toUpper();
            if (!sentence.isEmpty())
                sentence += random() % 200 == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
            sentence += word;
            if (random() % 150 == 0)
                sentence += QLatin1Char(' ') + word; // a repeated word
        }
        sentence += random() % 10 == 0 ? QStringLiteral(".\r") : QStringLiteral(". ");
        text += sentence;
    }
    // Cut to the memo's capacity, as the form hands it over.
    while (text.toUtf8().size() > kBytes)
        text.chop(1);
    return text;
}

struct Fixture {
    DictionaryInfo dictionary;
    QTemporaryDir config;
    QString text;

    Fixture() {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const auto found = findDictionary();
        if (!found)
            return;
        dictionary = *found;
        text = makeDescription(dictionaryWords(dictionary));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_FindFlaggedPassages(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.text.isEmpty()) {
        state.SkipWithError("no dictionary");
        return;
    }
    QList<FlaggedPassage> found;
    std::unique_ptr<HunspellChecker> checker;
    for (auto _ : state) {
        // Making and freeing the checker stay out of the figure.
        state.PauseTiming();
        checker.reset();
        checker = std::make_unique<HunspellChecker>(f.dictionary, PersonalWordList());
        state.ResumeTiming();
        found = findFlaggedPassages(f.text, *checker);
        benchmark::DoNotOptimize(found.data());
    }
    const auto grammar = std::count_if(found.cbegin(), found.cend(),
                                       [](const FlaggedPassage& p) { return p.isGrammar(); });
    state.counters["spelling"] = double(found.size() - grammar);
    state.counters["grammar"] = double(grammar);
    state.counters["bytes"] = double(f.text.toUtf8().size());
}

// The whole wait before the dialog shows: load the dictionary, then find.
void BM_CheckerLoadAndFind(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.text.isEmpty()) {
        state.SkipWithError("no dictionary");
        return;
    }
    std::unique_ptr<HunspellChecker> checker;
    std::unique_ptr<SpellCheckSession> session;
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        checker.reset(); // freeing happens after the dialog, not before it
        state.ResumeTiming();
        checker = std::make_unique<HunspellChecker>(f.dictionary, PersonalWordList());
        session = std::make_unique<SpellCheckSession>(*checker, f.text);
        benchmark::DoNotOptimize(session->foundCount());
    }
}

// Baseline: raw Hunspell over every blank-separated piece, no scanning, no
// grammar, no cache.
void BM_RawHunspellEveryPiece(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.text.isEmpty()) {
        state.SkipWithError("no dictionary");
        return;
    }
    std::vector<std::string> pieces;
    for (const QString& piece :
         f.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        pieces.push_back(piece.toStdString());
    std::unique_ptr<Hunspell> hunspell;
    for (auto _ : state) {
        state.PauseTiming();
        hunspell.reset();
        hunspell = std::make_unique<Hunspell>(QFile::encodeName(f.dictionary.affPath).constData(),
                                              QFile::encodeName(f.dictionary.dicPath).constData());
        state.ResumeTiming();
        int wrong = 0;
        for (const std::string& piece : pieces)
            wrong += hunspell->spell(piece) ? 0 : 1;
        benchmark::DoNotOptimize(wrong);
    }
    state.counters["pieces"] = double(pieces.size());
}

// The words the check looks up, in text order, as raw Hunspell gets them.
std::vector<std::string> checkedWords(const QString& text) {
    std::vector<std::string> words;
    for (const WordToken& t : scanWords(text))
        if (t.checkable)
            words.push_back(text.mid(t.start, t.length).toStdString());
    return words;
}

std::unique_ptr<Hunspell> rawHunspell(const DictionaryInfo& dictionary) {
    return std::make_unique<Hunspell>(QFile::encodeName(dictionary.affPath).constData(),
                                      QFile::encodeName(dictionary.dicPath).constData());
}

double msSince(bench::Clock::time_point from, bench::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// One check as the automation object runs it: the engine (the checker and
// the suggester over one dictionary, loaded before the text arrives), then
// the session and the dialog. A new engine each time, so that no answer is
// remembered from the run before.
struct CheckTimes {
    double flag = 0;        // the first flag is shown
    double suggestions = 0; // its suggestions are in the list
    double finished = 0;    // and every passage of the text is found
};

struct CheckObjects {
    std::unique_ptr<SpellEngine> engine;
    HunspellChecker* checker = nullptr;
    SuggestionWorker* suggester = nullptr;
    void make(const DictionaryInfo& dictionary) {
        engine = std::make_unique<SpellEngine>(dictionary, PersonalWordList());
        checker = engine->checker().get(); // waits for the load
        suggester = engine->suggester().get();
    }
    void reset() { engine.reset(); }
};

CheckTimes runCheck(CheckObjects& objects, const QString& text, bench::Clock::time_point start) {
    CheckTimes times;
    SpellCheckSession session(*objects.checker, text);
    SpellCheckDialog dialog(session, *objects.suggester, objects.checker->language(), nullptr);
    dialog.show();
    if (dialog.findChild<QLabel*>(QStringLiteral("?ISSUE"))->text().isEmpty())
        std::abort();
    times.flag = msSince(start, bench::Clock::now());
    // Change is enabled once the suggestions are in.
    auto* change = dialog.findChild<QPushButton*>(QStringLiteral("?CHANGE"));
    while (!change->isEnabled())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents); // sleeps
    times.suggestions = msSince(start, bench::Clock::now());
    while (!session.allFound())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents); // sleeps
    times.finished = msSince(start, bench::Clock::now());
    dialog.reject();
    return times;
}

// Raw Hunspell: spell() up to the first miss, suggest() for it, spell() for
// the words after it.
CheckTimes runRaw(Hunspell& hunspell, const std::vector<std::string>& words,
                  bench::Clock::time_point start) {
    CheckTimes times;
    auto miss = std::find_if(words.begin(), words.end(),
                             [&](const std::string& w) { return !hunspell.spell(w); });
    times.flag = msSince(start, bench::Clock::now());
    if (miss != words.end())
        benchmark::DoNotOptimize(hunspell.suggest(*miss));
    times.suggestions = msSince(start, bench::Clock::now());
    int wrong = 0;
    for (auto w = miss == words.end() ? miss : miss + 1; w != words.end(); ++w)
        wrong += hunspell.spell(*w) ? 0 : 1;
    benchmark::DoNotOptimize(wrong);
    times.finished = msSince(start, bench::Clock::now());
    return times;
}

struct CheckSeries {
    std::vector<double> flag, suggestions, finished;
    void add(const CheckTimes& t) {
        flag.push_back(t.flag);
        suggestions.push_back(t.suggestions);
        finished.push_back(t.finished);
    }
};

void reportChecks(benchmark::State& state, CheckSeries& ours, CheckSeries& raw) {
    const double s = bench::median(ours.suggestions), rs = bench::median(raw.suggestions);
    const double d = bench::median(ours.finished), rd = bench::median(raw.finished);
    state.counters["flag_ms"] = bench::median(ours.flag);
    state.counters["suggestions_ms"] = s;
    state.counters["finished_ms"] = d;
    state.counters["raw_flag_ms"] = bench::median(raw.flag);
    state.counters["raw_suggestions_ms"] = rs;
    state.counters["raw_finished_ms"] = rd;
    state.counters["suggestions_over_raw"] = s / rs;
    state.counters["finished_over_raw"] = d / rd;
}

// From the check call, with the checker made beforehand (and the dictionary
// cache cold), alternating with raw Hunspell loaded beforehand too.
void BM_FirstFlag(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.text.isEmpty()) {
        state.SkipWithError("no dictionary");
        return;
    }
    const std::vector<std::string> words = checkedWords(f.text);
    CheckSeries ours, raw;
    CheckObjects objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.reset();
        objects.make(f.dictionary);
        auto hunspell = rawHunspell(f.dictionary);
        state.ResumeTiming();
        ours.add(runCheck(objects, f.text, bench::Clock::now()));
        state.PauseTiming();
        objects.reset(); // no look-ahead left running beside raw Hunspell
        raw.add(runRaw(*hunspell, words, bench::Clock::now()));
        state.ResumeTiming();
    }
    reportChecks(state, ours, raw);
}

// The same from the automation object's creation, the dictionary load
// included on both sides.
void BM_FirstFlagFromLoad(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.text.isEmpty()) {
        state.SkipWithError("no dictionary");
        return;
    }
    const std::vector<std::string> words = checkedWords(f.text);
    CheckSeries ours, raw;
    CheckObjects objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.reset();
        state.ResumeTiming();
        const auto start = bench::Clock::now();
        objects.make(f.dictionary);
        ours.add(runCheck(objects, f.text, start));
        state.PauseTiming();
        objects.reset();
        const auto rawStart = bench::Clock::now();
        auto hunspell = rawHunspell(f.dictionary);
        raw.add(runRaw(*hunspell, words, rawStart));
        hunspell.reset();
        state.ResumeTiming();
    }
    reportChecks(state, ours, raw);
}

} // namespace

BENCHMARK(BM_FirstFlag)->Unit(benchmark::kMillisecond)->Iterations(31);
BENCHMARK(BM_FirstFlagFromLoad)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_FindFlaggedPassages)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CheckerLoadAndFind)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RawHunspellEveryPiece)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
