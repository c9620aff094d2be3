#pragma once

namespace notivar::store {

// The name of the SQLite VFS every connection of the file engine opens
// through, registered at the first call over the default VFS of that time.
//
// A transaction over both files (an import) commits through a super-journal
// that SQLite names, in each file's hot journal, by the absolute path it had
// on the writing station. Met at another path (another station's mount of
// the shared folder, or a crashed folder copied elsewhere), SQLite finds no
// super-journal there, takes the transaction as committed and drops the hot
// journals: one file keeps its half, the other may be left torn. This layer
// looks such a super-journal, and the hot journals it lists, up under the
// same name in the folder of the open file, where SQLite always makes them,
// so the transaction is rolled back wherever the folder is mounted.
const char* folderVfs();

} // namespace notivar::store
