#pragma once

#include <QKeyCombination>

namespace notivar {

// Key codes as the layouts and forms write them: a Windows virtual-key code
// plus Shift 0x100, Ctrl 0x200, Alt 0x400 (Ctrl+' is 734). Codes with no Qt
// key give Qt::Key_unknown.
QKeyCombination keyFromCode(int code);

} // namespace notivar
