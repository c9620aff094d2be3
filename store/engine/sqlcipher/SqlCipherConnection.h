#pragma once

#include "store/engine/sqlcipher/SqlCipherEngine.h"

struct sqlite3;

namespace notivar::store {

// The SQLite connection under an open engine, for what works on the file
// itself beside the engine's own statements: this folder's maintenance
// (integrity checks, the online backup, rekey), and tests and benchmarks
// that put raw SQLite beside ours.
sqlite3* rawConnection(const SqlCipherEngine& engine);

} // namespace notivar::store
