/*
 * Turns a JSON window description into a checked WindowLayout. load() fetches the text from the
 * resources or from a file and hands it to fromJson(), which reads the window's own keys, then the
 * menus, then the controls in array order. The readers share one error string that keeps the first
 * problem; reading may go on after a bad value, but the layout is dropped at the end if the string
 * is not empty. Controls are checked against those already accepted, so a parent has to stand
 * earlier in the array than its children.
 */
#include "WindowLayout.h"

#include "platform/core/ListFormat.h"
#include "platform/core/Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace notivar {

namespace {

// Indexed by the value of ControlKind in both directions, so the order must match the enum:
// "button" at index 3 is ControlKind::Button. A kind added to one has to go to the same place in
// the other.
const char* const kKindNames[] = {"prompt", "entry", "text",  "button", "list",
                                  "sheet",  "tab",   "combo", "check",  "group"};

// Reads one JSON object's keys, refusing unknown ones and wrong types, and
// remembers the first problem.
class ObjectReader {
public:
    // `error` must not be null and belongs to the caller. Readers of nested objects get the same
    // string, so a problem in a font also makes ok() false for the control around it.
    ObjectReader(const QJsonObject& o, QString where, const QSet<QString>& known, QString* error)
        : m_o(o), m_where(std::move(where)), m_error(error) {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!known.contains(it.key()))
                fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
        }
    }

    bool ok() const { return m_error->isEmpty(); }
    void fail(const QString& why) {
        if (m_error->isEmpty())
            *m_error = m_where + QStringLiteral(": ") + why;
    }

    // A missing key and an explicit null both give the fallback. A value of the wrong type is
    // recorded and yields an empty string, so callers can go on without checking ok() after every
    // key.
    QString string(const char* key, const QString& fallback = {}) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isString())
            fail(QStringLiteral("\"%1\" must be a string").arg(QLatin1String(key)));
        return v.toString();
    }
    bool boolean(const char* key, bool fallback) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }
    int integer(const char* key, int fallback) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        // toInt() gives 0 for a number that is not whole or does not fit an int, so comparing it
        // back finds both: 8.0 equals 8 and passes, while 8.5 is compared with 0 and refused.
        if (!v.isDouble() || v.toDouble() != double(v.toInt()))
            fail(QStringLiteral("\"%1\" must be a whole number").arg(QLatin1String(key)));
        return v.toInt();
    }
    QColor colour(const char* key) {
        const QString s = string(key);
        if (s.isEmpty())
            return {};
        const QColor c = QColor::fromString(s);
        // fromString() also knows colour names, so a valid colour such as "red" still has to be
        // refused by its first character.
        if (!c.isValid() || !s.startsWith(QLatin1Char('#')))
            fail(QStringLiteral("\"%1\" must be a colour \"#RRGGBB\"").arg(QLatin1String(key)));
        return c;
    }
    // An array of whole numbers or nulls, `min`..`max` long.
    QList<std::optional<int>> numbers(const char* key, int min, int max) {
        // Nulls keep their place as empty entries, so [10, 20, null, 14] still has 14 in fourth
        // place. A missing key gives an empty list without an error; callers that need the array
        // must check its size.
        QList<std::optional<int>> out;
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined())
            return out;
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() < min || a.size() > max) {
            fail(QStringLiteral("\"%1\" must be an array of %2 to %3 numbers")
                     .arg(QLatin1String(key))
                     .arg(min)
                     .arg(max));
            return out;
        }
        for (const QJsonValue& e : a) {
            if (e.isNull())
                out.append(std::nullopt);
            else if (e.isDouble() && e.toDouble() == double(e.toInt()))
                out.append(e.toInt());
            else
                fail(QStringLiteral("\"%1\" holds a value that is not a whole number")
                         .arg(QLatin1String(key)));
        }
        return out;
    }
    QJsonValue value(const char* key) const { return m_o.value(QLatin1String(key)); }

private:
    QJsonObject m_o;
    QString m_where;
    QString* m_error;
};

// Nullopt means that no font was given or that the value is no object; only the second sets
// *error. Out-of-range numbers set *error but still return the font, so the caller has to look at
// the error string as well.
std::optional<FontDef> readFont(const QJsonValue& v, const QString& where, QString* error) {
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isObject()) {
        if (error->isEmpty())
            *error = where + QStringLiteral(": \"font\" must be an object");
        return std::nullopt;
    }
    ObjectReader r(v.toObject(), where + QStringLiteral(" font"),
                   {QStringLiteral("name"), QStringLiteral("size"), QStringLiteral("weight"),
                    QStringLiteral("italic")},
                   error);
    // Keys left out take FontDef's own defaults, not the window's font: {"weight": 700} on a
    // control gives MS Sans Serif, size 8, weight 700.
    FontDef f;
    f.name = r.string("name", f.name);
    f.size = r.integer("size", f.size);
    f.weight = r.integer("weight", f.weight);
    f.italic = r.boolean("italic", false);
    if (f.size <= 0 || f.weight < 0 || f.weight > 1000)
        r.fail(QStringLiteral("size or weight out of range"));
    return f;
}

