/*
 * Keeps a window's place between uses through a PlaceKeeper, a child object that filters the
 * window's events. rememberPlace() attaches it, the first Show event restores the stored geometry,
 * and each Hide after that writes the current one. Both directions use the same settings entry,
 * named by the caller, and events are passed on untouched.
 */
#include "WindowMemory.h"

#include "platform/core/UserSettings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace notivar {

namespace {

class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QWidget* window, const QString& name)
        : QObject(window), m_window(window), m_name(name) {
        // rememberPlace() looks for this name to avoid a second keeper on the same window.
        setObjectName(QStringLiteral("notivarPlaceKeeper"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window)
            return false;
        // The flag is set on the first Show even if nothing can be restored. Until then a Hide
        // writes nothing, so the stored place is not overwritten by the initial one.
        if (event->type() == QEvent::Show && !m_restored) {
            m_restored = true;
            restore();
        } else if (event->type() == QEvent::Hide && m_restored) {
            save();
        }
        return false;
    }

private:
    // The window the user moves: the frame's document window around an MDI
    // child, else the window itself.
    QWidget* placed() const {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget()))
            return sub;
        return m_window;
    }

    static bool resizable(const QWidget* w) { return w->minimumSize() != w->maximumSize(); }

    void restore() {
        const QStringList parts = usersettings::value(QLatin1String(usersettings::kWindows), m_name)
                                      .split(QLatin1Char(','));
        if (parts.size() != 4)
            return;
        int v[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = parts[i].trimmed().toInt(&ok);
            if (!ok)
                return;
        }
        QWidget* w = placed();
        // The stored size is fitted to the present limits: 900 by 700 with a maximum of 800 by 600
        // gives 800 by 600.
        const QSize size =
            resizable(w) && v[2] > 0 && v[3] > 0
                ? QSize(v[2], v[3]).expandedTo(w->minimumSize()).boundedTo(w->maximumSize())
                : w->size();
        const QRect rect(QPoint(v[0], v[1]), size);
        if (w->isWindow()) {
            // A screen taken away since: the window's code places it.
            if (!QGuiApplication::screenAt(rect.topLeft() + QPoint(8, 8)))
                return;
        } else if (QWidget* area = w->parentWidget()) {
            // Without its last 8 pixels each way the window must still touch the area, so a sliver
            // of 8 pixels at the left edge is not enough.
            if (!area->rect().intersects(rect.adjusted(0, 0, -8, -8)))
                return;
        }
        w->setGeometry(rect);
    }

    void save() {
        const QWidget* w = placed();
        const QRect r = w->geometry();
        usersettings::setValue(
            QLatin1String(usersettings::kWindows), m_name,
            QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    }

    QWidget* m_window;
    QString m_name;
    bool m_restored = false;
};

} // namespace

bool hasRememberedPlace(const QString& name) {
    return usersettings::value(QLatin1String(usersettings::kWindows), name)
               .count(QLatin1Char(',')) == 3;
}

void rememberPlace(QWidget* window, const QString& name) {
    if (!window || window->findChild<PlaceKeeper*>(QStringLiteral("notivarPlaceKeeper"),
                                                   Qt::FindDirectChildrenOnly))
        return;
    // The window owns the keeper as its QObject parent and deletes it.
    new PlaceKeeper(window, name);
}

} // namespace notivar
