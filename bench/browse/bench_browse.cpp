// Entry browse benchmarks at 1,000 and 1,000,000 entries, offscreen. Each
// case times the window's whole operation (event to refilled list) and, in
// the same run, the store reads that operation rests on; counters give the
// medians of both (ms) and their ratio. bench_store compares those store
// reads with the raw SQL.
#include "BrowseBench.h"

#include "app/forms/FormRequest.h"
#include "bench/BenchTiming.h"
#include "browse/list/BrowseList.h"
#include "browse/list/BrowseTivetWindow.h"
#include "platform/core/Procedures.h"
#include "store/core/Context.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/core/TivetBrowseView.h"

#include <benchmark/benchmark.h>

#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using namespace notivar;
using namespace notivar::bench;
using browse::BrowseTivetWindow;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kSizes[] = {"1k", "1m"};

struct Open {
    BrowseTivetWindow* window = nullptr;
    // The store side: a context of its own reading the same file.
    std::unique_ptr<store::Context> ctx;
    std::unique_ptr<store::TivetBrowseView> view;
};

Frame* g_frame = nullptr; // made and destroyed by main, inside the application's life

Frame& frame() {
    return *g_frame;
}

Open g_open[2];

// The window the running case measures, for the entry it reports.
BrowseTivetWindow* g_measured = nullptr;

