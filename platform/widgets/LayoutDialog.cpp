/*
 * Turns a named layout into an application-modal dialog, which it leaves to the caller to show: it
 * loads the layout, builds the controls, attaches their behaviour, then sets up the window.
 */
#include "LayoutDialog.h"

#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"

#include <QDialog>
#include <QIcon>

namespace notivar {

WindowControls* buildLayoutDialog(const QString& name, QDialog* dialog, bool fixed) {
    QString error;
    const auto layout = WindowLayout::load(name, &error);
    if (!layout) {
        qWarning("%s layout: %s", qPrintable(name), qPrintable(error));
        return nullptr;
    }
    WindowControls* controls = WindowControls::build(*layout, dialog);
    WindowBehaviour::install(controls);
    // Changing window flags hides a visible widget, so the dialog is to be shown after this.
    dialog->setWindowFlags((layout->windowFlags() & ~Qt::Window) | Qt::Dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (fixed) {
        // Freezes the size the dialog has now, so it must follow the build.
        dialog->setFixedSize(dialog->size());
        if (!layout->icon.isEmpty())
            dialog->setWindowIcon(QIcon(QStringLiteral(":/icons/") + layout->icon));
    }
    return controls;
}

} // namespace notivar