// Appends the entries to *out and calls itself for submenus. It stops at the first bad entry but
// leaves the earlier ones in *out, so the list is complete only when the result is true.
bool readMenus(const QJsonValue& v, QList<MenuItemDef>* out, const QString& where, QString* error) {
    if (v.isUndefined())
        return true;
    if (!v.isArray()) {
        *error = where + QStringLiteral(": \"menus\" must be an array");
        return false;
    }
    for (const QJsonValue& e : v.toArray()) {
        ObjectReader r(e.toObject(), where,
                       {QStringLiteral("label"), QStringLiteral("text"), QStringLiteral("message"),
                        QStringLiteral("help"), QStringLiteral("separator"),
                        QStringLiteral("items")},
                       error);
        if (!e.isObject())
            r.fail(QStringLiteral("a menu entry must be an object"));
        MenuItemDef item;
        item.separator = r.boolean("separator", false);
        item.label = r.string("label");
        item.text = r.string("text");
        item.message = r.string("message");
        item.help = r.string("help");
        if (!item.separator && !item.label.startsWith(QLatin1Char('?')))
            r.fail(QStringLiteral("menu entry \"%1\" needs a label beginning with \"?\"")
                       .arg(item.text));
        if (!r.ok())
            return false;
        const QJsonValue items = r.value("items");
        if (!items.isUndefined()) {
            // The label is added to the location at each level, so a bad entry under ?FILE is
            // reported as "menus ?FILE: ...".
            if (!readMenus(items, &item.items, where + QLatin1Char(' ') + item.label, error))
                return false;
        }
        out->append(item);
    }
    return true;
}

// An empty name is a valid choice, Default. Nullopt is kept for unknown names, so the caller can
// tell a missing key from a misspelt one.
std::optional<Align> alignFromName(const QString& s) {
    if (s.isEmpty())
        return Align::Default;
    if (s == QLatin1String("left"))
        return Align::Left;
    if (s == QLatin1String("right"))
        return Align::Right;
    if (s == QLatin1String("center") || s == QLatin1String("centre"))
        return Align::Center;
    return std::nullopt;
}

