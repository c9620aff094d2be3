// Lag from a station's commit to an open browse showing it, with several
// stations each saving once a second, on files or (with NOTIVAR_SERVER) a
// server. Run in an empty folder:
//   bench_live_lag [stations] [seconds]      8 and 60 unless told
// It starts the stations (this program as "station <seconds>"), opens a
// browse, and prints the median, 99th percentile and maximum lag in ms of
// every save, timed when the browse has read its page again. Beside it,
// the raw engine's share: the commit's own duration at the station.
#include "browse/BrowseBench.h"

#include "browse/list/BrowseTivetWindow.h"
#include "platform/core/Globals.h"
#include "store/core/ChangeFeed.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace notivar;

namespace {

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// One entry of its own, changed once a second; prints "<number> <commit
// time> <commit ms>" after each commit returned.
int station(int seconds) {
    store::Context ctx;
    ctx.relation(store::TableId::Tivet).open();
    store::TableManager& t = ctx.table(store::TableId::Tivet);
    if (!t.primeRecord())
        return 4;
    store::setFieldText(ctx.tivet().title, QStringLiteral("lag station"));
    if (!t.insert())
        return 5;
    const quint32 number = ctx.tivet().recordNumber;
    std::printf("entry %u\n", number);
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= seconds; ++i) {
        const qint64 wait = i * 1000LL - clock.elapsed();
        if (wait > 0)
            QThread::msleep(wait);
        if (!t.fetchByPosition(number).ok())
            return 6;
        store::setFieldText(ctx.tivet().title, QStringLiteral("lag %1").arg(i));
        const qint64 before = nowMs();
        if (ctx.relation(store::TableId::Tivet).update(false) != store::UpdateResult::Ok)
            return 6;
        const qint64 after = nowMs();
        std::printf("%u %lld %lld\n", number, after, after - before);
        std::fflush(stdout);
    }
    ctx.relation(store::TableId::Tivet).close();
    return 0;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char** argv) {
    bench::setUpProcess();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (!bench::loadPassword()) {
        std::fprintf(stderr, "no owner password (NOTIVAR_OWNER_PASSWORD_FILE)\n");
        return 1;
    }
    if (args.value(1) == "station")
        return station(args.value(2).toInt());
    const int stations = args.size() > 1 ? args[1].toInt() : 8;
    const int seconds = args.size() > 2 ? args[2].toInt() : 60;

    { // the store made before the browse opens on it
        store::Context ctx;
        ctx.relation(store::TableId::Tivet).open();
        ctx.table(store::TableId::Tivet).ensureOpen();
        ctx.relation(store::TableId::Tivet).close();
    }
    bench::Frame frame;
    browse::BrowseTivetWindow* window = browse::BrowseTivetWindow::open(frame.area);
    if (!window)
        return 2;
    // Connected after the browse: runs once the browse has read its page.
    QHash<qint64, std::vector<qint64>> seen;
    QObject::connect(&store::ChangeFeed::instance(), &store::ChangeFeed::changed,
                     [&](const QList<store::Change>& changes) {
                         const qint64 at = nowMs();
                         for (const store::Change& c : changes)
                             if (c.table == store::TableId::Tivet &&
                                 c.kind == store::ChangeKind::Changed && !c.ours)
                                 seen[c.number].push_back(at);
                     });
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < stations; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {"station", QString::number(seconds)});
        children.push_back(std::move(p));
    }
    QElapsedTimer clock;
    clock.start();
    const auto running = [&] {
        for (auto& p : children)
            if (p->state() != QProcess::NotRunning)
                return true;
        return false;
    };
    while (running() && clock.elapsed() < (seconds + 60) * 1000LL)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The last saves are heard while the loop runs on: a sleep here would
    // hold them back and count its own length as their lag.
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    // Each station's n-th commit against the n-th change the browse saw.
    std::vector<double> lags;
    std::vector<double> commits;
    int missing = 0;
    int failed = 0;
    for (auto& p : children) {
        failed += p->exitCode() != 0;
        const QList<QByteArray> lines = p->readAllStandardOutput().split('\n');
        QHash<qint64, int> n;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() != 3)
                continue;
            const qint64 number = f[0].toLongLong();
            const int i = n[number]++;
            commits.push_back(f[2].toDouble());
            // The first change seen is the station's own insert.
            const auto& times = seen.value(number);
            if (i + 1 < int(times.size()))
                lags.push_back(double(times[i + 1] - f[1].toLongLong()));
            else
                ++missing;
        }
    }
    std::printf("%s, %d stations x %d s: %zu saves seen, %d not seen, %d stations failed\n",
                qEnvironmentVariableIsEmpty("NOTIVAR_SERVER") ? "files" : "server", stations,
                seconds, lags.size(), missing, failed);
    std::printf("lag ms (commit returned -> browse refreshed): median %.0f  p99 %.0f  max %.0f\n",
                percentile(lags, 0.5), percentile(lags, 0.99), percentile(lags, 1.0));
    std::printf("raw commit ms at the stations: median %.1f  p99 %.1f  max %.1f\n",
                percentile(commits, 0.5), percentile(commits, 0.99), percentile(commits, 1.0));
    window->close();
    return 0;
}
