#pragma once

#include <QString>

namespace notivar {

class IniFile;

// What the program remembers for the user between runs (window places,
// the browse's tab and columns, last folders, the dictionary) lives in
// notivar.INI, in sections of its own beside the settings component's
// bookkeeping. The program entry installs the file it has read at start and
// writes it back at shut-down; without one (tools, most tests) nothing is
// remembered and every value reads as its fallback.
namespace usersettings {

void install(IniFile* file); // nullptr: none
IniFile* file();

QString value(const QString& section, const QString& key, const QString& fallback = {});
void setValue(const QString& section, const QString& key, const QString& value);

// The sections in use.
inline constexpr const char* kWindows = "Windows";
inline constexpr const char* kBrowse = "Browse";
inline constexpr const char* kFolders = "Folders";
inline constexpr const char* kSpelling = "Spelling";

} // namespace usersettings

} // namespace notivar
