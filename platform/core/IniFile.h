#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace notivar {

// A small INI reader and writer in the manner of the Windows profile
// functions: sections and keys compare without regard to case, blanks around
// keys and values do not count, the first of two equal keys wins. The file is
// kept as its lines, so every line that is not changed is written back byte
// for byte (comments, odd spacing, CRLF, other programs' sections).
//
// The settings component uses it on notivar.INI: start() reads its own
// bookkeeping section "__Dont_Touch_Me__" ("Sectors" = count, "Sectors_1"...
// each three comma-separated texts) and close() writes it back.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path) : m_path(path) {}

    // $XDG_CONFIG_HOME/notivar/notivar.INI (~/.config/notivar/notivar.INI).
    static QString defaultPath();
    static constexpr const char* kBookkeepingSection = "__Dont_Touch_Me__";

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // Reads the file; a missing file reads as empty. False with errorString()
    // when the file exists but cannot be read.
    [[nodiscard]] bool load();
    // Writes every line back (through a temporary file, so a failed write
    // leaves the old file whole). Creates the folder when missing.
    [[nodiscard]] bool save();
    QString errorString() const { return m_error; }

    // The file's text as save() writes it.
    QByteArray toBytes() const;
    void setBytes(const QByteArray& bytes);

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // Replaces the key's line only when the value differs; a new key goes at
    // the end of its section, a new section at the end of the file.
    void setValue(const QString& section, const QString& key, const QString& value);
    QStringList sections() const;

    // The settings component's bookkeeping.
    bool start(); // load() and read the bookkeeping section
    bool close(); // write the bookkeeping section and save()
    const QList<QStringList>& sectors() const { return m_sectors; }
    void registerSector(const QString& a, const QString& b, const QString& c);

private:
    struct Line {
        QByteArray raw;  // the line as in the file, terminator included
        QByteArray eol;  // its terminator ("\r\n", "\n" or empty at the end)
        QString section; // for a section header: its name
        QString key;     // for an entry: its key, blanks removed
        QString value;   // for an entry: its value, blanks removed
        bool header = false;
        bool entry = false;
    };

    static Line parse(const QByteArray& raw);
    int findSection(const QString& section) const; // index of the header line, -1
    int findKey(const QString& section, const QString& key) const;
    int sectionEnd(int header) const; // index after the section's last entry
    // The section's entries by case-folded key (the first of equal keys), in
    // one pass, so reading or writing n bookkeeping entries stays linear.
    QHash<QString, int> keyIndex(int header) const;
    QByteArray lineEnding() const;
    void readBookkeeping();
    void writeBookkeeping();

    QString m_path;
    QString m_error;
    QList<Line> m_lines;
    QList<QStringList> m_sectors;
    int m_sectorsRead = 0; // entries that came from the file
};

} // namespace notivar
