/*
 * Lays out a window's controls again whenever the window gets a resize event. Each pass starts
 * from the design rectangles and the design size, not from the previous pass, so rounding does not
 * add up over many resizes. apply() stretches the sheets without a parent first, then finds the
 * container of each remaining control and places it by kind, comparing the container's old and new
 * rectangles. The results are collected in window coordinates and handed to WindowControls at the
 * end.
 */
#include "Resizer.h"

#include "platform/widgets/WindowControls.h"

#include <QEvent>
#include <QWidget>

namespace notivar {

namespace {

// New rectangle for a control that keeps its size and its distance to the
// nearer edge of its container, in each direction.
QRect keepNearestEdges(const QRect& r, const QRect& oldC, const QRect& newC, bool horizontal,
                       bool vertical) {
    QRect out = r;
    if (horizontal) {
        // A button at x 300, 80 wide, in a container 400 wide has 300 to its left and 20 to its
        // right. When the container grows to 500 it moves to 500 - 20 - 80 = 400. On a tie the
        // left distance is kept.
        const int left = r.left() - oldC.left();
        const int right = (oldC.x() + oldC.width()) - (r.x() + r.width());
        const int x = right < left ? newC.x() + newC.width() - right - r.width() : newC.x() + left;
        out.moveLeft(x);
    }
    // Without `vertical` the distance from the top is kept even when the bottom edge is nearer.
    const int top = r.top() - oldC.top();
    const int bottom = (oldC.y() + oldC.height()) - (r.y() + r.height());
    if (vertical && bottom < top)
        out.moveTop(newC.y() + newC.height() - bottom - r.height());
    else
        out.moveTop(newC.y() + top);
    return out;
}

// Scales the edges and derives the size from them, so two controls scaled in the same container
// that share an edge in the design still share it after rounding. When a container at y 0 grows
// from 300 to 450 high, a pane from 100 to 200 runs from 150 to 300. The qMax avoids dividing by
// zero for an empty container.
QRect scaleWith(const QRect& r, const QRect& oldC, const QRect& newC) {
    auto sx = [&](int v) {
        return newC.x() + qRound(double(v - oldC.x()) * newC.width() / qMax(1, oldC.width()));
    };
    auto sy = [&](int v) {
        return newC.y() + qRound(double(v - oldC.y()) * newC.height() / qMax(1, oldC.height()));
    };
    const int left = sx(r.x());
    const int top = sy(r.y());
    return QRect(left, top, sx(r.x() + r.width()) - left, sy(r.y() + r.height()) - top);
}

} // namespace

// The window becomes the parent and so owns the resizer. It must already have its design size
// here, because apply() measures growth from it.
Resizer::Resizer(WindowControls* controls, Strategy)
    : QObject(controls->window()), m_controls(controls), m_design(controls->window()->size()) {
    controls->window()->setMinimumSize(m_design);
    controls->window()->installEventFilter(this);
}

// Changes only the window's lower bound. The design size stays, so a window made smaller than it
// gives negative dx and dy in apply(), and what stretches then shrinks.
void Resizer::setMinimumSize(const QSize& size) {
    m_controls->window()->setMinimumSize(size);
}

void Resizer::apply() {
    const WindowLayout& layout = m_controls->layout();
    const QSize now = m_controls->window()->size();
    const int dx = now.width() - m_design.width();
    const int dy = now.height() - m_design.height();
    const QRect oldWindow(QPoint(0, 0), m_design);
    const QRect newWindow(QPoint(0, 0), now);

    // Sheets first: the controls inside them follow their new rectangles.
    QHash<QString, QRect> sheets;
    // A sheet that has a parent is not entered here; the second loop places it inside its
    // container.
    for (const ControlDef& def : layout.controls) {
        if (def.kind == ControlKind::Sheet && def.parent.isEmpty())
            sheets.insert(def.label, m_controls->designRect(def.label).adjusted(0, 0, dx, dy));
    }
    // A control's parent is a tab, and the tab's parent is the sheet, hence the two steps. A
    // button without a parent is matched by position, to a sheet whose design rectangle holds it
    // completely. An empty result stands for the window.
    auto containerOf = [&](const ControlDef& def, const QRect& r) -> QString {
        if (!def.parent.isEmpty()) {
            const ControlDef* tab = layout.control(def.parent);
            return tab ? tab->parent : QString();
        }
        if (def.kind == ControlKind::Button) {
            for (auto it = sheets.constBegin(); it != sheets.constEnd(); ++it) {
                if (m_controls->designRect(it.key()).contains(r))
                    return it.key();
            }
        }
        return {};
    };

    // Whether another list or text box of the same sheet lies above this one:
    // then the panes share the sheet's height, scaling with it.
    auto stretchyAbove = [&](const ControlDef& def, const QRect& r, const QString& container) {
        for (const ControlDef& other : layout.controls) {
            if (&other == &def ||
                (other.kind != ControlKind::List && other.kind != ControlKind::Text))
                continue;
            // Only design rectangles are compared, so the answer does not change with the window's
            // size. Panes side by side do not count as above each other. The second test also
            // finds a pane that lies within the container's rectangle without belonging to it by
            // parent.
            const QRect o = m_controls->designRect(other.label);
            if (o.bottom() <= r.top() && (containerOf(other, o) == container ||
                                          m_controls->designRect(container).contains(o)))
                return true;
        }
        return false;
    };

    QList<QPair<QString, QRect>> placed;
    for (auto it = sheets.constBegin(); it != sheets.constEnd(); ++it)
        placed.append({it.key(), it.value()});
    for (const ControlDef& def : layout.controls) {
        if (def.kind == ControlKind::Tab || sheets.contains(def.label))
            continue;
        const QRect r = m_controls->designRect(def.label);
        const QString container = containerOf(def, r);
        const QRect oldC = container.isEmpty() ? oldWindow : m_controls->designRect(container);
        // A container without an entry in `sheets` keeps its design rectangle, so the controls in
        // it stay where they are.
        const QRect newC = container.isEmpty() ? newWindow : sheets.value(container, oldC);
        QRect out;
        switch (def.kind) {
        case ControlKind::Sheet:
        case ControlKind::List:
        case ControlKind::Text:
            if (container.isEmpty())
                out = r.adjusted(0, 0, dx, dy);
            else if (!stretchyAbove(def, r, container))
                // The top pane of its sheet keeps its place under the fields
                // above it and takes all the room the sheet gains.
                out = QRect(QPoint(newC.x() + r.x() - oldC.x(), newC.y() + r.y() - oldC.y()),
                            r.size() + newC.size() - oldC.size());
            else
                out = scaleWith(r, oldC, newC); // panes follow their sheet
            break;
        case ControlKind::Button:
            out = keepNearestEdges(r, oldC, newC, true, true);
            break;
        case ControlKind::Entry:
        case ControlKind::Combo:
        case ControlKind::Prompt:
        case ControlKind::Check:
        case ControlKind::Group:
            // Wide fields stretch with their container; narrow ones stay by
            // the nearer side. All keep their distance from the top.
            if (def.kind != ControlKind::Prompt && r.width() * 2 >= oldC.width()) {
                // With both flags off this sets only the top; left and width follow. A field
                // counts as wide from half its container's design width: in 400, a width of 200
                // stretches and 199 does not.
                out = keepNearestEdges(r, oldC, newC, false, false);
                out.moveLeft(newC.x() + (r.x() - oldC.x()));
                // The field gains exactly what its container gains: 200 becomes 300 when the
                // container grows from 400 to 500.
                out.setWidth(r.width() + newC.width() - oldC.width());
            } else {
                out = keepNearestEdges(r, oldC, newC, true, false);
            }
            break;
        case ControlKind::Tab:
            continue;
        }
        placed.append({def.label, out});
    }
    for (const auto& [label, rect] : placed)
        m_controls->setWindowRect(label, rect);
}

// The window already has its new size when this event arrives, so apply() can read it. The event
// is then passed on for the window's own handling.
bool Resizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_controls->window() && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

} // namespace notivar
