#!/usr/bin/env bash
# Installs the Debian packages Notivar needs, if any is missing.
set -euo pipefail
PACKAGES=(
  cmake g++ make pkg-config binutils e2fsprogs
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n libqt6sql6-sqlite libgl-dev libfontconfig-dev
  libsqlcipher-dev libssl-dev
  libpq-dev postgresql-15
  libhunspell-dev hunspell-en-us
  libicu-dev
  libqpdf-dev
  libdtl-dev
  libbenchmark-dev
  fonts-liberation2
  xvfb xauth
  dpkg-dev fakeroot lintian desktop-file-utils appstream man-db bash-completion
  poppler-utils
  clang-format-14
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  # The tests start throwaway PostgreSQL clusters of their own: the
  # package must not make and start a system one.
  if [[ " ${missing[*]} " == *" postgresql-15 "* && ! -e /etc/postgresql-common/createcluster.conf ]]; then
    $SUDO mkdir -p /etc/postgresql-common
    echo 'create_main_cluster = false' | $SUDO tee /etc/postgresql-common/createcluster.conf >/dev/null
  fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
