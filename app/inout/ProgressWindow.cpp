/*
 * Wraps a QProgressDialog in a callback that a long step calls with its counts. The callback
 * captures this, so the ProgressWindow must outlive its use.
 */
#include "ProgressWindow.h"

#include <QCoreApplication>

namespace notivar::inoutwindows {

ProgressWindow::ProgressWindow(QWidget* parent, const QString& label)
    : m_dialog(new QProgressDialog(label, QCoreApplication::translate("ProgressWindow", "Cancel"),
                                   0, 0, parent)) {
    m_dialog->setObjectName(QStringLiteral("Progress"));
    m_dialog->setWindowTitle(QStringLiteral("Notivar"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(400);
    // Reaching the maximum must neither hide nor reset the window; it stays until the destructor.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

ProgressWindow::~ProgressWindow() {
    // The parent may have deleted the dialog already; the QPointer is then null and the delete
    // does nothing.
    delete m_dialog.data();
}

void ProgressWindow::setLabel(const QString& label) {
    if (m_dialog)
        m_dialog->setLabelText(label);
}

store::inout::Progress ProgressWindow::progress() {
    return [this](qint64 done, qint64 total) {
        if (!m_dialog)
            return false;
        // QProgressDialog counts in int; keep the steps within it.
        const int scale = total > 1'000'000'000 ? 1024 : 1;
        // A total of 3,000,000,000 becomes 2,929,687 steps.
        m_dialog->setMaximum(int(std::max<qint64>(total, 0) / scale));
        m_dialog->setValue(int(std::min(done, std::max<qint64>(total, 0)) / scale));
        QCoreApplication::processEvents();
        return !m_dialog->wasCanceled();
    };
}

} // namespace notivar::inoutwindows
