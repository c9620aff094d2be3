#pragma once

#include <QColor>

class QWidget;

namespace notivar {

// WCAG 2 contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever reads better on `background` (and the reverse):
// a layout that sets one colour of a pair sets the other with it, so a dark
// desktop theme never puts its light text on a layout's white.
QColor readableOn(const QColor& background);

// Window or sheet background: the widget paints its own background in
// `colour`; labels and other transparent children show it, in the text
// colour that reads on it.
void setBackground(QWidget* widget, const QColor& colour);

// A control's own colours: background of entries, text boxes and lists
// (their base), or of the control itself; text colour. When only one is
// given the other is made to go with it: a background brings a readable
// text colour, and a text colour the background it is shown on (`behind`,
// the colour the layout paints under the control, when there is one).
// With neither, the control follows the palette.
void setControlColours(QWidget* control, QColor background, QColor foreground,
                       const QColor& behind = QColor());

} // namespace notivar
