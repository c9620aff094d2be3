#pragma once

#include <QString>

class QWidget;

namespace notivar {

// Remembers for the user where a window was left, in notivar.INI
// ([Windows] <name>=x,y,width,height): the first time the window is shown it
// goes back there, and its place is written whenever it is hidden. A window
// inside the frame (an MDI child) keeps its place within the frame; a
// top-level one goes back only where a screen still shows it. The size
// comes back only for a window the user can resize. Without a settings file
// (usersettings::file()) the window opens where its code puts it.
void rememberPlace(QWidget* window, const QString& name);

// Whether a place is remembered for `name`: a window that centres itself
// when shown asks this first.
bool hasRememberedPlace(const QString& name);

} // namespace notivar
