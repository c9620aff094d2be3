#pragma once

// This program's definitions of the store's durable rename and folder sync
// (store/FolderSync.h): they do the real thing and tell the crash disk.
namespace notivar::crash {

// False: the folder is not synced, as before the store synced it.
void setFolderSyncs(bool on);

} // namespace notivar::crash