Open& opened(int size) {
    Open& o = g_open[size];
    useDataSet(kSizes[size]);
    if (!o.window) {
        o.window = BrowseTivetWindow::open(frame().area);
        o.ctx = std::make_unique<store::Context>();
        o.ctx->relation(store::TableId::Tivet).open();
        o.view = std::make_unique<store::TivetBrowseView>(*o.ctx);
    }
    // The window measured is the one in front, so both sizes draw the same.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(o.window->parentWidget()))
        frame().area->setActiveSubWindow(sub);
    g_measured = o.window;
    return o;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Times `ours` per iteration (manual time), then `storeSide` as many times,
// and reports both medians. `between` runs untimed before each of ours.
void run(benchmark::State& state, const std::function<void()>& ours,
         const std::function<void()>& storeSide, const std::function<void()>& between = {}) {
    std::vector<double> mine;
    for (auto _ : state) {
        if (between)
            between();
        const auto start = Clock::now();
        ours();
        const double t = ms(Clock::now() - start);
        mine.push_back(t);
        state.SetIterationTime(t / 1000.0);
    }
    std::vector<double> theirs;
    for (size_t i = 0; i < mine.size(); ++i) {
        const auto start = Clock::now();
        storeSide();
        theirs.push_back(ms(Clock::now() - start));
    }
    const double m = median(mine);
    const double s = median(theirs);
    // What the case ended on: the pane's text and the rows drawn differ
    // with it, so two sizes compare fairly only on like entries (a data set
    // that earlier runs added short entries to does not).
    if (const store::BrowseRow* row = g_measured ? g_measured->list()->highlighted() : nullptr) {
        state.counters["entry"] = double(row->recordNumber);
        state.counters["pane_chars"] = double(row->description.size());
    }
    state.counters["median_ms"] = m;
    state.counters["store_median_ms"] = s;
    state.counters["ours_over_store"] = s > 0 ? m / s : 0;
}

QTableView* listOf(BrowseTivetWindow* w) {
    return w->findChild<QTableView*>("?BROWSE:1");
}

const store::BrowseRow& current(BrowseTivetWindow* w) {
    return *w->list()->highlighted();
}

void BM_Open(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    opened(size); // the file's key is derived once per process, as in the program
    BrowseTivetWindow* window = nullptr;
    run(
        state, [&] { window = BrowseTivetWindow::open(frame().area); },
        [&] {
            store::Context ctx;
            ctx.relation(store::TableId::Tivet).open();
            store::TivetBrowseView view(ctx);
            QList<store::BrowseRow> rows;
            notivar::bench::require(view.firstPage(opened(size).window->list()->pageRows(), rows),
                                    "first page");
            ctx.relation(store::TableId::Tivet).close();
        },
        [&] {
            delete window;
            window = nullptr;
        });
    delete window;
}

void BM_TabChange(benchmark::State& state) {
    Open& o = opened(static_cast<int>(state.range(0)));
    auto* sheet = o.window->findChild<QTabWidget*>("?CURRENTTAB");
    int tab = 0;
    const int page = o.window->list()->pageRows();
    run(
        state, [&] { sheet->setCurrentIndex(tab = (tab + 1) % 4); },
        [&] {
            o.view->setOrder(browse::orderForTab(tab + 1));
            QList<store::BrowseRow> rows;
            int at = 0;
            notivar::bench::require(
                o.view->fillAround(current(o.window).position, 0, page - 1, rows, at),
                "fill around");
        });
    sheet->setCurrentIndex(0);
}

void BM_Locator(benchmark::State& state) {
    Open& o = opened(static_cast<int>(state.range(0)));
    o.window->findChild<QTabWidget*>("?CURRENTTAB")->setCurrentIndex(3);
    QTableView* list = listOf(o.window);
    int letter = 0;
    const int page = o.window->list()->pageRows();
    run(
        state, [&] { sendText(list, QChar('a' + (letter = (letter + 7) % 26))); },
        [&] {
            o.view->setOrder(store::Key::TivetTitle);
            QList<store::BrowseRow> rows;
            int at = 0;
            notivar::bench::require(
                o.view->fillFromLocator(QString(QChar('a' + letter)), 0, page - 1, rows, at),
                "locator fill");
        });
    o.window->findChild<QTabWidget*>("?CURRENTTAB")->setCurrentIndex(0);
}

void BM_PageDown(benchmark::State& state) {
    Open& o = opened(static_cast<int>(state.range(0)));
    QTableView* list = listOf(o.window);
    const int page = o.window->list()->pageRows();
    sendKey(list, Qt::Key_Home);
    run(
        state, [&] { sendKey(list, Qt::Key_PageDown); },
        [&] {
            o.view->setOrder(store::Key::TivetRecordNumber);
            QList<store::BrowseRow> rows;
            notivar::bench::require(o.view->pageAfter(current(o.window), page - 1, rows),
                                    "page after");
        },
        [&] {
            if (o.window->list()->model()->rows().last().recordNumber ==
                current(o.window).recordNumber)
                sendKey(list, Qt::Key_Home); // at the end: start again
        });
}

void BM_ThumbDrag(benchmark::State& state) {
    Open& o = opened(static_cast<int>(state.range(0)));
    QScrollBar* thumb = o.window->list()->thumb();
    const int page = o.window->list()->pageRows();
    const int step = 50;
    run(
        state,
        [&] {
            // A drag to the middle: the move, then the fill it queues.
            thumb->setSliderDown(true);
            thumb->setSliderPosition(step);
            QCoreApplication::processEvents();
            thumb->setSliderDown(false);
        },
        [&] {
            o.view->setOrder(store::Key::TivetRecordNumber);
            QList<store::BrowseRow> rows;
            int at = 0;
            notivar::bench::require(o.view->fillAtStep(step, 0, page - 1, rows, at), "thumb fill");
        },
        [&] {
            // Back at the top, so the drag moves the thumb.
            sendKey(listOf(o.window), Qt::Key_Home);
            thumb->setValue(0);
        });
}

void BM_RefillAfterForm(benchmark::State& state) {
    Open& o = opened(static_cast<int>(state.range(0)));
    // A change completed at once: the update step, the form call and the
    // refill positioned on the saved entry.
    Procedures::setForm("UpdateTivet", [](store::Context& ctx) {
        ctx.passedRequest() = 0;
        ctx.passedResponse() = forms::RESP_COMPLETED;
    });
    auto* edit = o.window->findChild<QPushButton*>("?CHANGE:2");
    const int page = o.window->list()->pageRows();
    run(
        state, [&] { edit->click(); },
        [&] {
            o.ctx->table(store::TableId::Tivet).watch();
            notivar::bench::require(
                o.ctx->table(store::TableId::Tivet).fetchByPosition(current(o.window).position),
                "fetch");
            o.view->setOrder(store::Key::TivetRecordNumber);
            QList<store::BrowseRow> rows;
            int at = 0;
            notivar::bench::require(
                o.view->fillAround(current(o.window).position, 0, page - 1, rows, at),
                "fill around");
        });
}

} // namespace

#define CASE(fn) BENCHMARK(fn)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)

CASE(BM_Open)->Iterations(40);
CASE(BM_TabChange);
CASE(BM_Locator);
CASE(BM_PageDown);
CASE(BM_ThumbDrag);
CASE(BM_RefillAfterForm);

int main(int argc, char** argv) {
    setUpProcess();
    QApplication app(argc, argv);
    if (!loadPassword())
        return 1;
    Frame f;
    g_frame = &f;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (Open& o : g_open) { // before the application goes
        delete o.window;
        o.view.reset();
        o.ctx.reset();
    }
    return 0;
}
