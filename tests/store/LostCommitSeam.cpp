#include "LostCommitSeam.h"

#include "store/engine/postgres/CommitCalls.h"

#include <libpq-fe.h>

#include <QByteArray>

#include <utility>

#include <sys/socket.h>

namespace notivar::store::test {

namespace {
thread_local LostAnswer t_next = LostAnswer::None;
thread_local bool t_idInFuture = false;
thread_local int t_commits = 0;
thread_local int t_statuses = 0;
} // namespace

void loseNextCommitAnswer(LostAnswer how) {
    t_next = how;
}

int commitsSent() {
    return t_commits;
}

int statusesAsked() {
    return t_statuses;
}

} // namespace notivar::store::test

namespace notivar::store {

using test::LostAnswer;

PGresult* sendCommit(PGconn* conn) {
    ++test::t_commits;
    const LostAnswer how = std::exchange(test::t_next, LostAnswer::None);
    if (how == LostAnswer::AfterCommit)
        PQclear(PQexec(conn, "COMMIT"));
    if (how != LostAnswer::None) {
        test::t_idInFuture = how == LostAnswer::BeforeLog;
        // The server sees the connection end (and ends an open transaction
        // with it); libpq finds it broken at the COMMIT below, as after a
        // stop. The socket itself stays libpq's to close.
        ::shutdown(PQsocket(conn), SHUT_RDWR);
    }
    return PQexec(conn, "COMMIT");
}

PGresult* askTxidStatus(PGconn* conn, qint64 txid) {
    ++test::t_statuses;
    // An epoch ahead: an id the server has certainly not handed out, so the
    // refusal is the server's own.
    if (std::exchange(test::t_idInFuture, false))
        txid += qint64(1) << 32;
    const QByteArray id = QByteArray::number(txid);
    const char* values[] = {id.constData()};
    return PQexecParams(conn, "SELECT txid_status($1::bigint)", 1, nullptr, values, nullptr,
                        nullptr, 0);
}

} // namespace notivar::store
