// The work done between the check call and the dialog showing, on a full
// description (32767 bytes of technical notes with some mistakes in them):
// finding every flagged passage with a checker whose cache is cold, as each
// check makes a new one. Printed beside raw Hunspell spelling every
// blank-separated piece of the same text.

#include "platform/core/WordVersion.h"
#include "platform/spell/HunspellChecker.h"
#include "platform/spell/PassageFinder.h"
#include "platform/spell/SpellCheckSession.h"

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

} // namespace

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

BENCHMARK_MAIN();
