#pragma once

#include "store/core/EntryClaims.h"
#include "store/engine/postgres/PostgresEngine.h"

namespace notivar::store {

// Claims on a server: nv_claims in the store's schema, one row per entry
// and program, with the server's clock, so stations' clocks never matter.
class PostgresClaimStore : public ClaimStore {
public:
    PostgresClaimStore();
    EngineStatus open() override;
    EngineStatus claim(qint64 number) override;
    EngineStatus renew(const QList<qint64>& numbers) override;
    EngineStatus release(qint64 number) override;
    EngineStatus holder(qint64 number, int expiryMs, std::optional<Claim>& out) override;
    EngineStatus lapsed(int expiryMs, QList<qint64>& out) override;
    EngineStatus forget(qint64 number, int expiryMs) override;

private:
    EngineStatus run(const char* sql, const QList<QByteArray>& params, PostgresEngine::Result& r);

    PostgresEngine m_engine;
    bool m_tableMade = false;
};

} // namespace notivar::store
