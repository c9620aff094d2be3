#pragma once

#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <memory>

// The sample window of tests/data/layouts, built on a fresh top-level widget.
struct SampleWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    notivar::WindowControls* controls = nullptr;

    SampleWindow() {
        QString error;
        const auto layout =
            notivar::WindowLayout::load(NOTIVAR_TEST_DATA "/layouts/SampleBrowse.json", &error);
        if (!layout)
            qFatal("sample layout: %s", qPrintable(error));
        controls = notivar::WindowControls::build(*layout, window.get());
    }
    template <class T = QWidget> T* get(const char* label) const {
        return controls->get<T>(QString::fromLatin1(label));
    }
    bool show() {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }
};

// Label of the control that holds the focus (the focused widget or the
// nearest ancestor the layout made).
inline QString focusedLabel() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->property("notivarNumber").isValid())
            return w->objectName();
    }
    return {};
}
