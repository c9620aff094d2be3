#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace notivar {

// Converts dialog units of a font to pixels and back. A horizontal unit is
// the average width of "A".."Z","a".."z" over 52, divided by 4; a vertical
// unit is the font's height over 8. Rectangles convert by their edges, so
// rectangles that touch in dialog units touch in pixels too.
class DialogUnits {
public:
    DialogUnits() = default; // 1 pixel per unit, for tests of pure geometry
    explicit DialogUnits(const QFont& font);
    static DialogUnits of(const QWidget* widget); // from the widget's font

    double horizontalUnit() const { return m_x; } // pixels per horizontal unit
    double verticalUnit() const { return m_y; }   // pixels per vertical unit

    int x(double units) const; // horizontal units to pixels, rounded
    int y(double units) const; // vertical units to pixels, rounded
    QPoint toPixels(const QPoint& units) const;
    QSize toPixels(const QSize& units) const;
    QRect toPixels(const QRect& units) const;

    double unitsX(int pixels) const;
    double unitsY(int pixels) const;
    QPoint toUnits(const QPoint& pixels) const; // rounded to whole units
    QSize toUnits(const QSize& pixels) const;
    QRect toUnits(const QRect& pixels) const;

private:
    double m_x = 1.0;
    double m_y = 1.0;
};

} // namespace notivar
