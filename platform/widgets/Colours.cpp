#include "Colours.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace notivar {

void setBackground(QWidget* widget, const QColor& colour) {
    if (!colour.isValid())
        return;
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void setControlColours(QWidget* control, const QColor& background, const QColor& foreground) {
    if (!background.isValid() && !foreground.isValid())
        return;
    QPalette p = control->palette();
    // Entries, text boxes, lists and combos paint their contents in Base;
    // everything else in Window.
    const bool hasBase = qobject_cast<QLineEdit*>(control) ||
                         qobject_cast<QAbstractScrollArea*>(control) ||
                         qobject_cast<QComboBox*>(control);
    if (background.isValid()) {
        if (hasBase) {
            p.setColor(QPalette::Base, background);
        } else {
            p.setColor(QPalette::Window, background);
            p.setColor(QPalette::Button, background);
            control->setAutoFillBackground(true);
        }
    }
    if (foreground.isValid()) {
        p.setColor(hasBase ? QPalette::Text : QPalette::WindowText, foreground);
        p.setColor(QPalette::ButtonText, foreground);
    }
    control->setPalette(p);
}

} // namespace notivar
