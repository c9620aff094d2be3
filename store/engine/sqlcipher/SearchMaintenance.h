#pragma once

#include "store/core/SearchIndex.h"
#include "store/engine/sqlcipher/Administration.h"

namespace notivar::store::admin {

// The full-text index of Notivar.TPS in `dir`, for notivar-admin.

// Compares the index with the entries (the index's own check included,
// which holds the write lock while it reads every entry).
SearchCheck checkSearchIndex(const QString& dir);

// Makes the index afresh and adds every entry in short batches.
EngineStatus rebuildSearchIndex(const QString& dir, const Progress& progress);

} // namespace notivar::store::admin
