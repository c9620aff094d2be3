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
//   NOTIVAR_BENCH_DIR   folder holding the 1m/ store made by notivar-gen
//   NOTIVAR_OWNER_PASSWORD_FILE   the owner password it was written under
//   NOTIVAR_BENCH_PDF   keep our last PDF under this name (for pdffonts)
#include "app/print/PdfExport.h"
#include "bench/BenchTiming.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/ScriptedPresenter.h"
#include "store/core/Context.h"
#include "store/core/TableManager.h"
#include "store/inout/OrderedEntries.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>

using namespace notivar;
using namespace notivar::store;

namespace {

qint64 peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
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
    qint64 estimatedCount() override { return m_n; }
    QString description() const override { return m_inner.description(); }

private:
    inout::EntrySource& m_inner;
    qint64 m_n;
    qint64 m_done = 0;
};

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
        const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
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

ScriptedPresenter g_presenter;

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
