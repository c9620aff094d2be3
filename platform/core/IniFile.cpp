/*
 * Reads an INI file into a list of classified lines, answers lookups by scanning that list and
 * writes it back by joining the raw bytes. load() and setBytes() cut the bytes into lines and
 * parse() tells headers and entries from the rest; setValue() and writeBookkeeping() replace or
 * insert single lines, so raw, eol and the parsed fields must change together. start() loads and
 * then reads the numbered bookkeeping entries, registerSector() adds to them in memory, and
 * close() stores the new ones and saves. Sectors registered before start() are lost, because
 * reading clears the list.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace notivar {

namespace {

const QString kSectorsKey = QStringLiteral("Sectors");

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString IniFile::defaultPath() {
    // GenericConfigLocation is $XDG_CONFIG_HOME (or ~/.config); the folder is
    // named after the program, not after the organisation/application pair.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("notivar/notivar.INI"));
}

// Sorts one line into header, entry or neither; blank lines, comments and malformed lines keep
// just raw and eol, so they are written back but not found by lookups. A semicolon counts as a
// comment sign at the start only: "a=1;x" has the value "1;x".
IniFile::Line IniFile::parse(const QByteArray& raw) {
    Line line;
    line.raw = raw;
    // Views into the line: a file of many lines is parsed without copies.
    QByteArrayView body(raw);
    if (body.endsWith("\r\n")) {
        line.eol = "\r\n";
        body.chop(2);
    } else if (body.endsWith('\n')) {
        line.eol = "\n";
        body.chop(1);
    }
    const QByteArrayView trimmed = body.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';'))
        return line;
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.indexOf(']');
        // A "[" without its "]" is no header, so the lines below it still belong to the section
        // before.
        if (close > 0) {
            line.header = true;
            line.section = QString::fromUtf8(trimmed.sliced(1, close - 1).trimmed());
        }
        return line;
    }
    // The first "=" splits, so "a=b=c" gives key "a" and value "b=c"; a line with nothing before
    // the sign is no entry.
    const qsizetype eq = trimmed.indexOf('=');
    if (eq <= 0)
        return line;
    line.entry = true;
    line.key = QString::fromUtf8(trimmed.first(eq).trimmed());
    line.value = QString::fromUtf8(trimmed.sliced(eq + 1).trimmed());
    return line;
}

bool IniFile::load() {
    m_error.clear();
    m_lines.clear();
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    setBytes(file.readAll());
    return true;
}

void IniFile::setBytes(const QByteArray& bytes) {
    m_lines.clear();
    m_lines.reserve(bytes.count('\n') + 1);
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', start);
        // Each piece includes its newline, so the pieces joined give the same bytes again. A file
        // that ends in a newline gets no empty line after it.
        const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
        m_lines.append(parse(bytes.mid(start, end - start)));
        start = end;
    }
}

QByteArray IniFile::toBytes() const {
    QByteArray out;
    for (const Line& line : m_lines)
        out += line.raw;
    return out;
}

bool IniFile::save() {
    m_error.clear();
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        m_error = QStringLiteral("cannot create folder %1").arg(info.absolutePath());
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    // The user's own settings: for the owner alone, whatever the umask or the
    // old file's mode (the new file replaces it).
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        m_error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // The result is not checked here: QSaveFile remembers a write error and commit() then fails,
    // leaving the old file in place.
    file.write(toBytes());
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

// Stops at the first match, so entries under a second header of the same name are not seen by the
// lookups.
int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].header && sameName(m_lines[i].section, section))
            return i;
    return -1;
}

int IniFile::findKey(const QString& section, const QString& key) const {
    const int header = findSection(section);
    if (header < 0)
        return -1;
    for (int i = header + 1; i < m_lines.size() && !m_lines[i].header; ++i)
        if (m_lines[i].entry && sameName(m_lines[i].key, key))
            return i;
    return -1;
}

int IniFile::sectionEnd(int header) const {
    // After the section's last entry, so blank lines and comments that
    // separate it from the next section stay where they are.
    int end = header + 1;
    for (int i = header + 1; i < m_lines.size() && !m_lines[i].header; ++i)
        if (m_lines[i].entry)
            end = i + 1;
    return end;
}

// The positions hold only while no line is inserted or removed ahead of them, so the index has to
// be built after any such change. An absent section (-1) gives an empty index.
QHash<QString, int> IniFile::keyIndex(int header) const {
    QHash<QString, int> index;
    if (header < 0)
        return index;
    for (int i = header + 1; i < m_lines.size() && !m_lines[i].header; ++i)
        if (m_lines[i].entry) {
            const QString key = m_lines[i].key.toCaseFolded();
            if (!index.contains(key))
                index.insert(key, i);
        }
    return index;
}

QByteArray IniFile::lineEnding() const {
    // The first terminated line decides for new lines, so a CRLF file gets CRLF; a file with no
    // terminator gets a plain newline.
    for (const Line& line : m_lines)
        if (!line.eol.isEmpty())
            return line.eol;
    return "\n";
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return findKey(section, key) >= 0;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const int i = findKey(section, key);
    return i < 0 ? fallback : m_lines[i].value;
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Line& line : m_lines)
        if (line.header)
            out << line.section;
    return out;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QByteArray eol = lineEnding();
    const QByteArray raw = key.toUtf8() + '=' + value.trimmed().toUtf8() + eol;
    const int existing = findKey(section, key);
    if (existing >= 0) {
        // The stored value is already trimmed, so the new one is compared trimmed too; an equal
        // value leaves the line's odd spacing alone.
        if (m_lines[existing].value == value.trimmed())
            return;
        Line line = parse(raw);
        // Keep the line's own terminator.
        line.raw.chop(eol.size());
        line.raw += m_lines[existing].eol;
        line.eol = m_lines[existing].eol;
        m_lines[existing] = line;
        return;
    }
    int at;
    int header = findSection(section);
    if (header < 0) {
        if (!m_lines.isEmpty() && m_lines.last().eol.isEmpty()) {
            m_lines.last().raw += eol;
            m_lines.last().eol = eol;
        }
        m_lines.append(parse('[' + section.toUtf8() + ']' + eol));
        at = m_lines.size();
    } else {
        at = sectionEnd(header);
    }
    // A last line without a terminator would run into the new one: after "[A]" and an unterminated
    // "x=1", adding y=2 first ends the x line, then inserts at index 2.
    if (at > 0 && m_lines[at - 1].eol.isEmpty()) {
        m_lines[at - 1].raw += eol;
        m_lines[at - 1].eol = eol;
    }
    m_lines.insert(at, parse(raw));
}

bool IniFile::start() {
    const bool ok = load();
    readBookkeeping();
    return ok;
}

bool IniFile::close() {
    writeBookkeeping();
    return save();
}

void IniFile::registerSector(const QString& a, const QString& b, const QString& c) {
    m_sectors.append(QStringList{a, b, c});
}

void IniFile::readBookkeeping() {
    m_sectors.clear();
    m_sectorsRead = 0;
    const QString section = QString::fromLatin1(kBookkeepingSection);
    const QHash<QString, int> index = keyIndex(findSection(section));
    const auto entry = [&](const QString& key) {
        const auto it = index.constFind(key.toCaseFolded());
        return it == index.cend() ? QString() : m_lines[*it].value;
    };
    // A count no file could back (garbage, or huge) must not make us loop on.
    const int count = std::clamp(entry(kSectorsKey).toInt(), 0, int(m_lines.size()));
    m_sectors.reserve(count);
    // A number missing from the file still yields an entry of three empty texts, so position i - 1
    // in the list matches key number i.
    for (int i = 1; i <= count; ++i) {
        const QString text = entry(kSectorsKey + QLatin1Char('_') + QString::number(i));
        QStringList parts;
        // Three texts: the third keeps any further commas.
        const int first = text.indexOf(QLatin1Char(','));
        // With "a, b, c, d" the commas at 1 and 4 give "a", "b" and "c, d"; a text without commas
        // fills the first part alone.
        const int second = first < 0 ? -1 : text.indexOf(QLatin1Char(','), first + 1);
        parts << (first < 0 ? text : text.left(first)).trimmed();
        parts << (first < 0 ? QString() : text.mid(first + 1, second < 0 ? -1 : second - first - 1))
                     .trimmed();
        parts << (second < 0 ? QString() : text.mid(second + 1)).trimmed();
        m_sectors.append(parts);
    }
    m_sectorsRead = count;
}

void IniFile::writeBookkeeping() {
    const QString section = QString::fromLatin1(kBookkeepingSection);
    // toInt() gives 0 for garbage, which would pass for the count of an empty list; ok tells the
    // two apart.
    bool ok = false;
    const int stored = value(section, kSectorsKey).toInt(&ok);
    // A count that already says the same number stays as written.
    if (!ok || stored != m_sectors.size() || !contains(section, kSectorsKey))
        setValue(section, kSectorsKey, QString::number(m_sectors.size()));
    if (m_sectorsRead >= m_sectors.size())
        return;
    // Entries read from the file go back untouched; only new ones are written:
    // over a stale line of the same key, or else together at the section's end.
    const int header = findSection(section); // there: the count was just set
    const QHash<QString, int> index = keyIndex(header);
    const QByteArray eol = lineEnding();
    QList<Line> added;
    // With two entries read and one registered, the loop runs once, for i = 2, and writes
    // Sectors_3.
    for (int i = m_sectorsRead; i < m_sectors.size(); ++i) {
        const QString key = kSectorsKey + QLatin1Char('_') + QString::number(i + 1);
        const QString text = m_sectors[i].join(QLatin1Char(',')).trimmed();
        const auto it = index.constFind(key.toCaseFolded());
        if (it == index.cend()) {
            added.append(parse(key.toUtf8() + '=' + text.toUtf8() + eol));
        } else if (m_lines[*it].value != text) {
            Line& line = m_lines[*it];
            const QByteArray ending = line.eol;
            line = parse(key.toUtf8() + '=' + text.toUtf8() + ending);
        }
    }
    if (added.isEmpty())
        return;
    const int at = sectionEnd(header);
    if (m_lines[at - 1].eol.isEmpty()) {
        m_lines[at - 1].raw += eol;
        m_lines[at - 1].eol = eol;
    }
    // One insert of empty lines opens the gap, then the entries are moved in, so the tail shifts
    // once however many are new.
    m_lines.insert(at, added.size(), Line());
    std::move(added.begin(), added.end(), m_lines.begin() + at);
}

} // namespace notivar
