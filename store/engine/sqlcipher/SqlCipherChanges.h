#pragma once

#include "store/core/ChangeFeed.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

struct sqlite3;

namespace notivar::store {

// The change log inside Notivar.TPS: a table nv_changes that triggers on
// Tivet, Category and OpSys fill in the writer's transaction, so every
// writer's changes are logged, a plain sqlcipher shell's too. Its serials
// follow the commit order (one writer at a time holds the file). The
// newest 10,000 changes are kept.
namespace changelog {
// Whether `db` has the log; false (and no error) on a file without it.
bool present(sqlite3* db, int& rc);
// Creates what is missing (the triggers of the tables the file has), in
// one write transaction on `engine`; nothing is written when all is there.
EngineStatus install(SqlCipherEngine& engine);
// Marks every change that `db` writes from now on with this program's
// station and origin (a temporary trigger of the connection on the log,
// which a file without the log does without).
void markWrites(sqlite3* db);
} // namespace changelog

// Learns of other connections' commits from PRAGMA data_version, which
// costs a shared lock and a read of the file header, and only then reads
// the log from the last serial seen. Asked on the timer, and at once when
// a commit in this host's view of the folder ends (its journal removed):
// a folder shared over the network tells nothing of other hosts' commits,
// which the timer finds.
class SqlCipherChangeSource : public ChangeSource {
public:
    SqlCipherChangeSource();
    ~SqlCipherChangeSource() override;

    EngineStatus open() override;
    void close() override;
    int descriptor() const override { return m_watch; }
    bool pollsToo() const override { return true; }
    EngineStatus take(QList<Change>& out, bool& lost) override;
    EngineStatus tally(qint64& entries, std::optional<Change>& last) override;

    // How many times take() read the log (for the benchmarks).
    qint64 logReads() const { return m_logReads; }

private:
    EngineStatus dataVersion(qint64& version);
    EngineStatus readLog(QList<Change>& out, bool& lost);
    EngineStatus failure(int rc) const;

    SqlCipherEngine m_engine;
    bool m_hasLog = false;
    qint64 m_version = -1;
    qint64 m_serial = 0;
    qint64 m_logReads = 0;
    int m_watch = -1; // inotify on the folder; -1 where there is none
};

} // namespace notivar::store
