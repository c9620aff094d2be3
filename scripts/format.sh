#!/usr/bin/env bash
# Formats the C++ sources with the committed .clang-format (clang-format 14).
# --check: change nothing, list every file that differs and fail if any does.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=clang-format-14
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ ${1:-} == --check ]]; then
  bad=()
  for f in "${files[@]}"; do
    "$tool" --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if ((${#bad[@]})); then
    printf 'not formatted (run scripts/format.sh): %s\n' "${bad[@]}" >&2
    exit 1
  fi
  exit 0
fi
"$tool" -i "${files[@]}"
