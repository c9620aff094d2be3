#pragma once

namespace notivar {

// Keeps the owner password out of core dumps and away from other processes of
// the same user: no core file is written (RLIMIT_CORE 0, soft and hard), and
// the process is not dumpable, so ptrace attach and /proc/<pid>/mem are
// refused to unprivileged processes. Called first thing in every program and
// tool, before the password is read; inherited by the threads started later.
// Returns false when the kernel refused either step (the program goes on).
bool hardenProcess();

} // namespace notivar
