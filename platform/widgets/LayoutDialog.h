#pragma once

#include <QString>

class QDialog;

namespace notivar {

class WindowControls;

// Builds the window layout `name` on `dialog` as an application-modal
// dialog of its parent: the controls, their behaviour (Esc, F1, status
// text) and the dialog's window flags; `fixed` also keeps it at its layout
// size with the layout's icon. Null, after a warning, when the layout
// cannot be loaded (the dialog then stays empty).
WindowControls* buildLayoutDialog(const QString& name, QDialog* dialog, bool fixed);

} // namespace notivar
