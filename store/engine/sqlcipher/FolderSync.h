#pragma once

#include <QString>

namespace notivar::store {

// Renames `from` over `to`, then syncs the folder, so that the new name
// survives a power cut once this returns. False when the rename failed.
bool renameDurably(const QString& from, const QString& to);
// Syncs the file's contents to the disk.
bool syncFile(const QString& path);
// Syncs the folder's own entries (names made, renamed or removed in it).
bool syncFolder(const QString& dir);

} // namespace notivar::store
