#pragma once

#include <QColor>

class QWidget;

namespace notivar {

// Window or sheet background: the widget paints its own background in
// `colour`; labels and other transparent children show it.
void setBackground(QWidget* widget, const QColor& colour);

// A control's own colours: background of entries, text boxes and lists
// (their base), or of the control itself; text colour. Invalid colours are
// left as inherited.
void setControlColours(QWidget* control, const QColor& background, const QColor& foreground);

} // namespace notivar
