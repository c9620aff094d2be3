// Printing entries to PDF: pdf/<n> exports the first n entries of the 1m
// store as Export as PDF does (two passes, the outline added with qpdf, the
// file renamed over the target) and reports entries per second, the pages,
// and rss_growth_mb, the growth of the peak resident memory during the
// export (reset before each case), to compare between sizes: the printing
// itself holds one page of entries, the outline step the PDF's objects (not
// its page streams), so it grows with the pages. Beside it in the same run,
// raw_eps is Qt's plain PDF write of the same pages (the same print job
// straight to a QPrinter file, no outline, no rename), and ours_over_raw
// their ratio; the reading alone is export/ in bench_inout. pdf_kb is the
// size of our file, whose fonts are embedded as subsets of the glyphs used.
//
// preview/<n> opens File ▸ Print Preview on the first n entries (A4) and
// shows its first page, then the last and a middle one; beside it in the
// same run Qt's QPrintPreviewWidget showing the same pages (the same print
// job painting into it). first_page_ms is from the start to the first page
// painted, peak_mb the peak resident memory of the process during each
// (reset before each), base_mb the resident memory before both, the store
// open. NOTIVAR_BENCH_PREVIEW=ours or =qt runs one side alone, and =base
// neither (the bare process), for the whole process's peak under
// /usr/bin/time -f %M.
//
//   NOTIVAR_BENCH_DIR   folder holding the 1m/ store made by notivar-gen
//   NOTIVAR_OWNER_PASSWORD_FILE   the owner password it was written under
//   NOTIVAR_BENCH_PDF   keep our last PDF under this name (for pdffonts)
#include "app/inout/PreviewPages.h"
#include "app/inout/PrintPreview.h"
#include "app/print/PdfExport.h"
#include "bench/BenchTiming.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/ScriptedPresenter.h"
#include "store/core/Context.h"
#include "store/core/TableManager.h"
#include "store/inout/OrderedEntries.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>

using namespace notivar;
using namespace notivar::store;

