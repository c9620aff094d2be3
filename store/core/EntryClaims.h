#pragma once

#include "store/core/Engine.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QTimer;

namespace notivar::store {

// Another program's claim on an entry: it has the entry open in its form.
struct Claim {
    qint64 number = 0;
    QString station;
    QDateTime since; // UTC
};

// How often a claim is renewed, and how long after its last renewal it
// counts no more (its station has gone: closed, crashed, killed).
struct ClaimTimings {
    int heartbeatMs;
    int expiryMs;
};
// 10 s and 30 s. Test programs link a definition of their own with short
// timings; the library's sits alone in its file for that.
ClaimTimings claimTimings();

// The claims of one engine, on a connection of its own: a small table in
// the store with one row per entry and program, renewed by a heartbeat.
// Claims only warn: nothing is ever locked, so a claim whose program died
// blocks nobody, and the change conflict refused at save stays as it is.
class ClaimStore {
public:
    virtual ~ClaimStore() = default;
    virtual EngineStatus open() = 0;
    // This program's claim on `number`, since now.
    virtual EngineStatus claim(qint64 number) = 0;
    virtual EngineStatus renew(const QList<qint64>& numbers) = 0;
    virtual EngineStatus release(qint64 number) = 0;
    // The oldest claim on `number` by another program renewed within the
    // last `expiryMs`; none when there is none (or no claim table yet).
    virtual EngineStatus holder(qint64 number, int expiryMs, std::optional<Claim>& out) = 0;
    // The entries whose every claim lapsed more than `expiryMs` ago: their
    // programs died with the entry open.
    virtual EngineStatus lapsed(int expiryMs, QList<qint64>& out) = 0;
    // Drops the lapsed claims on `number`; live ones stay.
    virtual EngineStatus forget(qint64 number, int expiryMs) = 0;
};

std::unique_ptr<ClaimStore> createClaimStore();

// This program's claims, for every window: the form's caller claims the
// entry it opens for change and releases it when the form closes; the
// heartbeat runs while any claim is held. Failures are silent: a claim is
// a courtesy, the save's own check is what protects the entry.
//
// Claims are written on a thread of their own, in the order made: a write
// is a synced commit that may also wait for another station's long write,
// and the window asking must not wait with it. Reads (holder, lapsed) use a
// connection of the caller's.
class EntryClaims : public QObject {
    Q_OBJECT
public:
    static EntryClaims& instance();
    ~EntryClaims() override;

    std::optional<Claim> holder(qint64 number);
    // Counted per entry: each claim() wants one release().
    void claim(qint64 number);
    void release(qint64 number);
    bool holds(qint64 number) const { return m_held.contains(number); }
    // Entries left claimed by programs that died with them open (none when
    // the claims cannot be read), and dropping what is left of such claims.
    QList<qint64> lapsed();
    void forget(qint64 number);
    // Returns once every claim write asked for so far is done (or failed).
    void settle();

private:
    EntryClaims() = default;
    ClaimStore* store();
    void renew();
    enum class Write { Claim, Renew, Release, Forget };
    void post(Write what, const QList<qint64>& numbers);

    std::unique_ptr<ClaimStore> m_store; // reads, on the caller's thread
    QHash<qint64, int> m_held;
    QTimer* m_heartbeat = nullptr;
    class Writer;
    std::unique_ptr<Writer> m_writer; // made with the first write
};

} // namespace notivar::store
