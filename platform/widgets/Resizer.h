#pragma once

#include <QHash>
#include <QObject>
#include <QRect>
#include <QSize>

namespace notivar {

class WindowControls;

// Moves and sizes a window's controls when the window's size changes.
//
// "Spread": lists, sheets and text boxes outside a sheet keep their left and
// top edges and keep their right and bottom distances from the window's.
// Text boxes and lists inside a sheet scale position and size with the
// sheet. Buttons keep their size and their distance to the nearest
// horizontal and vertical edge of their container: the sheet whose rectangle
// holds them, else the window. Entries and combos keep height and left edge
// and stretch with their container's width; prompts, checks and groups keep
// their distances to the container's left and top edges.
//
// The design (and minimum) size is the window's size when the resizer is
// attached; no maximum is set.
class Resizer : public QObject {
    Q_OBJECT
public:
    enum class Strategy { Spread };

    explicit Resizer(WindowControls* controls, Strategy strategy = Strategy::Spread);

    QSize designSize() const { return m_design; }
    void setMinimumSize(const QSize& size); // pixels; default: the design size

    // Lays the controls out for the window's current size.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowControls* m_controls;
    QSize m_design;
};

} // namespace notivar
