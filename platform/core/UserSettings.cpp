/*
 * Forwards reads and writes through a bare pointer that is never deleted here, so install(nullptr)
 * has to come before the installed IniFile is destroyed.
 */
#include "UserSettings.h"

#include "IniFile.h"

namespace notivar::usersettings {

namespace {
IniFile* g_file = nullptr;
}

void install(IniFile* file) {
    g_file = file;
}

IniFile* file() {
    return g_file;
}

QString value(const QString& section, const QString& key, const QString& fallback) {
    return g_file ? g_file->value(section, key, fallback) : fallback;
}

void setValue(const QString& section, const QString& key, const QString& value) {
    if (g_file)
        g_file->setValue(section, key, value);
}

} // namespace notivar::usersettings
