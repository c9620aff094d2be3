#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

namespace notivar {

// A window's layout as data: one JSON file per window under
// resources/layouts/ (format in resources/layouts/README.md), embedded in
// the program as ":/layouts/<name>.json". Positions are dialog units of the
// window's font, relative to its client area.

struct FontDef {
    QString name = QStringLiteral("MS Sans Serif");
    int size = 8;
    int weight = 400;
    bool italic = false;
};

enum class ControlKind { Prompt, Entry, Text, Button, List, Sheet, Tab, Combo, Check, Group };

QString controlKindName(ControlKind kind);
std::optional<ControlKind> controlKindFromName(const QString& name);

enum class Align { Default, Left, Right, Center };

struct ControlDef {
    int number = 0; // creation order = focus order, from 1
    ControlKind kind = ControlKind::Prompt;
    QString label; // "?OK", "?TIVT:TITLE": the widget's objectName
    QString text;
    int x = 0;
    int y = 0;
    std::optional<int> width;  // empty: natural size of the text
    std::optional<int> height; // empty: natural size of the text
    QString picture;           // "@n_10", "@d2b", "@s75"
    QString tip;
    QString message; // status-bar text while the control has the focus
    QString help;    // help keyword; the window's when empty
    QString parent;  // label of the tab (for a tab: of its sheet)
    bool disabled = false;
    bool skip = false;      // left out of the Tab order
    bool isDefault = false; // the window's default button
    bool hidden = false;
    bool readOnly = false;
    Align align = Align::Default;
    int indent = 0;    // dialog units in from the aligned edge
    QColor background; // invalid: inherited
    QColor foreground;
    std::optional<FontDef> font;
    bool bold = false; // caption in bold (tabs), text in bold
    bool hscroll = false;
    bool vscroll = false;
    QString icon;     // resource name, e.g. "spellcheck.ico"
    int dropRows = 0; // combo: rows shown by the drop-down
    QString format;   // list or combo: list format string

    bool naturalSize() const { return !width || !height; }
};

struct MenuItemDef {
    QString label;   // "?EXIT"
    QString text;    // "E&xit"
    QString message; // status-bar text while highlighted
    QString help;
    bool separator = false;
    QList<MenuItemDef> items; // a menu's items; empty for a command
};

struct WindowLayout {
    enum class Frame { None, Fixed, Sizeable };

    QString name; // "BrowseTivet": the file is <name>.json
    QString title;
    int width = 0; // dialog units of the window font
    int height = 0;
    std::optional<QPoint> at; // no position: centred
    FontDef font;
    QColor background;
    QString help; // the window's help keyword, "~BrowseTivet"
    QString icon;
    Frame frame = Frame::Sizeable;
    bool caption = true;
    bool systemMenu = true;
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool mdiChild = false;
    bool modal = false;
    QList<int> statusZones; // dialog units; negative: shares the free width
    QList<MenuItemDef> menus;
    QList<ControlDef> controls; // in control-number order

    const ControlDef* control(const QString& label) const;
    const ControlDef* control(int number) const;
    QStringList labels() const;

    // Parses and checks a layout: known kinds and keys, numbers 1..n in
    // order, labels unique and beginning with "?", parents that exist and
    // come first (a tab's parent is a sheet, a control's parent is a tab),
    // pictures and list formats that parse. nullopt with the reason in
    // *error otherwise.
    static std::optional<WindowLayout> fromJson(const QByteArray& json, QString* error = nullptr);
    // Reads ":/layouts/<name>.json" (or a file path ending in ".json").
    static std::optional<WindowLayout> load(const QString& name, QString* error = nullptr);
    // A layout built into the program: a missing or broken one is a broken
    // build, so this stops the program with the reason.
    static WindowLayout require(const QString& name);
    // Top-level window flags for the title bar and its parts.
    Qt::WindowFlags windowFlags() const;
    // Names of the layouts embedded in the program.
    static QStringList embedded();
};

} // namespace notivar