// `layout` holds only the controls accepted so far, so the label and parent lookups see just what
// stands before this one. On failure *c may be partly filled and must be dropped.
bool readControl(const QJsonValue& v, int index, const WindowLayout& layout, ControlDef* c,
                 QString* error) {
    static const QSet<QString> known = {
        "no",       "kind",    "label",  "text",       "at",         "picture", "tip",
        "message",  "help",    "parent", "disabled",   "skip",       "default", "hidden",
        "readOnly", "align",   "indent", "background", "foreground", "font",    "bold",
        "hscroll",  "vscroll", "icon",   "drop",       "format"};
    const QJsonObject o = v.toObject();
    const QString where = QStringLiteral("control %1 (%2)")
                              .arg(index + 1)
                              .arg(o.value(QLatin1String("label")).toString());
    ObjectReader r(o, where, known, error);
    if (!v.isObject()) {
        r.fail(QStringLiteral("must be an object"));
        return false;
    }
    c->number = r.integer("no", 0);
    // control(int) looks at position number - 1, so the numbers may have no gaps and no other
    // order: the entry at index 0 must carry 1.
    if (c->number != index + 1)
        r.fail(QStringLiteral("\"no\" must be %1: numbers follow the file order").arg(index + 1));
    const auto kind = controlKindFromName(r.string("kind"));
    if (!kind)
        r.fail(QStringLiteral("unknown kind \"%1\"").arg(r.string("kind")));
    else
        c->kind = *kind;
    c->label = r.string("label");
    if (!c->label.startsWith(QLatin1Char('?')) || c->label.size() < 2)
        r.fail(QStringLiteral("the label must begin with \"?\""));
    if (layout.control(c->label))
        r.fail(QStringLiteral("label used twice"));
    c->text = r.string("text");
    const auto at = r.numbers("at", 2, 4);
    if (c->kind == ControlKind::Tab) {
        if (!at.isEmpty())
            r.fail(QStringLiteral("a tab has no position: it fills its sheet"));
    } else if (at.size() < 2 || !at[0] || !at[1]) {
        r.fail(QStringLiteral("\"at\" needs at least x and y"));
    } else {
        // [10, 20] leaves width and height empty, which means natural size; [10, 20, null, 14]
        // sets only the height.
        c->x = *at[0];
        c->y = *at[1];
        if (at.size() > 2)
            c->width = at[2];
        if (at.size() > 3)
            c->height = at[3];
        if ((c->width && *c->width < 0) || (c->height && *c->height < 0))
            r.fail(QStringLiteral("negative size"));
    }
    c->picture = r.string("picture");
    if (!c->picture.isEmpty()) {
        if (QString why; !Picture::parse(c->picture, &why).isValid())
            r.fail(why);
        // The stored picture begins with "@" however it was written: "n_10" becomes "@n_10". An
        // empty picture stays empty.
        if (!c->picture.startsWith(QLatin1Char('@')))
            c->picture.prepend(QLatin1Char('@'));
    }
    c->tip = r.string("tip");
    c->message = r.string("message");
    c->help = r.string("help");
    c->parent = r.string("parent");
    c->disabled = r.boolean("disabled", false);
    c->skip = r.boolean("skip", false);
    c->isDefault = r.boolean("default", false);
    c->hidden = r.boolean("hidden", false);
    c->readOnly = r.boolean("readOnly", false);
    const auto align = alignFromName(r.string("align"));
    if (!align)
        r.fail(QStringLiteral("\"align\" must be left, right or center"));
    else
        c->align = *align;
    c->indent = r.integer("indent", 0);
    c->background = r.colour("background");
    c->foreground = r.colour("foreground");
    c->font = readFont(r.value("font"), where, error);
    c->bold = r.boolean("bold", false);
    c->hscroll = r.boolean("hscroll", false);
    c->vscroll = r.boolean("vscroll", false);
    c->icon = r.string("icon");
    c->dropRows = r.integer("drop", 0);
    c->format = r.string("format");
    if (!c->format.isEmpty()) {
        QString why;
        if (!ListFormat::parse(c->format, &why))
            r.fail(QStringLiteral("list format: ") + why);
    }
    if (c->isDefault && c->kind != ControlKind::Button)
        r.fail(QStringLiteral("only a button can be the default button"));

    // Parents come first: a tab sits on a sheet, other controls on a tab.
    if (c->kind == ControlKind::Tab) {
        // A tab without a parent fails here too, since no accepted label is empty. Other controls
        // may leave the parent out.
        const ControlDef* sheet = layout.control(c->parent);
        if (!sheet || sheet->kind != ControlKind::Sheet)
            r.fail(QStringLiteral("a tab's parent must be a sheet named before it"));
    } else if (!c->parent.isEmpty()) {
        const ControlDef* tab = layout.control(c->parent);
        if (!tab || tab->kind != ControlKind::Tab)
            r.fail(QStringLiteral("parent \"%1\" is not a tab named before it").arg(c->parent));
    }
    return r.ok();
}

} // namespace

QString controlKindName(ControlKind kind) {
    return QLatin1String(kKindNames[int(kind)]);
}

std::optional<ControlKind> controlKindFromName(const QString& name) {
    for (int i = 0; i < int(std::size(kKindNames)); ++i) {
        if (name == QLatin1String(kKindNames[i]))
            return ControlKind(i);
    }
    return std::nullopt;
}

// Returns nullptr for an unknown label. The pointer leads into `controls`, so it must not be kept
// once that list changes or is destroyed.
const ControlDef* WindowLayout::control(const QString& label) const {
    for (const ControlDef& c : controls) {
        if (c.label == label)
            return &c;
    }
    return nullptr;
}

// Goes straight to the position, relying on the numbering that readControl() enforces. With n
// controls, 1 to n are valid; 0 and n + 1 give nullptr.
const ControlDef* WindowLayout::control(int number) const {
    return number >= 1 && number <= controls.size() ? &controls[number - 1] : nullptr;
}

QStringList WindowLayout::labels() const {
    QStringList out;
    for (const ControlDef& c : controls)
        out.append(c.label);
    return out;
}