namespace {

qint64 statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

qint64 peakKb() {
    return statusKb("VmHWM:");
}

void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The first n entries of another source.
class FirstEntries : public inout::EntrySource {
public:
    FirstEntries(inout::EntrySource& inner, qint64 n) : m_inner(inner), m_n(n) {}
    Outcome nextPage(int count, QList<BrowseRow>& rows) override {
        rows.clear();
        if (m_done >= m_n)
            return Outcome::success();
        const Outcome o = m_inner.nextPage(int(std::min<qint64>(count, m_n - m_done)), rows);
        m_done += rows.size();
        return o;
    }
    void rewind() override {
        m_inner.rewind();
        m_done = 0;
    }
    Outcome seek(const inout::SourceMark& mark) override {
        m_done = mark.entries;
        return m_inner.seek(mark);
    }
    qint64 estimatedCount() override { return m_n; }
    QString description() const override { return m_inner.description(); }

private:
    inout::EntrySource& m_inner;
    qint64 m_n;
    qint64 m_done = 0;
};

QPageLayout a4Layout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

void pdfCase(benchmark::State& state) {
    const qint64 n = state.range(0);
    QDir::setCurrent(qEnvironmentVariable("NOTIVAR_BENCH_DIR", "/tmp/nb") + QStringLiteral("/1m"));
    const QString out = QDir::temp().filePath(QStringLiteral("bench-print.pdf"));
    double eps = 0;
    double rawEps = 0;
    qint64 growth = 0;
    int pages = 0;
    qint64 pdfBytes = 0;
    for (auto _ : state) {
        Context ctx;
        inout::OrderedEntries all(ctx, Key::TivetRecordNumber);
        FirstEntries first(all, n);
        QList<BrowseRow> warm;
        // Opens the file outside the timing.
        notivar::bench::require(first.nextPage(1, warm), "first page");
        first.rewind();
        print::EntryPrintJob job(first, QStringLiteral("Entries by record number"));
        const QPageLayout a4 = a4Layout();
        resetPeak();
        const qint64 before = peakKb();
        QElapsedTimer t;
        t.start();
        if (!print::exportPdf(job, a4, out))
            state.SkipWithError("the PDF was not written");
        eps = job.entryCount() / (t.nsecsElapsed() / 1e9);
        growth = peakKb() - before;
        pages = job.pageCount();
        pdfBytes = QFileInfo(out).size();
        if (const QString keep = qEnvironmentVariable("NOTIVAR_BENCH_PDF"); !keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(out, keep);
        }

        print::EntryPrintJob plain(first, QStringLiteral("Entries by record number"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printer.setPageLayout(a4);
        t.restart();
        if (!plain.print(printer))
            state.SkipWithError("Qt's PDF was not written");
        rawEps = plain.entryCount() / (t.nsecsElapsed() / 1e9);
    }
    QFile::remove(out);
    state.counters["ours_eps"] = eps;
    state.counters["raw_eps"] = rawEps;
    state.counters["ours_over_raw"] = rawEps > 0 ? eps / rawEps : 0;
    state.counters["pages"] = pages;
    state.counters["rss_growth_mb"] = growth / 1024.0;
    state.counters["pdf_kb"] = pdfBytes / 1024.0;
}

// Paints the widget now, as the screen would show it.
void paintNow(QWidget* widget) {
    QImage screen(widget->size(), QImage::Format_RGB32);
    widget->render(&screen);
}

void previewCase(benchmark::State& state) {
    const qint64 n = state.range(0);
    const QByteArray only = qgetenv("NOTIVAR_BENCH_PREVIEW");
    const bool runOurs = only.isEmpty() || only == "ours";
    const bool runQt = only.isEmpty() || only == "qt";
    QDir::setCurrent(qEnvironmentVariable("NOTIVAR_BENCH_DIR", "/tmp/nb") + QStringLiteral("/1m"));
    double oursMs = 0, qtMs = 0, oursFarMs = 0;
    qint64 oursPeak = 0, qtPeak = 0, base = 0;
    int pages = 0, qtPages = 0;
    for (auto _ : state) {
        Context ctx;
        inout::OrderedEntries all(ctx, Key::TivetRecordNumber);
        FirstEntries first(all, n);
        QList<BrowseRow> warm;
        // Opens the file outside the timing.
        notivar::bench::require(first.nextPage(1, warm), "first page");
        first.rewind();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(a4Layout());
        base = statusKb("VmRSS:");
        if (runOurs) {
            resetPeak();
            QElapsedTimer t;
            t.start();
            print::EntryPrintJob job(first, QStringLiteral("Entries by record number"));
            inoutwindows::PrintPreview preview(job, printer);
            preview.resize(1200, 900);
            if (!preview.layOut())
                state.SkipWithError("the preview was not laid out");
            preview.show();
            paintNow(preview.pages()->viewport());
            oursMs = t.nsecsElapsed() / 1e6;
            pages = preview.pages()->pageCount();
            t.restart();
            preview.pages()->setCurrentPage(pages);
            paintNow(preview.pages()->viewport());
            preview.pages()->setCurrentPage(pages / 2);
            paintNow(preview.pages()->viewport());
            oursFarMs = t.nsecsElapsed() / 2e6;
            oursPeak = peakKb();
        }
        if (runQt) {
            resetPeak();
            QElapsedTimer t;
            t.start();
            print::EntryPrintJob job(first, QStringLiteral("Entries by record number"));
            QPrintPreviewWidget qt(&printer);
            QObject::connect(&qt, &QPrintPreviewWidget::paintRequested,
                             [&](QPrinter* p) { job.print(*p); });
            qt.resize(1200, 900);
            qt.updatePreview();
            qt.show();
            QCoreApplication::processEvents();
            paintNow(&qt);
            qtMs = t.nsecsElapsed() / 1e6;
            qtPages = qt.pageCount();
            qt.setCurrentPage(qtPages);
            paintNow(&qt);
            qtPeak = peakKb();
        }
    }
    state.counters["pages"] = pages ? pages : qtPages;
    state.counters["base_mb"] = base / 1024.0;
    state.counters["ours_first_page_ms"] = oursMs;
    state.counters["ours_far_page_ms"] = oursFarMs;
    state.counters["ours_peak_mb"] = oursPeak / 1024.0;
    state.counters["qt_first_page_ms"] = qtMs;
    state.counters["qt_peak_mb"] = qtPeak / 1024.0;
}

ScriptedPresenter g_presenter;

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ErrorManager::instance().setPresenter(&g_presenter);
    if (!loadOwnerPasswordSetting())
        return 1;
    benchmark::RegisterBenchmark("pdf", pdfCase)
        ->Arg(1000)
        ->Arg(2007)
        ->Arg(10000)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    // 185,000 entries of the 1m store fill about 20,000 A4 pages.
    benchmark::RegisterBenchmark("preview", previewCase)
        ->Arg(1000)
        ->Arg(185000)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
