#pragma once

#include <QString>

#include <tuple> // std::ignore, for a sync that may fail

namespace notivar::store {

// Renames `from` over `to`, then syncs the folder, so that the new name
// survives a power cut once this returns. False when the rename failed.
[[nodiscard]] bool renameDurably(const QString& from, const QString& to);
// Syncs the file's contents to the disk.
[[nodiscard]] bool syncFile(const QString& path);
// Syncs the folder's own entries (names made, renamed or removed in it).
[[nodiscard]] bool syncFolder(const QString& dir);

} // namespace notivar::store
