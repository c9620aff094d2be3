#pragma once

#include <QtGlobal>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace notivar::store {

// The two calls that decide what becomes of a transaction whose COMMIT
// answer may be lost: the COMMIT, and the question whether transaction
// `txid` committed (txid_status). They lie in a file of their own so that a
// test program can link its own pair in their place, and lose an answer
// where a server's stop would.
PGresult* sendCommit(PGconn* conn);
PGresult* askTxidStatus(PGconn* conn, qint64 txid);

} // namespace notivar::store
