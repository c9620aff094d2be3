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
struct Change;
} // namespace notivar::store

class QLabel;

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
    // The line under the entry when it was changed or deleted since it was
    // read ("Changed by another station at 10:42 — Show"); hidden otherwise.
    QLabel* notice() const { return m_notice; }
    // What the notice says, as plain text; empty when it is hidden.
    QString noticeText() const;
    // Reads the entry again and shows it (the notice's Show).
    void showChanges();

    // WindowHost
    void openWindow() override;
    void setTitle(const QString& title) override;
    void focusControl(const QString& label) override;
    void closeWindow() override;
    void redisplay(const QString& label = {}) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadEntry(quint32 number);
    void storeChanged(const QList<store::Change>& changes);
    // Changes went untold: the entry's row version says whether it changed.
    void storeLost();
    void setNotice(const QString& text, const QString& link = {});

    // Declared before the procedure, which works in it and ends first.
    std::unique_ptr<store::Context> m_context;
    forms::WindowProcedure m_procedure;
    WindowControls* m_controls = nullptr;
    QPointer<QMdiSubWindow> m_subWindow;
    QLabel* m_notice = nullptr;
    quint32 m_number = 0;
    qint64 m_version = 0; // of the entry as shown; 0 when none was found
    bool m_hearsChanges = false;
};

} // namespace notivar::browse
