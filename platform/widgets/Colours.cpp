/*
 * Computes the contrast of two colours and uses it to complete palettes: contrastRatio compares
 * luminances, readableOn picks black or white by that ratio, and the two setters use it to fill in
 * the missing colour of a pair. Both setters copy the widget's palette, change a few roles and set
 * it back, so the other roles stay as they were. An invalid colour means not given, and with
 * nothing given the widget is left untouched.
 */
#include "Colours.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace notivar {

namespace {

// Turns an sRGB channel of 0..1 into linear light, since the luminance weights hold only for
// linear values: 0.5 becomes about 0.214.
double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// A tie goes to black. Mid grey #808080 has a luminance near 0.216, giving 5.3 against black and
// 3.9 against white, so black wins.
QColor readableOn(const QColor& background) {
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}

void setBackground(QWidget* widget, const QColor& colour) {
    if (!colour.isValid())
        return;
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, readableOn(colour));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void setControlColours(QWidget* control, QColor background, QColor foreground,
                       const QColor& behind) {
    if (!background.isValid() && !foreground.isValid())
        return;
    if (!foreground.isValid())
        foreground = readableOn(background);
    if (!background.isValid())
        background = behind.isValid() ? behind : readableOn(foreground);
    QPalette p = control->palette();
    // Entries, text boxes, lists and combos paint their contents in Base;
    // everything else in Window.
    const bool hasBase = qobject_cast<QLineEdit*>(control) ||
                         qobject_cast<QAbstractScrollArea*>(control) ||
                         qobject_cast<QComboBox*>(control);
    // A disabled control still reads, a step fainter (4.5:1 and more on
    // black or white).
    const QColor faint = readableOn(background) == QColor(Qt::black) ? QColor(0x59, 0x59, 0x59)
                                                                     : QColor(0xa6, 0xa6, 0xa6);
    if (hasBase) {
        // Headers, scroll bars and a combo's button keep the palette's own
        // pair: only what is painted on Base changes.
        p.setColor(QPalette::Base, background);
        p.setColor(QPalette::AlternateBase, background);
        p.setColor(QPalette::Text, foreground);
        // setColor without a group writes every colour group, so the disabled colour has to come
        // after the general one or it would be overwritten.
        p.setColor(QPalette::Disabled, QPalette::Text, faint);
    } else {
        p.setColor(QPalette::Window, background);
        p.setColor(QPalette::Button, background);
        p.setColor(QPalette::WindowText, foreground);
        p.setColor(QPalette::ButtonText, foreground);
        p.setColor(QPalette::Disabled, QPalette::WindowText, faint);
        p.setColor(QPalette::Disabled, QPalette::ButtonText, faint);
        control->setAutoFillBackground(true);
    }
    control->setPalette(p);
}

} // namespace notivar
