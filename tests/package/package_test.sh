#!/usr/bin/env bash
# package_test.sh BUILD_DIR HELP_PROBE: builds the Debian package from the
# build folder, checks it with lintian, unpacks it into a scratch root (a
# tree that is not where it was built for, as a moved installation is) and
# starts what it installed from there.
set -euo pipefail
build=$1
probe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack"
fi
debs=("$work"/out/notivar_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || fail "no package made"

# Computed dependencies beside the ones named by hand; what the program can
# run without is only recommended or suggested.
field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
for needed in libqt6widgets6 libqt6help6 libhunspell- libqpdf libqt6sql6-sqlite; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
for optional in hunspell-en-us fonts-liberation2; do
  [[ $depends != *"$optional"* ]] || fail "Depends names $optional: $depends"
  [[ $(field Recommends) == *"$optional"* ]] || fail "Recommends lacks $optional"
done
[[ $(field Suggests) == "sqlcipher, postgresql-client" ]] || fail "Suggests: $(field Suggests)"
# SQLCipher is linked in: the package names its source and carries its licence.
[[ $(field Static-Built-Using) == "sqlcipher (= "*")" ]] || fail "no Static-Built-Using"
version=$(field Version)

lintian_ok=1
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || lintian_ok=0
grep -v 'root privileges' "$work/lintian.log" || true
((lintian_ok)) || fail "lintian reports errors"

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr

# Started with no display at all.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
# One version for the package and both programs.
[[ $(run "$usr/bin/notivar" --version) == "Notivar $version" ]] || fail "notivar --version"
[[ $(run "$usr/bin/notivar-admin" --version) == "notivar-admin $version" ]] || fail "notivar-admin --version"
[[ ! -e $usr/bin/notivar-gen ]] || fail "the generator is installed"
copyright=$usr/share/doc/notivar/copyright
grep -q 'License: BSD-3-clause' "$copyright" && grep -q 'IN NO EVENT SHALL ZETETIC LLC' "$copyright" ||
  fail "the copyright file lacks SQLCipher's licence"
# Linked with -z now: every symbol bound at start (BIND_NOW, FLAGS_1 NOW).
for program in notivar notivar-admin; do
  readelf -d "$usr/bin/$program" | grep -q 'Flags:.*NOW' || fail "$program is not linked with -z now"
done

# The completion offers the tool's commands and a command's options.
completion=$usr/share/bash-completion/completions/notivar-admin
[[ -f $completion ]] || fail "no bash completion"
complete_words() { # complete_words WORD...: what completing the last word offers
  PATH="$usr/bin:$PATH" bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$0"
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _notivar_admin notivar-admin "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' "$completion" "$@"
}
[[ $(complete_words notivar-admin re | sort | tr '\n' ' ') == "rebuild rekey " ]] ||
  fail "completion of commands: $(complete_words notivar-admin re)"
complete_words notivar-admin export --f | grep -qx -- --format || fail "completion of options"
complete_words notivar-admin export --format '' | grep -qx json || fail "completion of formats"
# The help it reads is translated; the completion reads it in English.
german=$(unset LC_ALL LC_MESSAGES; LANG=de_DE.UTF-8 LANGUAGE=de complete_words notivar-admin re)
[[ $(sort <<<"$german" | tr '\n' ' ') == "rebuild rekey " ]] ||
  fail "completion of commands on a German desktop: $german"
for program in notivar notivar-admin; do
  ! grep -q -F "$build" "$usr/bin/$program" || fail "$program holds the build folder's path"
done

# The help, found relative to the unpacked program and opened.
found=$("$probe" "$usr/bin") || fail "the installed help collection does not open"
[[ $found == "$usr/share/notivar/Notivar.qhc" ]] || fail "help found at $found"

desktop=$usr/share/applications/notivar.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=notivar --desktop' "$desktop" || fail "the menu entry does not start in the data folder"
appstreamcli validate --no-net "$usr/share/metainfo/org.notivar.Notivar.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "appstreamcli validate"; }

for size in 16 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/notivar.png
  [[ -f $png ]] || fail "no ${size}px icon"
  # PNG signature, then the IHDR width and height.
  header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
  printf -v want '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size"
  [[ $header == "$want" ]] || fail "${size}px icon is not a ${size}x${size} PNG"
done

grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/notivar.svg" || fail "no scalable icon"

for page in notivar notivar-admin; do
  text=$(MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>"$work/man.err")
  [[ ! -s $work/man.err ]] || { cat "$work/man.err" >&2; fail "man warns on $page"; }
  [[ $text == *"$page - "* ]] || fail "man $page shows no NAME line"
done
echo "package $(basename "$deb") checked"
