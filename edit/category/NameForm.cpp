#include "NameForm.h"

#include "platform/core/Pictures.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/Resizer.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace notivar::edit {

NameForm::NameForm(store::Context& context, const NameFormDef& def, QWidget* parent)
    : FormWindow(context, def.settings, parent) {
    const WindowLayout layout = WindowLayout::require(def.layout);
    setWindowFlags(layout.windowFlags());
    if (parent)
        setWindowModality(Qt::WindowModal); // the caller waits for us
    setObjectName(def.layout);

    m_controls = WindowControls::build(layout, this);
    WindowBehaviour::install(m_controls); // Esc, F1, Enter for OK, status texts
    new Resizer(m_controls);

    const store::TableId table = def.settings.table;
    const Picture number = Picture::parse(layout.control(def.numberControl)->picture);
    // Only shown, never typed into: a number wider than its picture shows whole.
    m_controls->get<QLineEdit>(def.numberControl)->setValidator(nullptr);
    bindField(m_controls->control(def.numberControl), table, 1,
              {[number](const QVariant& v) { return number.format(v.toLongLong()); }, {}});
    bindField(m_controls->control(def.nameControl), table, 2);

    if (auto* help = m_controls->get<QPushButton>(QStringLiteral("?HELP")))
        connect(help, &QPushButton::clicked, this, &NameForm::showHelpContents);
}

void NameForm::openWindow() {
    centreOverOwner(this, parentWidget());
    FormWindow::openWindow();
}

void NameForm::takeFields() {
    if (!behaviour().viewMode())
        FormWindow::takeFields();
}

void NameForm::showHelpContents() {
    if (WindowBehaviour* behaviour = WindowBehaviour::of(this))
        behaviour->requestHelp(QStringLiteral("~Contents"));
}

void runNameForm(store::Context& context, const NameFormDef& def) {
    // The caller is the active window (the entry form); the form lives on the
    // heap, as a window that owns it may be torn down while it runs.
    QPointer<NameForm> form = new NameForm(context, def, QApplication::activeWindow());
    form->run();
    delete form.data();
}

} // namespace notivar::edit
