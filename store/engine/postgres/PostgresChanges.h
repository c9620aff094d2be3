#pragma once

#include "store/core/ChangeFeed.h"
#include "store/engine/postgres/PostgresEngine.h"

namespace notivar::store {

namespace changelog {
// Tells the server who this session is, for the change log's triggers:
// without it (a plain SQL client) a change names the role and the
// client's application name instead.
void markSession(PGconn* conn);
} // namespace changelog

// The change log on a server: triggers on Tivet, Category and OpSys write
// nv_changes and NOTIFY "notivar:<schema>" with the serial, table, number,
// kind, time, origin and station, whoever writes. This source LISTENs on a
// connection of its own; the server wakes it, nothing is polled. The
// notifications come in commit order, which the serials need not follow.
class PostgresChangeSource : public ChangeSource {
public:
    PostgresChangeSource();
    ~PostgresChangeSource() override;

    EngineStatus open() override;
    void close() override;
    int descriptor() const override;
    EngineStatus take(QList<Change>& out, bool& lost) override;
    EngineStatus tally(qint64& entries, std::optional<Change>& last) override;

    // A notification's text as a change; false when it is not one of ours.
    static bool parse(const QByteArray& payload, Change& out);

private:
    EngineStatus install();
    EngineStatus failure(const PGresult* r) const;

    PostgresEngine m_engine;
};

} // namespace notivar::store
