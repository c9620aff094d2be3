/*
 * Checks or rebuilds the search index of one folder's entries file, on an engine opened for that
 * call. Both paths go through openEntries(), which readies the tables the index reads; the check
 * then asks the index for its state and problems, while the rebuild creates it and fills it.
 */
#include "SearchMaintenance.h"

#include "store/core/SearchSession.h"
#include "store/core/StoreErrors.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace notivar::store::admin {

namespace {

// `create` applies to the tables only; the file itself must exist. The first table that fails ends
// the preparation, and its status is returned.
EngineStatus openEntries(SqlCipherEngine& engine, const QString& dir, bool create) {
    const QString path = filePath(dir, FileId::Notivar);
    if (!QFileInfo::exists(path))
        return {Fault::Missing, storeError(StoreError::FileNotFound), {}};
    Engine::OpenOptions options;
    options.create = false;
    // Unset gives 10,000 ms; "2500" gives 2500, and text that is no integer gives 0.
    options.lockRecoverMs = qEnvironmentVariableIsSet("NOTIVAR_LOCK_RECOVER_MS")
                                ? qEnvironmentVariableIntValue("NOTIVAR_LOCK_RECOVER_MS")
                                : 10000;
    EngineStatus st = engine.open(path, options);
    // The index reads the names beside the entries: the three tables must be there.
    for (TableId t : {TableId::Tivet, TableId::Category, TableId::OpSys})
        if (st.ok())
            st = engine.prepareTable(t, create);
    return st;
}

} // namespace

SearchCheck checkSearchIndex(const QString& dir) {
    SearchCheck out;
    // No file leaves `present` false.
    if (!QFileInfo::exists(filePath(dir, FileId::Notivar)))
        return out;
    out.present = true;
    SqlCipherEngine engine(FileId::Notivar);
    out.status = openEntries(engine, dir, false);
    if (out.status.fault == Fault::Missing) {
        out.status = {}; // a table the index reads is missing, so no index either
        return out;
    }
    if (out.status.ok())
        out.status = engine.searchIndex()->state(out.state);
    if (out.status.ok())
        out.status = engine.searchIndex()->verify(out.problems);
    return out;
}

EngineStatus rebuildSearchIndex(const QString& dir, const Progress& progress) {
    SqlCipherEngine engine(FileId::Notivar);
    EngineStatus st = openEntries(engine, dir, true);
    // Null when the open failed, so its status falls through to the return unchanged.
    SearchIndex* index = st.ok() ? engine.searchIndex() : nullptr;
    // The index has to be created before the batches below can fill it.
    if (index)
        st = index->create();
    // The callback returns true with or without a `progress` function, so the caller's display has
    // no say in the run.
    if (st.ok() && index)
        st = buildSearchIndex(*index, [&](qint64 done, qint64 total) {
            if (progress)
                progress(QCoreApplication::translate("SearchMaintenance",
                                                     "Indexing the entries for search"),
                         done, total);
            return true;
        });
    return st;
}

} // namespace notivar::store::admin
