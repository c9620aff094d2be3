#pragma once

// What both browse benchmarks share: the data folders, the owner password,
// and a frame-like window with a document area.
//
//   NOTIVAR_BENCH_DIR             folder holding 1k/ and 1m/ stores made by notivar-gen
//   NOTIVAR_OWNER_PASSWORD_FILE   the owner password they were written under

#include "platform/core/ErrorManager.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/ScriptedPresenter.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>

#include <cstdio>

namespace notivar::bench {

inline QString dataDir(const QString& size) {
    return qEnvironmentVariable("NOTIVAR_BENCH_DIR", "/tmp/nb") + '/' + size;
}

// Works on one data set from now on: its folder, or with NOTIVAR_SERVER the
// schema bench<size> (bench/README.md).
inline void useDataSet(const QString& size) {
    QDir::setCurrent(dataDir(size));
    qputenv("NOTIVAR_SCHEMA", "bench" + size.toLatin1());
}

// Offscreen unless told otherwise; the owner password loaded; every message
// answered with its default and printed, so a failing read shows.
inline void setUpProcess() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

class PrintingPresenter : public ScriptedPresenter {
public:
    MessageButton ask(const MessageRequest& request) override {
        std::fprintf(stderr, "message: %s: %s\n", qPrintable(request.title),
                     qPrintable(request.text));
        return ScriptedPresenter::ask(request);
    }
};

inline bool loadPassword() {
    static PrintingPresenter presenter;
    ErrorManager::instance().setPresenter(&presenter);
    return loadOwnerPasswordSetting();
}

struct Frame {
    Frame() {
        window.resize(1000, 700);
        area = new QMdiArea(&window);
        window.setCentralWidget(area);
        window.show();
    }
    QMainWindow window;
    QMdiArea* area;
};

inline void sendKey(QWidget* to, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(to, &release);
}

inline void sendText(QWidget* to, QChar c) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(to, &press);
}

} // namespace notivar::bench
