#pragma once

namespace notivar::store::test {

// This program's COMMIT and txid_status calls (store/engine/postgres/
// CommitCalls.h): the real ones, except that the answer to this thread's
// next COMMIT can be lost as a server's immediate stop loses it.
enum class LostAnswer {
    None,
    // The server committed; the connection broke before its answer came.
    AfterCommit,
    // The connection broke before the COMMIT reached the server, which then
    // says, asked about the transaction, that its id is in the future: the
    // stop came before anything of it reached the log.
    BeforeLog,
};
void loseNextCommitAnswer(LostAnswer how);

// What this thread sent so far.
int commitsSent();
int statusesAsked();

} // namespace notivar::store::test
