#!/usr/bin/env bash
# Configures and builds into build/ (extra arguments go to cmake).
# --sanitize: into build-asan/ instead, with AddressSanitizer and
# UndefinedBehaviorSanitizer (NOTIVAR_SANITIZE), and any warning in our own
# code stopping the build (NOTIVAR_WERROR): CI builds this way, so the count
# of warnings stays at zero.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
if [[ ${1:-} == --sanitize ]]; then
  shift
  dir=build-asan
  set -- -DNOTIVAR_SANITIZE=ON -DNOTIVAR_WERROR=ON "$@"
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
