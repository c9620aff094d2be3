/*
 * Keeps claims on entries as rows of nv_claims, one per entry number and origin, kept alive by a
 * beat time. claim() and renew() write through one upsert, release() and forget() delete, and
 * holder() and lapsed() look for fresh and stale beats; run() sends their statements and turns
 * failures into faults. open() must come first. Only renew() makes the table, so the other calls
 * take a missing one to mean that there are no claims.
 */
#include "PostgresClaims.h"

#include "store/core/ChangeFeed.h"
#include "store/core/TableManager.h"

#include <libpq-fe.h>

namespace notivar::store {

PostgresClaimStore::PostgresClaimStore() : m_engine(FileId::Notivar) {}

EngineStatus PostgresClaimStore::open() {
    Engine::OpenOptions options;
    options.lockRecoverMs = lockRecoverMs();
    EngineStatus st = m_engine.open({}, options);
    // Without write access the store still opens: holder() and lapsed() read, while claiming,
    // renewing, releasing and forgetting do nothing and report success.
    if (st.fault == Fault::ReadOnly) {
        options.write = false;
        st = m_engine.open({}, options);
    }
    return st;
}

EngineStatus PostgresClaimStore::run(const char* sql, const QList<QByteArray>& params,
                                     PostgresEngine::Result& r) {
    QList<const char*> values;
    // Only pointers are gathered, so params must outlive the call. The values go as text and the
    // server infers their types from the statement.
    for (const QByteArray& p : params)
        values.append(p.constData());
    r.reset(PQexecParams(m_engine.handle(), sql, int(values.size()), nullptr, values.constData(),
                         nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return {};
    const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    EngineStatus st;
    // No SQLSTATE means the server gave no answer of its own, which is taken as a lost connection.
    st.fault = state ? PostgresEngine::faultOf(state) : Fault::Lost;
    if (st.fault == Fault::None)
        st.fault = Fault::Other;
    st.error = ErrorInfo::unnumbered(QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed());
    return st;
}

EngineStatus PostgresClaimStore::claim(qint64 number) {
    return renew({number});
}

EngineStatus PostgresClaimStore::renew(const QList<qint64>& numbers) {
    if (m_engine.isReadOnly())
        return {};
    PostgresEngine::Result r;
    // Remembered only after a success, so a failed CREATE is tried again at the next renewal.
    if (!m_tableMade) {
        const EngineStatus st =
            run("CREATE TABLE IF NOT EXISTS nv_claims (number bigint NOT NULL, origin text NOT "
                "NULL, station text, since timestamptz NOT NULL, beat timestamptz NOT NULL, "
                "PRIMARY KEY (number, origin))",
                {}, r);
        if (!st.ok())
            return st;
        m_tableMade = true;
    }
    // Numbers 7 and 9 become {7,9}. An empty list becomes {}, which unnest turns into no rows, so
    // nothing is stored.
    QByteArray list = "{";
    for (qint64 n : numbers)
        list += (list.size() > 1 ? "," : "") + QByteArray::number(n);
    list += '}';
    // A claim keeps the time it began; one lost meanwhile is made again.
    return run("INSERT INTO nv_claims SELECT n, $2, $3, clock_timestamp(), clock_timestamp() FROM "
               "unnest($1::bigint[]) AS n ON CONFLICT (number, origin) DO UPDATE SET beat = "
               "excluded.beat, station = excluded.station",
               {list, thisOrigin(), thisStation().toUtf8()}, r);
}

EngineStatus PostgresClaimStore::release(qint64 number) {
    if (m_engine.isReadOnly())
        return {};
    PostgresEngine::Result r;
    EngineStatus st = run("DELETE FROM nv_claims WHERE number = $1 AND origin = $2",
                          {QByteArray::number(number), thisOrigin()}, r);
    return st.fault == Fault::Missing ? EngineStatus{} : st;
}

// Several origins may claim one entry; of those whose beat is recent enough, the oldest claim is
// returned and this program's own is left out. With expiryMs 30000 a beat 29 seconds old counts
// and one 31 seconds old does not.
EngineStatus PostgresClaimStore::holder(qint64 number, int expiryMs, std::optional<Claim>& out) {
    out.reset();
    PostgresEngine::Result r;
    const EngineStatus st =
        run("SELECT station, (extract(epoch FROM since) * 1000)::bigint FROM nv_claims WHERE "
            "number = $1 AND origin <> $2 AND beat >= clock_timestamp() - $3 * interval '1 "
            "millisecond' ORDER BY since LIMIT 1",
            {QByteArray::number(number), thisOrigin(), QByteArray::number(expiryMs)}, r);
    if (st.fault == Fault::Missing)
        return {}; // no claim was ever made in this schema
    if (!st.ok())
        return st;
    if (PQntuples(r.get()) == 1)
        out = Claim{number, QString::fromUtf8(PQgetvalue(r.get(), 0, 0)),
                    QDateTime::fromMSecsSinceEpoch(
                        QByteArray(PQgetvalue(r.get(), 0, 1)).toLongLong(), Qt::UTC)};
    return {};
}

EngineStatus PostgresClaimStore::lapsed(int expiryMs, QList<qint64>& out) {
    out.clear();
    PostgresEngine::Result r;
    // The latest beat decides for the whole entry: with beats 10 and 90 seconds old and an expiry
    // of 60000, the entry is not listed.
    const EngineStatus st =
        run("SELECT number FROM nv_claims GROUP BY number HAVING max(beat) < clock_timestamp() - "
            "$1 * interval '1 millisecond' ORDER BY number",
            {QByteArray::number(expiryMs)}, r);
    if (st.fault == Fault::Missing)
        return {}; // no claim was ever made in this schema
    if (!st.ok())
        return st;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        out.append(QByteArray(PQgetvalue(r.get(), i, 0)).toLongLong());
    return {};
}

EngineStatus PostgresClaimStore::forget(qint64 number, int expiryMs) {
    if (m_engine.isReadOnly())
        return {};
    PostgresEngine::Result r;
    // The beat is tested again within the DELETE, so a claim renewed since lapsed() listed the
    // entry stays. Stale rows go whatever their origin.
    const EngineStatus st =
        run("DELETE FROM nv_claims WHERE number = $1 AND beat < clock_timestamp() - $2 * "
            "interval '1 millisecond'",
            {QByteArray::number(number), QByteArray::number(expiryMs)}, r);
    return st.fault == Fault::Missing ? EngineStatus{} : st;
}

} // namespace notivar::store
