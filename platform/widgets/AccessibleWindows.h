#pragma once

namespace notivar {

// A window of our own made from a plain QWidget (Qt::Window) reads to a
// screen reader as a window with its title, not as an anonymous filler,
// as Qt's dialogs and main windows do. Installed once at start.
void installAccessibleWindowRoles();

} // namespace notivar
