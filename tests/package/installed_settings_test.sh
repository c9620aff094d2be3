#!/usr/bin/env bash
# installed_settings_test.sh BUILD_DIR SOURCE_DIR: installs the build into a
# scratch prefix and reads the text of every program it installs. None may
# hold a variable that exists for the tests, and every NOTIVAR_* variable a
# program names is a setting documented in the README and its man page.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! cmake --install "$build" --prefix "$work/usr" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install"
fi
programs=("$work"/usr/bin/*)
((${#programs[@]} >= 2)) || fail "fewer programs installed than notivar and notivar-admin"

# Variables only tests set: they inject crashes, other versions and short
# timings through seams linked into the test programs instead.
hooks='^NOTIVAR_(TEST_[A-Z0-9_]*|SEARCH_PROGRESS_MS)$'

for program in "${programs[@]}"; do
  name=$(basename "$program")
  # Qt's string literals are UTF-16: read both widths.
  names=$({ strings -a "$program"; strings -a -el "$program"; } |
    grep -oE 'NOTIVAR_[A-Z0-9_]+' | sort -u)
  # Each program reads at least the owner-password setting: an empty list
  # would mean the text was not read.
  grep -qx NOTIVAR_OWNER_PASSWORD_FILE <<<"$names" || fail "$name: no NOTIVAR_ name read"
  found=$(grep -E "$hooks" <<<"$names" || true)
  [[ -z $found ]] || fail "$name holds test hooks:" $found
  page=$work/usr/share/man/man1/$name.1.gz
  [[ -f $page ]] || fail "$name has no man page"
  zcat "$page" >"$work/page"
  for var in $names; do
    grep -qw -- "$var" "$source/README.md" || fail "$name reads $var, which README.md does not describe"
    grep -qw -- "$var" "$work/page" || fail "$name reads $var, which its man page does not describe"
  done
  echo "$name:" $names
done
