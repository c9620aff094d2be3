// From Esc on the splash to the first painted row of the entry browse, as
// the program starts: the frame opens, the splash shows, Esc is pressed
// `reading` ms later (a person reading it), the browse opens the entry file
// and paints its rows. Ours: an enciphered store (the owner password's key
// derived as the program derives it); reference: a plain store of the same
// size, in the same run, alternating, each run with no key cached (as a
// fresh process). Prints per size the medians `ours_ms`, `plain_ms` and
// `ours_over_plain`.
//
//   NOTIVAR_BENCH_DIR         folder holding enciphered 1k/ and 1m/ stores
//   NOTIVAR_BENCH_PLAIN_DIR   folder holding plain 1k/ and 1m/ stores
//   NOTIVAR_OWNER_PASSWORD_FILE   the enciphered stores' owner password
//   argv[1]                   runs of each (default 7); argv[2] reading ms (100)
#include "app/frame/MainFrame.h"
#include "app/splash/SplashWindow.h"
#include "browse/list/BrowseTivet.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/Procedures.h"
#include "platform/core/ScriptedPresenter.h"
#include "store/engine/sqlcipher/KeyCache.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace notivar;

namespace {

// Notes when the browse's list first paints a row after Esc.
class FirstRow : public QObject {
public:
    QElapsedTimer clock;
    qint64 escAt = -1;
    qint64 paintedAt = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || escAt < 0 || paintedAt >= 0)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* list = widget ? qobject_cast<QTableView*>(widget->parentWidget()) : nullptr;
        if (list && list->viewport() == widget &&
            list->objectName() == QLatin1String("?BROWSE:1") && list->model() &&
            list->model()->rowCount() > 0) {
            // Timed once the paint is done: the event is handled after this.
            QTimer::singleShot(0, [this] {
                if (paintedAt < 0)
                    paintedAt = clock.nsecsElapsed();
            });
        }
        return false;
    }
};

double oneStart(const QString& dir, const QByteArray& passwordFile, int readingMs) {
    QDir::setCurrent(dir);
    if (passwordFile.isEmpty())
        qunsetenv("NOTIVAR_OWNER_PASSWORD_FILE");
    else
        qputenv("NOTIVAR_OWNER_PASSWORD_FILE", passwordFile);
    store::KeyCache::instance().clear();
    FirstRow watch;
    qApp->installEventFilter(&watch);
    watch.clock.start();
    frame::FrameOptions options;
    options.showSplash = true;
    options.splashLifetime = 60000;
    options.help = [](const QString&) {};
    auto frame = std::make_unique<frame::MainFrame>(options);
    QTimer poll;
    QElapsedTimer shown;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* s = qobject_cast<splash::SplashWindow*>(w);
            if (!s || !s->isVisible())
                continue;
            if (!shown.isValid())
                shown.start();
            if (shown.elapsed() >= readingMs) {
                poll.stop();
                watch.escAt = watch.clock.nsecsElapsed();
                QTest::keyClick(s, Qt::Key_Escape);
            }
        }
    });
    poll.start();
    if (!frame->open())
        return -1;
    const bool painted = QTest::qWaitFor([&] { return watch.paintedAt >= 0; }, 60000);
    qApp->removeEventFilter(&watch);
    frame->close();
    frame->finish();
    frame.reset();
    globals::wipeOwnerPassword();
    return painted ? (watch.paintedAt - watch.escAt) / 1e6 : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const int reading = argc > 2 ? atoi(argv[2]) : 100;
    const QString ciphered = qEnvironmentVariable("NOTIVAR_BENCH_DIR", "/tmp/nb");
    const QString plain = qEnvironmentVariable("NOTIVAR_BENCH_PLAIN_DIR", "/tmp/nb-plain");
    const QByteArray passwordFile = qgetenv("NOTIVAR_OWNER_PASSWORD_FILE");
    static ScriptedPresenter presenter;
    ErrorManager::instance().setPresenter(&presenter);
    Procedures::clear();
    browse::registerBrowseTivet();
    for (const char* size : {"1k", "1m"}) {
        const QString ours = ciphered + '/' + size;
        const QString reference = plain + '/' + size;
        if (!QFile::exists(ours + "/Notivar.TPS") || !QFile::exists(reference + "/Notivar.TPS"))
            continue;
        oneStart(ours, passwordFile, reading); // warm-up: the files in the page cache
        oneStart(reference, {}, reading);
        std::vector<double> o, p;
        for (int i = 0; i < runs; ++i) {
            o.push_back(oneStart(ours, passwordFile, reading));
            p.push_back(oneStart(reference, {}, reading));
        }
        const double om = median(o), pm = median(p);
        std::printf("startup/%s esc_to_first_row ours_ms=%.1f plain_ms=%.1f ours_over_plain=%.2f "
                    "(runs %d, Esc after %d ms)\n",
                    size, om, pm, pm > 0 ? om / pm : 0, runs, reading);
        std::fflush(stdout);
    }
    return 0;
}
