#pragma once

#include <QString>
#include <QStringList>

namespace notivar::spell {

// The words the user added to the dictionary of one language: one word a
// line, UTF-8, in $XDG_CONFIG_HOME/notivar/personal-<language>.dic
// (~/.config when unset). Words added before the lists were kept per
// language, in personal.dic, still count for every language.
class PersonalWordList {
public:
    PersonalWordList(); // the user's list without a language: personal.dic
    explicit PersonalWordList(const QString& path, const QString& shared = {});

    static PersonalWordList forLanguage(const QString& language);
    static QString defaultPath();
    const QString& path() const { return m_path; }

    // The words on file (and in the shared list); empty when the files are
    // missing or unreadable.
    QStringList load() const;
    // Appends `word`, creating the folder and file when needed.
    bool add(const QString& word) const;

private:
    QString m_path;
    QString m_shared; // read, never written; empty: none
};

} // namespace notivar::spell
