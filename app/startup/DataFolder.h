#pragma once

#include <QString>

namespace notivar::startup {

// Makes `folder` the working directory the data files live in (created when
// missing); an empty name keeps the current directory. A folder that cannot
// be used is shown as Msg::DataFolderUnusable (fatal), and false is returned
// when the fatal handler lets it return.
bool enterDataFolder(const QString& folder);

} // namespace notivar::startup
