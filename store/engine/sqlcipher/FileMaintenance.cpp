/*
 * Checks or rebuilds a record file, each call on a fresh engine that lives only for that call.
 * Both checks share one read-only path and differ in the `full` flag; the rebuild opens for
 * writing.
 */
#include "FileMaintenance.h"

#include "store/core/TableManager.h"

#include <QDir>

namespace notivar::store {

namespace {

EngineStatus openFile(SqlCipherEngine& engine, FileId file, bool write,
                      const MaintenanceOptions& options) {
    Engine::OpenOptions open;
    open.write = write;
    // A negative value means the process's own setting; 0 is passed on as given.
    open.lockRecoverMs = options.lockRecoverMs >= 0 ? options.lockRecoverMs : lockRecoverMs();
    return engine.open(recordFilePath(file, options.directory), open);
}

// A file too damaged to open never reaches checkFile(), so the open's error text becomes the
// single finding. Other open failures leave `findings` untouched.
EngineStatus check(FileId file, bool full, QStringList* findings,
                   const MaintenanceOptions& options) {
    SqlCipherEngine engine(file);
    EngineStatus st = openFile(engine, file, false, options);
    if (st.ok())
        st = engine.checkFile(full, findings);
    else if (st.fault == Fault::Corrupt && findings)
        *findings = {st.error.text};
    return st;
}

} // namespace

QString recordFilePath(FileId file, const QString& directory) {
    const QDir dir(directory.isEmpty() ? QDir::currentPath() : directory);
    return dir.absoluteFilePath(QString::fromLatin1(fileName(file)));
}

EngineStatus quickCheck(FileId file, QStringList* findings, const MaintenanceOptions& options) {
    return check(file, false, findings, options);
}

EngineStatus integrityCheck(FileId file, QStringList* findings, const MaintenanceOptions& options) {
    return check(file, true, findings, options);
}

EngineStatus rebuildFile(FileId file, RebuildReport* report, const MaintenanceOptions& options) {
    SqlCipherEngine engine(file);
    // Takes the report when the caller passed none, since the engine needs one to fill.
    RebuildReport ignored;
    EngineStatus st = openFile(engine, file, true, options);
    if (st.ok())
        st = engine.rebuildFile(report ? *report : ignored);
    return st;
}

} // namespace notivar::store
