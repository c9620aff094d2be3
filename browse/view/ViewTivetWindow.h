#pragma once

#include "app/forms/WindowHost.h"
#include "app/forms/WindowProcedure.h"

#include <QPointer>
#include <QWidget>

#include <memory>

#include <QMdiSubWindow>

namespace notivar {
class WindowControls;
}

namespace notivar::store {
class Context;
}

namespace notivar::browse {

// One entry shown whole, read once when the window opens: the entry named by
// PASSEDRECORDNUMBER, its category and its operating system from their own
// tables. A document window of the frame without border or caption; it has a
// context of its own, which ends when the window closes. The controls can be
// typed into, but nothing is ever written.
class ViewTivetWindow : public QWidget, public forms::WindowHost {
    Q_OBJECT

public:
    ViewTivetWindow();
    ~ViewTivetWindow() override;

    // Runs the common window start: the window opens in the document area
    // (a top-level window when there is none) and stays open after this
    // returns. It deletes itself when it closes.
    void start();

    store::Context& context() { return *m_context; }
    const forms::WindowProcedure& procedure() const { return m_procedure; }
    WindowControls* controls() const { return m_controls; }
    QMdiSubWindow* subWindow() const { return m_subWindow; }

    // WindowHost
    void openWindow() override;
    void setTitle(const QString& title) override;
    void focusControl(const QString& label) override;
    void closeWindow() override;
    void redisplay(const QString& label = {}) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadEntry();

    // Declared before the procedure, which works in it and ends first.
    std::unique_ptr<store::Context> m_context;
    forms::WindowProcedure m_procedure;
    WindowControls* m_controls = nullptr;
    QPointer<QMdiSubWindow> m_subWindow;
};

} // namespace notivar::browse
