#include "PersonalWordList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace notivar::spell {

PersonalWordList::PersonalWordList() : m_path(defaultPath()) {}

PersonalWordList::PersonalWordList(const QString& path) : m_path(path) {}

QString PersonalWordList::defaultPath() {
    // GenericConfigLocation follows XDG_CONFIG_HOME and falls back to ~/.config.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("notivar/personal.dic"));
}

QStringList PersonalWordList::load() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList words;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

bool PersonalWordList::add(const QString& word) const {
    const QString clean = word.trimmed();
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
