#pragma once

#include "store/inout/Exporter.h"

#include <QPointer>
#include <QProgressDialog>

namespace notivar::inoutwindows {

// The progress of a long print, export or import, with its Cancel button;
// shown after a moment, modal to the program.
class ProgressWindow {
public:
    ProgressWindow(QWidget* parent, const QString& label);
    ~ProgressWindow();

    // The callback the long step calls: moves the bar, lets the window
    // repaint, and answers false once Cancel was pressed.
    store::inout::Progress progress();
    bool cancelled() const { return m_dialog && m_dialog->wasCanceled(); }
    void setLabel(const QString& label);
    QProgressDialog* dialog() const { return m_dialog; }

private:
    QPointer<QProgressDialog> m_dialog;
};

} // namespace notivar::inoutwindows
