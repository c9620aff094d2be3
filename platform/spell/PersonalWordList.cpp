/*
 * Reads and appends to plain text files of words, one a line. A list has its own file and perhaps
 * a shared one: loading reads both, the shared one first, while adding writes to its own alone. No
 * words are kept in memory, so each load gives what is on disk at that moment.
 */
#include "PersonalWordList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace notivar::spell {

PersonalWordList::PersonalWordList() : m_path(defaultPath()) {}

PersonalWordList::PersonalWordList(const QString& path, const QString& shared)
    : m_path(path), m_shared(shared) {}

PersonalWordList PersonalWordList::forLanguage(const QString& language) {
    const QString legacy = defaultPath();
    // Without a language, personal.dic is the list's own file; naming it as the shared one too
    // would read it twice.
    if (language.isEmpty())
        return PersonalWordList(legacy);
    // For "de_DE" this is personal-de_DE.dic, beside personal.dic.
    const QString own =
        QFileInfo(legacy).absolutePath() + QStringLiteral("/personal-%1.dic").arg(language);
    return PersonalWordList(own, legacy);
}

QString PersonalWordList::defaultPath() {
    // GenericConfigLocation follows XDG_CONFIG_HOME and falls back to ~/.config.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("notivar/personal.dic"));
}

namespace {

void readWords(const QString& path, QStringList* words) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            *words << word;
    }
}

} // namespace

QStringList PersonalWordList::load() const {
    // A word that stands in both files comes out twice.
    QStringList words;
    if (!m_shared.isEmpty())
        readWords(m_shared, &words);
    readWords(m_path, &words);
    return words;
}

bool PersonalWordList::add(const QString& word) const {
    const QString clean = word.trimmed();
    // A line break inside the word would be read back as two words.
    if (clean.isEmpty() || clean.contains(QLatin1Char('\n')))
        return false;
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QFile file(m_path);
    // The user's own words: a new list is for the owner alone, whatever the umask.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray line = clean.toUtf8() + '\n';
    return file.write(line) == line.size();
}

} // namespace notivar::spell
