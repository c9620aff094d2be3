/*
 * Turns a WindowLayout into real Qt widgets on a window and keeps them findable by label or
 * number. Building runs in passes over the same control list: create the widgets, size and place
 * them, lower the backgrounds, name them for screen readers, then chain the Tab order. The widget,
 * current-rectangle and design-rectangle lists share one index, which is the control number minus
 * one, and the label hash maps to that index. Rectangles are kept in window pixels and converted
 * to the holder's coordinates when a control is placed. An event filter on the tab pages places
 * their children again when a page moves, resizes or shows.
 */
#include "WindowControls.h"

#include "platform/core/LayoutText.h"
#include "platform/core/ListFormat.h"
#include "platform/core/Pictures.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/ControlProperties.h"
#include "platform/widgets/LayoutFont.h"
#include "platform/widgets/Picker.h"
#include "platform/widgets/Utf8LengthValidator.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

namespace notivar {

namespace {

QFont fontOf(const FontDef& f) {
    return layoutFont(f.name, f.size, f.weight, f.italic);
}

// The fallback decides just for Align::Default; an explicit alignment in the layout wins over it.
Qt::Alignment horizontal(Align a, Qt::Alignment fallback) {
    switch (a) {
    case Align::Left:
        return Qt::AlignLeft;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Default:
        break;
    }
    return fallback;
}

// Looks under :/icons/ first and then at the resource root, so an icon present in both comes from
// the icons folder. A name found in neither gives a null icon, and the button then shows its text
// alone.
QIcon iconFor(const QString& name) {
    for (const QString& path : {QStringLiteral(":/icons/") + name, QStringLiteral(":/") + name}) {
        if (QFile::exists(path))
            return QIcon(path);
    }
    return {};
}

// Judges the kind alone. Whether a given control is enabled, visible and reachable by Tab is
// checked separately in focusFrom.
bool takesFocus(ControlKind kind) {
    return kind != ControlKind::Prompt && kind != ControlKind::Tab && kind != ControlKind::Group;
}

// Builds one level of the menu and calls itself for submenus. Actions reach `out` after their own
// submenu's entries: a File menu holding Open and Exit yields Open, Exit, File. Separators are
// added to the menu but left out of `out`, so positions in the list do not match positions in the
// menu.
void addMenuItems(QWidget* menu, const QList<MenuItemDef>& items, QList<QAction*>* out) {
    for (const MenuItemDef& item : items) {
        if (item.separator) {
            QAction* sep = new QAction(menu);
            sep->setSeparator(true);
            menu->addAction(sep);
            continue;
        }
        QAction* action = nullptr;
        if (!item.items.isEmpty()) {
            QMenu* sub = new QMenu(layoutText(item.text), menu);
            sub->setObjectName(item.label);
            sub->setStatusTip(layoutText(item.message));
            // A submenu already has an action that opens it. That one is labelled and added below
            // like a plain command, which is why no second QAction is created here.
            action = sub->menuAction();
            addMenuItems(sub, item.items, out);
        } else {
            action = new QAction(layoutText(item.text), menu);
        }
        action->setObjectName(item.label);
        action->setStatusTip(layoutText(item.message));
        action->setProperty(controlprop::Help, item.help);
        menu->addAction(action);
        out->append(action);
    }
}

} // namespace

WindowControls::WindowControls(const WindowLayout& layout, QWidget* window)
    : QObject(window), m_window(window), m_layout(layout) {
    // of() finds the object by this name among the window's direct children, so the two strings
    // have to stay the same.
    setObjectName(QStringLiteral("notivarWindowControls"));
}

WindowControls* WindowControls::of(const QWidget* window) {
    return window ? window->findChild<WindowControls*>(QStringLiteral("notivarWindowControls"),
                                                       Qt::FindDirectChildrenOnly)
                  : nullptr;
}

WindowControls* WindowControls::build(const WindowLayout& layout, QWidget* window) {
    auto* self = new WindowControls(layout, window);
    // The font comes first because the dialog units are measured from it, and the window size and
    // all control rectangles are measured in those units. Controls created later inherit it too,
    // which their size hints depend on.
    window->setFont(fontOf(layout.font));
    self->m_units = DialogUnits(window->font());
    window->resize(self->m_units.toPixels(QSize(layout.width, layout.height)));
    if (!layout.title.isEmpty())
        window->setWindowTitle(layoutText(layout.title));
    if (layout.background.isValid())
        setBackground(window, layout.background);
    window->setProperty(controlprop::Help, layout.help);

    for (const ControlDef& def : layout.controls) {
        // The size before the append is the index the new control is about to get. The two empty
        // rectangles keep the lists equally long until the next loop fills them in. If two
        // controls share a label, the later one takes over the lookup by label, while the earlier
        // is still reached by number.
        self->m_byLabel.insert(def.label, self->m_widgets.size());
        self->m_widgets.append(self->create(def));
        self->m_rects.append(QRect());
        self->m_design.append(QRect());
    }
    // Resolve sizes after every control exists, so fonts and parents are final.
    for (int i = 0; i < self->m_widgets.size(); ++i) {
        const ControlDef& def = layout.controls[i];
        QWidget* w = self->m_widgets[i];
        QRect r;
        // A page has no rectangle of its own and reports its sheet's. The sheet stands earlier in
        // the list, so its design rectangle is already resolved here.
        if (def.kind == ControlKind::Tab) {
            r = self->m_design[self->m_byLabel.value(def.parent)];
        } else {
            r = self->m_units.toPixels(
                QRect(def.x, def.y, def.width.value_or(0), def.height.value_or(0)));
            // A width or height the layout omits went in as 0 above and is replaced by the
            // widget's hint; a dimension that was given stays as it is.
            if (def.naturalSize()) {
                const QSize hint = w->sizeHint();
                if (!def.width)
                    r.setWidth(hint.width());
                if (!def.height)
                    r.setHeight(hint.height());
            }
        }
        // A one-line field at least as tall as its font's ascent and
        // descent with its frame: the layouts' 10 units clip "Über" and
        // "Widgets" with most fonts. It grows about its middle, into the
        // gaps the layouts leave between rows.
        if (def.kind == ControlKind::Entry || def.kind == ControlKind::Combo) {
            // With a height of 20 and a needed 25, the top moves up by 2 and the bottom down by 3.
            // The odd pixel goes below, and the total is exactly 25.
            const int needed = w->minimumSizeHint().height();
            if (r.height() < needed)
                r.adjust(0, -(needed - r.height()) / 2, 0,
                         needed - r.height() - (needed - r.height()) / 2);
        }
        // Both start out equal. setWindowRect changes m_rects alone, so m_design still holds the
        // layout's rectangle after controls have been moved.
        self->m_design[i] = r;
        self->m_rects[i] = r;
        self->place(i);
    }
    // Sheets and groups are backgrounds: controls inside their rectangles
    // that are not on a tab stay visible over them.
    for (int i = 0; i < self->m_widgets.size(); ++i) {
        // lower() reorders a widget among its siblings, so a group on a tab page goes behind that
        // page's controls and does not affect the window's own.
        const ControlKind k = layout.controls[i].kind;
        if (k == ControlKind::Sheet || k == ControlKind::Group)
            self->m_widgets[i]->lower();
    }
    // Needs the complete widget list, as a prompt looks ahead to the controls after it.
    self->nameForAssistiveTechnology();
    // Tab order = creation order. A sheet takes the focus on its tab bar,
    // and the next control is chained to the bar: chained to the sheet, Qt
    // would put it after the last control of the sheet's tabs, and Tab
    // would never leave the tabs again. Prompts are chained too, though
    // they take no focus: the control after a prompt in the chain is its
    // field, as a form's first field is found.
    QWidget* previous = nullptr;
    for (int i = 0; i < self->m_widgets.size(); ++i) {
        // Pages are passed over without touching `previous`, so the first control after a sheet's
        // tabs is still chained to the tab bar.
        if (layout.controls[i].kind == ControlKind::Tab)
            continue;
        QWidget* w = self->m_widgets[i];
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
        if (layout.controls[i].kind == ControlKind::Sheet)
            if (auto* bar = w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
                previous = bar;
    }
    return self;
}

// Creates one widget and applies the settings common to all kinds after the switch. It relies on
// m_units and on the controls before it in the list, so a parent has to come before its children.
QWidget* WindowControls::create(const ControlDef& def) {
    QWidget* holder = m_window;
    // A parent label that is not known yet gives index -1, and the control then lands directly on
    // the window. Tabs are left out because their case looks up the sheet itself.
    if (!def.parent.isEmpty() && def.kind != ControlKind::Tab)
        holder = m_widgets.value(m_byLabel.value(def.parent, -1), m_window);

    QWidget* w = nullptr;
    switch (def.kind) {
    case ControlKind::Prompt: {
        auto* label = new QLabel(layoutText(def.text), holder);
        label->setAlignment(horizontal(def.align, Qt::AlignLeft) | Qt::AlignVCenter);
        w = label;
        break;
    }
    case ControlKind::Entry: {
        auto* edit = new QLineEdit(holder);
        const Picture picture = Picture::parse(def.picture);
        if (picture.isValid())
            edit->setValidator(new Utf8LengthValidator(picture.width(), edit));
        // A number picture is right-aligned unless the layout says otherwise.
        const bool right = def.align == Align::Right ||
                           (def.align == Align::Default && picture.kind() == Picture::Kind::Number);
        edit->setAlignment(horizontal(def.align, right ? Qt::AlignRight : Qt::AlignLeft) |
                           Qt::AlignVCenter);
        // The indent goes on the side the text is aligned to: a right margin for a right-aligned
        // number, a left margin for everything else, centred text included.
        const int indent = m_units.x(def.indent);
        if (right)
            edit->setTextMargins(0, 0, indent, 0);
        else
            edit->setTextMargins(indent, 0, 0, 0);
        edit->setReadOnly(def.readOnly);
        edit->setText(def.text);
        w = edit;
        break;
    }
    case ControlKind::Text: {
        auto* text = new QPlainTextEdit(holder);
        text->setVerticalScrollBarPolicy(def.vscroll ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
        text->setHorizontalScrollBarPolicy(def.hscroll ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
        // Without a horizontal scroll bar the text wraps at the widget's width, as a longer line
        // could not be scrolled into view with a bar.
        text->setLineWrapMode(def.hscroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // Tab moves on to the next control instead of typing a tab character, which keeps the Tab
        // order built in build() usable from here.
        text->setTabChangesFocus(true);
        text->setReadOnly(def.readOnly);
        text->setPlainText(def.text);
        w = text;
        break;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(layoutText(def.text), holder);
        if (!def.icon.isEmpty())
            button->setIcon(iconFor(def.icon));
        // Enter presses the focused button, as on the platform's dialogs.
        button->setAutoDefault(true);
        button->setDefault(def.isDefault);
        // QPushButton has no alignment property, so left-aligned captions need a style sheet. The
        // padding is 2 dialog units converted to pixels and so scales with the window's font.
        if (def.align == Align::Left)
            button->setStyleSheet(
                QStringLiteral("text-align: left; padding-left: %1px;").arg(m_units.x(2)));
        w = button;
        break;
    }
    case ControlKind::List: {
        auto* list = new QTableView(holder);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Tab leaves the list for the next control; by default it would step from cell to cell.
        list->setTabKeyNavigation(false);
        list->setShowGrid(false);
        list->setWordWrap(false);
        list->verticalHeader()->hide();
        // Row height follows the font: a 14 pixel font height gives 16 pixel rows.
        list->verticalHeader()->setDefaultSectionSize(QFontMetrics(list->font()).height() + 2);
        list->horizontalHeader()->setHighlightSections(false);
        list->setHorizontalScrollBarPolicy(def.hscroll ? Qt::ScrollBarAsNeeded
                                                       : Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(def.vscroll ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
        // The format is just stored on the widget here. No columns are set up, since the view has
        // no model at this point.
        list->setProperty("notivarFormat", def.format);
        w = list;
        break;
    }
    case ControlKind::Sheet: {
        auto* sheet = new QTabWidget(holder);
        sheet->setDocumentMode(false);
        // The style paints the tabs in the theme's colours: their captions
        // take the theme's text colour too, not the one chosen for the
        // window's own background (white on green read white on white on
        // the selected tab).
        if (auto* bar = sheet->findChild<QTabBar*>()) {
            // Starts from the bar's present palette and replaces four roles in each of the three
            // colour groups; the remaining roles keep what the bar had.
            QPalette p = bar->palette();
            const QPalette theme = QApplication::palette(bar);
            for (const QPalette::ColorGroup g :
                 {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                for (const QPalette::ColorRole r : {QPalette::Window, QPalette::WindowText,
                                                    QPalette::Button, QPalette::ButtonText})
                    p.setColor(g, r, theme.color(g, r));
            bar->setPalette(p);
        }
        w = sheet;
        break;
    }
    case ControlKind::Tab: {
        // The parent has to name a sheet that was created before this tab: both the widget and its
        // definition are used directly below.
        auto* sheet = qobject_cast<QTabWidget*>(m_widgets.value(m_byLabel.value(def.parent)));
        auto* page = new QWidget(sheet);
        const ControlDef* sheetDef = m_layout.control(def.parent);
        // The tab's own colour wins, then the sheet's. If neither is set, the page keeps its
        // default look. backgroundBehind follows the same order for the controls on the page and
        // has to change together with this.
        const QColor colour = def.background.isValid() ? def.background : sheetDef->background;
        if (colour.isValid())
            setBackground(page, colour);
        sheet->addTab(page, layoutText(def.text));
        // The font belongs to the whole tab bar, so one bold tab makes the captions of all tabs on
        // the sheet bold.
        if (def.bold) {
            QFont f = sheet->tabBar()->font();
            f.setBold(true);
            sheet->tabBar()->setFont(f);
        }
        // The sheet decides where its page lies, and may do so after the children were placed. The
        // filter lets eventFilter correct their positions then.
        page->installEventFilter(this);
        w = page;
        break;
    }
    case ControlKind::Combo: {
        auto* picker = new Picker(holder);
        picker->setPicture(def.picture);
        if (!def.format.isEmpty()) {
            // A format that does not parse is skipped, and the picker is left without a list
            // format.
            if (auto format = ListFormat::parse(def.format))
                picker->setListFormat(*format, m_units);
        }
        // Zero or a negative count means the layout gave no usable one, and 5 rows are used.
        picker->setDropRows(def.dropRows > 0 ? def.dropRows : 5);
        if (!def.text.isEmpty())
            picker->setText(def.text);
        w = picker;
        break;
    }
    case ControlKind::Check:
        w = new QCheckBox(layoutText(def.text), holder);
        break;
    case ControlKind::Group:
        w = new QGroupBox(layoutText(def.text), holder);
        break;
    }

    w->setObjectName(def.label);
    w->setProperty(controlprop::Number, def.number);
    w->setProperty(controlprop::Kind, controlKindName(def.kind));
    // Set even when the message is empty. WindowBehaviour::focusChanged stops at the nearest
    // widget that has this property, so a control without a message clears the status line instead
    // of leaving the previous control's text there.
    w->setProperty(controlprop::Message, layoutText(def.message));
    w->setProperty(controlprop::Help, def.help);
    w->setProperty(controlprop::Picture, def.picture);
    if (def.font || def.bold) {
        // Bold is applied on top of the control's own font, or of the inherited one if it has
        // none. Pages are excluded below because their children would inherit the bold font.
        QFont f = def.font ? fontOf(*def.font) : w->font();
        if (def.bold)
            f.setBold(true);
        if (def.kind != ControlKind::Tab)
            w->setFont(f);
    }
    if (!def.tip.isEmpty()) {
        if (def.kind == ControlKind::Tab) {
            // addTab moved the page into the sheet's inner stack, so the sheet is two parents up.
            // The tip goes on the tab's caption, not on the page, where it would pop up over the
            // page's empty areas.
            auto* sheet = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
            if (sheet)
                sheet->setTabToolTip(sheet->indexOf(w), layoutText(def.tip));
        } else {
            w->setToolTip(layoutText(def.tip));
        }
    }
    if (def.kind == ControlKind::Sheet) {
        // The sheet's colour is its tabs' background.
    } else if (def.kind != ControlKind::Tab) {
        // The colour behind the control is passed along as well, since the control may lie on a
        // tab or group painted differently from the window.
        setControlColours(w, def.background, def.foreground, backgroundBehind(def));
    }
    // ClickFocus lacks the TabFocus bit, so the control is left out when tabbing and focusFrom
    // passes over it too, but a mouse click still reaches it.
    if (def.skip)
        w->setFocusPolicy(Qt::ClickFocus);
    if (def.disabled)
        w->setEnabled(false);
    // Only hiding is done explicitly. The other children appear together with their window,
    // whereas an explicitly hidden one stays hidden when the window is shown.
    if (def.hidden)
        w->setVisible(false);
    return w;
}

namespace {

// A prompt's text as a name: without its mnemonic marks and its colon.
QString spokenText(QString text) {
    // A doubled ampersand stands for a literal one and is parked as \x01 while the single marks
    // are removed. "Save && &Exit:" becomes "Save & Exit:" and, without the colon, "Save & Exit".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    // Trimmed a second time because removing the colon can expose a space: "Name :" gives "Name".
    return text.trimmed();
}

// "?TIVT:DESCRIPTION:2" -> "Description": the field a control shows, for a
// control with neither prompt nor tooltip.
QString fieldName(const QString& label) {
    QStringList parts =
        label.mid(label.startsWith(QLatin1Char('?')) ? 1 : 0).split(QLatin1Char(':'));
    // Drops trailing numeric parts such as the 2 in the example. toInt gives 0 for a word, which
    // ends the loop, and the size check keeps at least one part for last() below.
    while (parts.size() > 1 && parts.last().toInt() > 0)
        parts.removeLast();
    QString name = parts.last().toLower();
    // Labels of this sort name no field, so the empty result leaves the control without a name
    // from here. The empty check also guards the access to name[0].
    if (name.isEmpty() || name.startsWith(QLatin1String("browse")) ||
        name.startsWith(QLatin1String("prompt")))
        return {};
    name[0] = name[0].toUpper();
    return name;
}

} // namespace

void WindowControls::nameForAssistiveTechnology() {
    // A prompt names the control that follows it in creation order, as its
    // buddy: a screen reader says it, and its mnemonic moves to the field.
    for (int i = 0; i < m_widgets.size(); ++i) {
        const ControlDef& def = m_layout.controls[i];
        if (def.kind != ControlKind::Prompt || def.text.isEmpty())
            continue;
        // Looks forward for the prompt's field. Groups, buttons and sheets in between are stepped
        // over, while another prompt or a tab ends the search. A control therefore belongs to at
        // most one prompt, and a prompt with no field before that point gets no buddy.
        for (int j = i + 1; j < m_widgets.size(); ++j) {
            const ControlDef& next = m_layout.controls[j];
            if (next.kind == ControlKind::Prompt || next.kind == ControlKind::Tab)
                break;
            if (!takesFocus(next.kind) || next.kind == ControlKind::Button ||
                next.kind == ControlKind::Sheet)
                continue;
            if (auto* label = qobject_cast<QLabel*>(m_widgets[i]))
                label->setBuddy(m_widgets[j]);
            // A name the widget already carries is kept.
            if (m_widgets[j]->accessibleName().isEmpty())
                m_widgets[j]->setAccessibleName(spokenText(def.text));
            // A screen reader lands on an editable combo's entry part.
            if (auto* combo = qobject_cast<QComboBox*>(m_widgets[j]); combo && combo->lineEdit())
                combo->lineEdit()->setAccessibleName(m_widgets[j]->accessibleName());
            break;
        }
    }
    // Controls with no prompt: from the tooltip, the message line, or the
    // field they show. Controls with text of their own say it already.
    for (int i = 0; i < m_widgets.size(); ++i) {
        const ControlDef& def = m_layout.controls[i];
        QWidget* w = m_widgets[i];
        if (!def.tip.isEmpty() && def.kind != ControlKind::Tab)
            w->setAccessibleDescription(def.tip);
        // These kinds show a caption or, for a sheet, the captions of its tabs, so no substitute
        // name is made up for them.
        const bool hasOwnText = def.kind == ControlKind::Button || def.kind == ControlKind::Check ||
                                def.kind == ControlKind::Group || def.kind == ControlKind::Prompt ||
                                def.kind == ControlKind::Tab || def.kind == ControlKind::Sheet;
        if (hasOwnText || !w->accessibleName().isEmpty())
            continue;
        // The first text that is not empty wins. If all three are empty, the control stays
        // unnamed.
        for (const QString& name : {def.tip, def.message, fieldName(def.label)}) {
            if (!name.isEmpty()) {
                w->setAccessibleName(name);
                break;
            }
        }
    }
}

// Walks up the chain of parents until a colour is found or a parent label matches no control. For
// an entry in an uncoloured group on an uncoloured tab of a green sheet, the group is passed, the
// tab has no colour, and the sheet's green is returned. Without any colour on the way, the
// window's background is the answer.
QColor WindowControls::backgroundBehind(const ControlDef& def) const {
    // A tab's page paints its own colour, or its sheet's; the window its own.
    for (const ControlDef* c = m_layout.control(def.parent); c; c = m_layout.control(c->parent)) {
        if (c->kind == ControlKind::Tab && c->background.isValid())
            return c->background;
        if (c->kind == ControlKind::Tab) {
            if (const ControlDef* sheet = m_layout.control(c->parent);
                sheet && sheet->background.isValid())
                return sheet->background;
        }
        if (c->kind == ControlKind::Group && c->background.isValid())
            return c->background;
    }
    return m_layout.background;
}

// The holder must be the window itself or lie somewhere inside it, as mapTo needs an ancestor as
// its target.
QPoint WindowControls::offsetInWindow(const QWidget* holder) const {
    if (holder == m_window)
        return {};
    return holder->mapTo(m_window, QPoint(0, 0));
}

void WindowControls::place(int index) {
    const ControlDef& def = m_layout.controls[index];
    if (def.kind == ControlKind::Tab)
        return; // a page takes the sheet's geometry from the sheet
    QWidget* w = m_widgets[index];
    const QWidget* holder = w->parentWidget();
    // Subtracts the holder's origin: a window position of (50, 100) on a page whose corner is at
    // (12, 40) becomes (38, 60) within the page.
    w->setGeometry(m_rects[index].translated(-offsetInWindow(holder)));
}

// Handles the page's direct children. Controls inside a group on the page move along with the
// group and need no placing of their own.
void WindowControls::placeChildrenOf(QWidget* page) {
    for (int i = 0; i < m_widgets.size(); ++i) {
        if (m_widgets[i]->parentWidget() == page)
            place(i);
    }
}

// The filter is installed on tab pages alone, which makes the cast to QWidget valid. After placing
// the children it passes the event on, so the page still handles it itself.
bool WindowControls::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        placeChildrenOf(static_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QWidget* WindowControls::control(const QString& label) const {
    const int i = m_byLabel.value(label, -1);
    return i >= 0 ? m_widgets[i] : nullptr;
}

QWidget* WindowControls::control(int number) const {
    // Numbers start at 1. Zero, a negative number or one past the end falls outside the list and
    // gives nullptr.
    return m_widgets.value(number - 1, nullptr);
}

int WindowControls::number(const QString& label) const {
    // A missing label gives -1 + 1 = 0, which is no control's number.
    return m_byLabel.value(label, -1) + 1;
}

QList<QWidget*> WindowControls::inOrder() const {
    return m_widgets;
}

QRect WindowControls::designRect(const QString& label) const {
    // An unknown label looks up index -1, for which value() returns a null rectangle; windowRect
    // behaves the same way.
    return m_design.value(m_byLabel.value(label, -1));
}

QRect WindowControls::windowRect(const QString& label) const {
    return m_rects.value(m_byLabel.value(label, -1));
}

// An unknown label is ignored. For a tab the rectangle is stored, but place() leaves the page
// where its sheet put it.
void WindowControls::setWindowRect(const QString& label, const QRect& rect) {
    const int i = m_byLabel.value(label, -1);
    if (i < 0)
        return;
    m_rects[i] = rect;
    place(i);
}

bool WindowControls::focusFrom(const QString& label) {
    // An unknown label has number 0, and qMax turns the resulting -1 into 0, so the search then
    // starts at the first control. It runs to the end of the list and does not wrap round to
    // controls before the label.
    for (int i = qMax(0, number(label) - 1); i < m_widgets.size(); ++i) {
        QWidget* w = m_widgets[i];
        if (!takesFocus(m_layout.controls[i].kind) || !w->isEnabled() ||
            !w->isVisibleTo(m_window) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // A control on a tab that is not showing cannot take the focus.
        if (QWidget* page = w->parentWidget(); page != m_window && !page->isVisibleTo(m_window))
            continue;
        // The Tab reason makes a line edit select its whole text, just as when the user tabs into
        // it.
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

// Creates new actions on each call, so a second call on the same bar would add the menus again.
// The returned list also holds the entries of nested menus, in the order addMenuItems appends
// them.
QList<QAction*> WindowControls::buildMenus(QMenuBar* bar) const {
    QList<QAction*> out;
    addMenuItems(bar, m_layout.menus, &out);
    return out;
}

} // namespace notivar
