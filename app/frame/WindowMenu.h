#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMdiArea;
class QMenu;

namespace notivar::frame {

// The Window menu's list of open document windows, below its own commands:
// rebuilt each time the menu opens, the active window checked; choosing one
// activates, raises and shows it (a minimised one is restored).
class WindowMenu : public QObject {
    Q_OBJECT
public:
    WindowMenu(QMenu* menu, QMdiArea* area);

    void rebuild();
    const QList<QAction*>& windowActions() const { return m_windows; }

private:
    QPointer<QMenu> m_menu;
    QPointer<QMdiArea> m_area;
    QList<QAction*> m_windows; // the separator first, when there are windows
};

} // namespace notivar::frame
