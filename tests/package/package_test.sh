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

# Computed dependencies beside the ones named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6help6 libhunspell- libqt6sql6-sqlite hunspell-en-us fonts-liberation2; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

lintian_ok=1
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || lintian_ok=0
grep -v 'root privileges' "$work/lintian.log" || true
((lintian_ok)) || fail "lintian reports errors"

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr

# Started with no display at all.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
[[ $(run "$usr/bin/notivar" --version) == "Notivar 1.000" ]] || fail "notivar --version"
[[ $(run "$usr/bin/notivar-admin" --version) == "notivar-admin "* ]] || fail "notivar-admin --version"
[[ ! -e $usr/bin/notivar-gen ]] || fail "the generator is installed"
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
