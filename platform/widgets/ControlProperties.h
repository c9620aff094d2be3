#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

namespace notivar {

// Dynamic properties the layout loader puts on each control, read by the
// window behaviour (status text on focus, F1) and the resizer. Windows built
// by hand can set them too.
namespace controlprop {
inline constexpr const char* Number = "notivarNumber";   // int
inline constexpr const char* Kind = "notivarKind";       // kind name, "button"
inline constexpr const char* Message = "notivarMessage"; // status-bar text
inline constexpr const char* Help = "notivarHelp";       // help keyword
inline constexpr const char* Picture = "notivarPicture"; // "@s75"
} // namespace controlprop

inline QString controlMessage(const QWidget* w) {
    return w->property(controlprop::Message).toString();
}
inline QString controlHelp(const QWidget* w) {
    return w->property(controlprop::Help).toString();
}

} // namespace notivar
