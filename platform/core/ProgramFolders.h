#pragma once

#include <QString>

namespace notivar {

// The help collection beside a program in `programDir`: share/notivar/Notivar.qhc
// of the installed tree the program sits in (found relative to the program, so
// a moved tree still finds it), else help/Notivar.qhc of the build folder that
// made it. When neither exists, the installed place, so that a missing help
// file is reported where it belongs.
QString helpCollectionFor(const QString& programDir);
// The same for the running program.
QString helpCollectionPath();

// The user's data folder: $XDG_DATA_HOME/notivar, normally ~/.local/share/notivar.
QString userDataFolder();

// Makes `folder` the working directory the data files are opened in, creating
// it (readable by the user only) when it does not exist. False with the
// system's error text and number when it cannot be used.
bool enterDataFolder(const QString& folder, QString* errorText = nullptr, int* errorCode = nullptr);

} // namespace notivar
