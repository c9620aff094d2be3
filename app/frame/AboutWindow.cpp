/*
 * Fills a dialog built from the "About" layout with the data folder, the settings folder and the
 * help file's path, each in native separators.
 */
#include "AboutWindow.h"

#include "platform/core/IniFile.h"
#include "platform/widgets/LayoutDialog.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"
#include "store/core/Backend.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace notivar::frame {

AboutWindow::AboutWindow(const QString& helpFile, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About"));
    // Closing deletes the dialog, so it has to be created with new, and a pointer to it is stale
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildLayoutDialog(QStringLiteral("About"), this, true);
    if (!m_controls)
        return;

    const auto show = [this](const char* label, const QString& path) {
        if (auto* entry = m_controls->get<QLineEdit>(QLatin1String(label))) {
            entry->setText(QDir::toNativeSeparators(path));
            // setText() leaves the cursor at the end, which would scroll a long path to its tail;
            // position 0 shows its start.
            entry->setCursorPosition(0);
        }
    };
    show("?DATAFOLDER", store::backend().location());
    show("?SETTINGS", QFileInfo(IniFile::defaultPath()).absolutePath());
    show("?HELPFILE", QFileInfo(helpFile).absoluteFilePath());
    if (auto* ok = m_controls->get<QPushButton>(QStringLiteral("?OK")))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace notivar::frame