// Callers may pass no error string, but the readers need one, so problems are gathered in `why`
// and copied out at the end. Any problem means nullopt, not a partly read layout.
std::optional<WindowLayout> WindowLayout::fromJson(const QByteArray& json, QString* error) {
    QString why;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (doc.isNull() || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("not a JSON object: %1 at %2")
                         .arg(parseError.errorString())
                         .arg(parseError.offset);
        return std::nullopt;
    }
    WindowLayout layout;
    static const QSet<QString> known = {
        "name",        "title",    "size",  "at",          "font",       "background",
        "help",        "icon",     "frame", "caption",     "systemMenu", "minimizeBox",
        "maximizeBox", "mdiChild", "modal", "statusZones", "menus",      "controls"};
    const QJsonObject root = doc.object();
    ObjectReader r(root, QStringLiteral("window"), known, &why);
    layout.name = r.string("name");
    if (layout.name.isEmpty())
        r.fail(QStringLiteral("\"name\" is required"));
    layout.title = r.string("title");
    const auto size = r.numbers("size", 2, 2);
    // A missing key passes numbers() as an empty list, so the count is checked again before the
    // entries are used.
    if (size.size() != 2 || !size[0] || !size[1] || *size[0] <= 0 || *size[1] <= 0)
        r.fail(QStringLiteral("\"size\" must be [width, height], both above 0"));
    else {
        layout.width = *size[0];
        layout.height = *size[1];
    }
    const auto at = r.numbers("at", 2, 2);
    if (at.size() == 2 && at[0] && at[1])
        layout.at = QPoint(*at[0], *at[1]);
    if (auto f = readFont(r.value("font"), QStringLiteral("window"), &why))
        layout.font = *f;
    layout.background = r.colour("background");
    layout.help = r.string("help");
    layout.icon = r.string("icon");
    // A missing key takes the fallback and becomes Sizeable; an empty string is not replaced and
    // is refused below.
    const QString frame = r.string("frame", QStringLiteral("sizeable"));
    if (frame == QLatin1String("none"))
        layout.frame = Frame::None;
    else if (frame == QLatin1String("fixed"))
        layout.frame = Frame::Fixed;
    else if (frame == QLatin1String("sizeable"))
        layout.frame = Frame::Sizeable;
    else
        r.fail(QStringLiteral("\"frame\" must be none, fixed or sizeable"));
    layout.caption = r.boolean("caption", true);
    layout.systemMenu = r.boolean("systemMenu", true);
    layout.minimizeBox = r.boolean("minimizeBox", false);
    layout.maximizeBox = r.boolean("maximizeBox", false);
    layout.mdiChild = r.boolean("mdiChild", false);
    layout.modal = r.boolean("modal", false);
    // Negative widths are kept as they are, since they mark zones that share the free width. Null
    // and 0 are refused, and so are more than 16 entries.
    for (const auto& z : r.numbers("statusZones", 0, 16)) {
        if (z && *z != 0)
            layout.statusZones.append(*z);
        else
            r.fail(QStringLiteral("a status zone needs a width other than 0"));
    }
    // readMenus() can overwrite the error string, so it runs only while there is none. Its result
    // is not needed here: a failure shows in `why`.
    if (r.ok())
        readMenus(r.value("menus"), &layout.menus, QStringLiteral("menus"), &why);
    const QJsonValue controls = r.value("controls");
    if (!controls.isUndefined() && !controls.isArray())
        r.fail(QStringLiteral("\"controls\" must be an array"));
    const QJsonArray list = controls.toArray();
    // Each control is checked against the ones appended before it, so appending has to happen
    // inside the loop. The loop does not start if an earlier part failed, and it ends at the first
    // bad control.
    for (int i = 0; i < list.size() && why.isEmpty(); ++i) {
        ControlDef c;
        if (readControl(list.at(i), i, layout, &c, &why))
            layout.controls.append(c);
    }
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    return layout;
}

std::optional<WindowLayout> WindowLayout::load(const QString& name, QString* error) {
    const QString path = name.endsWith(QLatin1String(".json"))
                             ? name
                             : QStringLiteral(":/layouts/%1.json").arg(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString why;
    auto layout = fromJson(file.readAll(), &why);
    // completeBaseName() cuts only the last suffix, so "BrowseTivet.json" has to hold the name
    // "BrowseTivet". When fromJson() failed, the layout is empty and `why` is already set.
    if (layout && layout->name != QFileInfo(path).completeBaseName())
        why = QStringLiteral("\"name\" %1 does not match the file name").arg(layout->name);
    if (!why.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return std::nullopt;
    }
    return layout;
}

QStringList WindowLayout::embedded() {
    QStringList names;
    const QDir dir(QStringLiteral(":/layouts"));
    for (const QString& f : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        names.append(QFileInfo(f).completeBaseName());
    return names;
}

WindowLayout WindowLayout::require(const QString& name) {
    QString error;
    std::optional<WindowLayout> layout = load(name, &error);
    // qFatal() does not return, so the layout is present when it is dereferenced below.
    if (!layout)
        qFatal("window layout %s: %s", qPrintable(name), qPrintable(error));
    return *layout;
}

Qt::WindowFlags WindowLayout::windowFlags() const {
    // CustomizeWindowHint switches off Qt's default title bar parts, so only those added below are
    // asked for. The close button has no key of its own and comes with the system menu.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (caption)
        flags |= Qt::WindowTitleHint;
    if (systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace notivar
