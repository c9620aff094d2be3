#pragma once

#include "platform/widgets/DialogUnits.h"
#include "platform/widgets/WindowLayout.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QMenuBar;
class QAction;

namespace notivar {

// The controls a layout built on a window: found by label or number, placed
// in window coordinates (dialog units relative to the client area, whatever
// widget actually holds the control). Owned by the window.
//
// Widgets by kind:
//   prompt  QLabel                      entry  QLineEdit (limit from picture, in UTF-8 bytes)
//   text    QPlainTextEdit              button QPushButton (icon beside the text)
//   list    QTableView (no model yet)   sheet  QTabWidget
//   tab     QWidget page of its sheet   combo  Picker (editable QComboBox)
//   check   QCheckBox                   group  QGroupBox
class WindowControls : public QObject {
    Q_OBJECT
public:
    // Builds every control of `layout` on `window` in control-number order,
    // sets the window's font, size, title and background, links the Tab order
    // in creation order and returns the controls (owned by the window).
    // The window's own behaviour (Esc, F1, status text) is WindowBehaviour.
    static WindowControls* build(const WindowLayout& layout, QWidget* window);
    // The controls built on `window`, or nullptr.
    static WindowControls* of(const QWidget* window);

    QWidget* window() const { return m_window; }
    const WindowLayout& layout() const { return m_layout; }
    const DialogUnits& units() const { return m_units; }

    QWidget* control(const QString& label) const; // nullptr when missing
    QWidget* control(int number) const;
    template <class T> T* get(const QString& label) const {
        return qobject_cast<T*>(control(label));
    }
    const ControlDef* def(const QString& label) const { return m_layout.control(label); }
    int number(const QString& label) const; // 0 when missing
    QList<QWidget*> inOrder() const;        // control 1 first

    // Design rectangle in pixels of the window (natural sizes resolved).
    QRect designRect(const QString& label) const;
    // Current rectangle in pixels of the window, and placing a control there
    // whatever its parent (tab pages lie inside their sheet).
    QRect windowRect(const QString& label) const;
    void setWindowRect(const QString& label, const QRect& rect);

    // Puts the focus on the first control from `label` on (itself included)
    // that can take it: enabled, visible, not a prompt. False if none.
    bool focusFrom(const QString& label);

    // Builds the layout's menus on a menu bar: every menu and command is a
    // QAction named by its label, with its message line as status tip.
    QList<QAction*> buildMenus(QMenuBar* bar) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowControls(const WindowLayout& layout, QWidget* window);
    QWidget* create(const ControlDef& def);
    void place(int index);
    void placeChildrenOf(QWidget* page);
    QPoint offsetInWindow(const QWidget* holder) const;
    QColor backgroundBehind(const ControlDef& def) const;
    void nameForAssistiveTechnology();

    QPointer<QWidget> m_window;
    WindowLayout m_layout;
    DialogUnits m_units;
    QList<QWidget*> m_widgets;     // index = number - 1
    QList<QRect> m_rects;          // current window rectangles in pixels
    QList<QRect> m_design;         // design rectangles in pixels
    QHash<QString, int> m_byLabel; // label -> index
};

} // namespace notivar
