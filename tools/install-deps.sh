#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
# The print tests start a CUPS server of their own with a cups-pdf queue (cups, cups-client and
# printer-driver-cups-pdf, which brings ghostscript); a running system cupsd is neither needed nor touched.
# The screen-reader test starts an X server (Xvfb), a D-Bus session bus and the accessibility bus of
# at-spi2-core of its own and reads the program through pyatspi, as Orca does.
set -euo pipefail
pkgs=(
  cmake make ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-qpa-plugins libgl-dev
  fonts-liberation2 fonts-dejavu-core
  qt6-translations-l10n
  libjpeg62-turbo-dev zlib1g-dev libfreetype-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils
  cups cups-client printer-driver-cups-pdf
  dpkg-dev desktop-file-utils
  xvfb xauth dbus-daemon dbus-bin at-spi2-core python3-pyatspi
)
# `make fuzz` also needs clang, its fuzzer and sanitizer runtimes, and the symbolizer.
[ "${1:-}" = "fuzz" ] && pkgs+=(clang libclang-rt-dev llvm)
# `make windows` cross-builds with mingw-w64 (posix threads) against Qt built from Debian's source
# (tools/windows/build-qt.sh) and runs the tests under Wine in a private Xvfb, some of them in a
# German locale made from `locales`.
[ "${1:-}" = "windows" ] && pkgs+=(g++-mingw-w64-x86-64-posix mingw-w64-tools qt6-base-dev-tools
  wine wine64 xvfb xauth nsis xdotool locales)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get -o DPkg::Lock::Timeout=900 update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
