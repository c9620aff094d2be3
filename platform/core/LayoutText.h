#pragma once

#include <QCoreApplication>
#include <QString>

namespace notivar {

// A text of a window layout (caption, prompt, button, tab, tip, status
// message, menu entry, column header) in the user's language. lupdate finds
// these texts through cmake/LayoutStrings.cmake.
inline QString layoutText(const QString& text) {
    if (text.isEmpty())
        return text;
    return QCoreApplication::translate("Layout", text.toUtf8().constData());
}

} // namespace notivar
