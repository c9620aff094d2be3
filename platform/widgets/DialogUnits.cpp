/*
 * Scales between dialog units and pixels with two factors taken once from a font's metrics, so a
 * later font change needs a new object. Points and sizes are rounded value by value, rectangles
 * edge by edge. std::lround rounds halves away from zero, so negative positions mirror positive
 * ones.
 */
#include "DialogUnits.h"

#include <QFontMetricsF>
#include <QWidget>

#include <cmath>

namespace notivar {

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetricsF fm(font);
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double average = fm.horizontalAdvance(letters) / 52.0;
    m_x = average / 4.0;
    m_y = fm.height() / 8.0;
    // A font without usable metrics falls back to one pixel per unit; unitsX and unitsY divide by
    // these factors, so neither may be zero.
    if (m_x <= 0)
        m_x = 1.0;
    if (m_y <= 0)
        m_y = 1.0;
}

DialogUnits DialogUnits::of(const QWidget* widget) {
    return DialogUnits(widget->font());
}

int DialogUnits::x(double units) const {
    return int(std::lround(units * m_x));
}

int DialogUnits::y(double units) const {
    return int(std::lround(units * m_y));
}

QPoint DialogUnits::toPixels(const QPoint& units) const {
    return {x(units.x()), y(units.y())};
}

QSize DialogUnits::toPixels(const QSize& units) const {
    return {x(units.width()), y(units.height())};
}

// With 1.5 pixels per unit, left 1 and width 1 give edges 2 and 3, so 1 pixel wide, and a
// neighbour at 2 starts at 3. Rounding the width alone would give 2 and overlap it.
QRect DialogUnits::toPixels(const QRect& units) const {
    const int left = x(units.x());
    const int top = y(units.y());
    const int right = x(units.x() + units.width());
    const int bottom = y(units.y() + units.height());
    return QRect(left, top, right - left, bottom - top);
}

double DialogUnits::unitsX(int pixels) const {
    return pixels / m_x;
}

double DialogUnits::unitsY(int pixels) const {
    return pixels / m_y;
}

QPoint DialogUnits::toUnits(const QPoint& pixels) const {
    return {int(std::lround(unitsX(pixels.x()))), int(std::lround(unitsY(pixels.y())))};
}

QSize DialogUnits::toUnits(const QSize& pixels) const {
    return {int(std::lround(unitsX(pixels.width()))), int(std::lround(unitsY(pixels.height())))};
}

QRect DialogUnits::toUnits(const QRect& pixels) const {
    const int left = int(std::lround(unitsX(pixels.x())));
    const int top = int(std::lround(unitsY(pixels.y())));
    const int right = int(std::lround(unitsX(pixels.x() + pixels.width())));
    const int bottom = int(std::lround(unitsY(pixels.y() + pixels.height())));
    return QRect(left, top, right - left, bottom - top);
}

} // namespace notivar
