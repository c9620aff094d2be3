#pragma once

#include "store/core/EntryClaims.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

namespace notivar::store {

// Claims in Notivar.TPS: nv_claims, one row per entry and program, with
// the times in milliseconds of each station's own clock (UTC).
class SqlCipherClaimStore : public ClaimStore {
public:
    SqlCipherClaimStore();
    EngineStatus open() override;
    EngineStatus claim(qint64 number) override;
    EngineStatus renew(const QList<qint64>& numbers) override;
    EngineStatus release(qint64 number) override;
    EngineStatus holder(qint64 number, int expiryMs, std::optional<Claim>& out) override;
    EngineStatus lapsed(int expiryMs, QList<qint64>& out) override;
    EngineStatus forget(qint64 number, int expiryMs) override;

private:
    EngineStatus write(const QList<qint64>& numbers, bool remove);
    EngineStatus failure(int rc) const;

    SqlCipherEngine m_engine;
};

} // namespace notivar::store
