#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite (extra
# arguments go to ctest). --sanitize: the same in build-asan/, built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir=build
build=()
if [[ ${1:-} == --sanitize ]]; then
  shift
  dir=build-asan
  build=(--sanitize)
fi
"$here/scripts/deps.sh"
"$here/scripts/build.sh" "${build[@]}"
cd "$here/$dir"
ctest --output-on-failure -j"$(nproc)" "$@"
