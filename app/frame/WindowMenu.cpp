/*
 * Lists an MDI area's open documents at the end of a menu. Each aboutToShow runs rebuild(), which
 * takes out the entries it added last time and adds one checkable action per document, so the list
 * is current only from the moment the menu opens.
 */
#include "WindowMenu.h"

#include "FrameCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace notivar::frame {

namespace {

QString titleOf(const QMdiSubWindow* child, int number) {
    QString title = child->windowTitle();
    // Document windows without a caption (the browse) still need a name here.
    if (title.isEmpty() && child->widget())
        title = child->widget()->windowTitle();
    if (title.isEmpty() && child->widget())
        title = child->widget()->objectName();
    if (title.isEmpty())
        title = QCoreApplication::translate("WindowMenu", "Window %1").arg(number);
    // A single ampersand would be taken as a mnemonic mark and vanish from the title; doubled, it
    // is shown.
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    // Windows 1 to 9 get their digit as mnemonic; from 10 on the number is plain, since a mnemonic
    // is one character.
    return number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                       : QStringLiteral("%1 %2").arg(number).arg(title);
}

} // namespace

WindowMenu::WindowMenu(QMenu* menu, QMdiArea* area) : QObject(menu), m_menu(menu), m_area(area) {
    connect(menu, &QMenu::aboutToShow, this, &WindowMenu::rebuild);
}

void WindowMenu::rebuild() {
    if (!m_menu || !m_area)
        return;
    for (QAction* action : std::as_const(m_windows)) {
        m_menu->removeAction(action);
        action->deleteLater();
    }
    // The old pointers must go before the early return below, or the next rebuild would touch
    // deleted actions.
    m_windows.clear();

    const QList<QMdiSubWindow*> open = openDocuments(m_area);
    if (open.isEmpty())
        return;
    m_windows << m_menu->addSeparator();
    // The current window is the active one, also while the menu has the
    // activation.
    QMdiSubWindow* active = m_area->currentSubWindow();
    for (int i = 0; i < open.size(); ++i) {
        QMdiSubWindow* child = open[i];
        QAction* action = m_menu->addAction(titleOf(child, i + 1));
        action->setCheckable(true);
        action->setChecked(child == active);
        // The window may be gone by the time the action is triggered; the guarded pointer then
        // reads null and nothing happens.
        QPointer<QMdiSubWindow> target(child);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target && m_area)
                showDocument(m_area, target);
        });
        m_windows << action;
    }
}

} // namespace notivar::frame
