/*
 * Sends the COMMIT and the txid_status question as blocking libpq calls; the caller must clear the
 * results.
 */
#include "CommitCalls.h"

#include <libpq-fe.h>

#include <QByteArray>

namespace notivar::store {

PGresult* sendCommit(PGconn* conn) {
    return PQexec(conn, "COMMIT");
}

PGresult* askTxidStatus(PGconn* conn, qint64 txid) {
    const QByteArray id = QByteArray::number(txid);
    // Holds only a pointer into id, which must outlive the call.
    const char* values[] = {id.constData()};
    return PQexecParams(conn, "SELECT txid_status($1::bigint)", 1, nullptr, values, nullptr,
                        nullptr, 0);
}

} // namespace notivar::store
