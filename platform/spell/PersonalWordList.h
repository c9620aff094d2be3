#pragma once

#include <QString>
#include <QStringList>

namespace notivar::spell {

// The words the user added to the dictionary: one word a line, UTF-8, in
// $XDG_CONFIG_HOME/notivar/personal.dic (~/.config when unset).
class PersonalWordList {
public:
    PersonalWordList(); // the user's list
    explicit PersonalWordList(const QString& path);

    static QString defaultPath();
    const QString& path() const { return m_path; }

    // The words on file; empty when the file is missing or unreadable.
    QStringList load() const;
    // Appends `word`, creating the folder and file when needed.
    bool add(const QString& word) const;

private:
    QString m_path;
};

} // namespace notivar::spell
