#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows (mingw-w64) from Debian's own source packages, once per machine:
# the result goes to ~/.cache/kalno/qt-<version>-mingw64-<hash>, the hash taken from this script, the
# toolchain file and our patches, so a change to any of them builds a new folder. Prints the folder.
#
#   tools/windows/build-qt.sh            build if missing, print the prefix on the last line
#   tools/windows/build-qt.sh --prefix   only print the prefix the current sources would use
#
# Debian's native Qt of the same version serves as host tools (moc, rcc, uic); Qt's own copies of
# zlib, libpng, libjpeg, HarfBuzz, PCRE2 and double-conversion come with the source; FreeType, which
# Debian's source leaves out, is built from Debian's freetype source first.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cache="${KALNO_CACHE:-$HOME/.cache/kalno}"
jobs="${JOBS:-2}"
qt_version=6.4.2

shopt -s nullglob
patches=("$here"/patches/*.patch)
hash="$(cat "$here/build-qt.sh" "$here/mingw64.cmake" "${patches[@]}" | sha256sum | cut -c1-12)"
prefix="$cache/qt-$qt_version-mingw64-$hash"
if [ "${1:-}" = "--prefix" ]; then echo "$prefix"; exit 0; fi
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

bash "$root/tools/install-deps.sh" windows >&2

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# apt-get source needs a deb-src entry. When the machine has none, one is made from its own Debian
# entries: the same archive addresses, suites and components (third-party archives left out, since
# they seldom publish sources and a missing index would fail the update).
have_deb_src() {
  grep -rhsE '^[[:space:]]*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ \
    >/dev/null
}
if ! have_deb_src; then
  list=/etc/apt/sources.list.d/kalno-deb-src.sources
  echo "Adding $list (deb-src of this machine's Debian archives)" >&2
  python3 - "$list" <<'PY' | $SUDO tee "$list" >/dev/null
import glob, re, sys
stanzas = []
# deb822 files
for f in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    for block in re.split(r'\n\s*\n', open(f).read()):
        fields = {}
        for line in block.splitlines():
            if line.startswith('#') or ':' not in line or line[:1].isspace():
                continue
            k, v = line.split(':', 1)
            fields[k.strip()] = v.strip()
        if 'deb' not in fields.get('Types', '').split() or fields.get('Enabled', 'yes') == 'no':
            continue
        stanzas.append(fields)
# one-line lists
for f in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    try:
        lines = open(f).read().splitlines()
    except OSError:
        continue
    for line in lines:
        m = re.match(r'\s*deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s*(.*)', line)
        if not m:
            continue
        fields = {'URIs': m.group(2), 'Suites': m.group(3), 'Components': m.group(4)}
        sb = re.search(r'signed-by=(\S+)', m.group(1) or '')
        if sb:
            fields['Signed-By'] = sb.group(1).rstrip(']')
        stanzas.append(fields)
out = []
for s in stanzas:
    debian = 'debian-archive-keyring' in s.get('Signed-By', '') or re.search(r'debian\.(org|net)', s.get('URIs', ''))
    if not debian:
        continue
    lines = ['Types: deb-src', 'URIs: ' + s['URIs'], 'Suites: ' + s['Suites'],
             'Components: ' + (s.get('Components') or 'main')]
    if s.get('Signed-By'):
        lines.append('Signed-By: ' + s['Signed-By'])
    out.append('\n'.join(lines))
if not out:
    sys.exit('no Debian archive in the apt sources to take a deb-src entry from')
print('\n\n'.join(out))
PY
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -q >&2
fi

work="$cache/work-$hash"
mkdir -p "$work"
cd "$work"

# The source of the version the host tools have, so moc and the libraries agree.
host_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
fetch() {  # package version-or-empty → unpacked folder
  local pkg="$1" ver="$2" dirs
  dirs=("$pkg"-*/)
  if [ ${#dirs[@]} -eq 0 ]; then
    if [ -n "$ver" ]; then apt-get source -q "$pkg=$ver" >&2 || apt-get source -q "$pkg" >&2
    else apt-get source -q "$pkg" >&2; fi
    dirs=("$pkg"-*/)
  fi
  [ ${#dirs[@]} -gt 0 ] || { echo "apt-get source $pkg unpacked nothing" >&2; return 1; }
  echo "${dirs[0]%/}"
}
qtsrc="$work/$(fetch qt6-base "$host_version")" || exit 1
ftsrc="$work/$(fetch freetype "")" || exit 1

# Our patches to Qt (patches/*.patch, each starting with a comment saying why it exists), applied
# once; a marker records it.
for p in "${patches[@]}"; do
  marker="$qtsrc/.kalno-$(basename "$p").applied"
  [ -f "$marker" ] && continue
  patch -d "$qtsrc" -p1 --forward < "$p" >&2
  touch "$marker"
done

toolchain="$here/mingw64.cmake"

# FreeType: static, without its optional compressors and HarfBuzz (Qt brings its own HarfBuzz).
cmake -S "$ftsrc" -B "$work/build-freetype" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON >&2
cmake --build "$work/build-freetype" -j"$jobs" >&2
cmake --install "$work/build-freetype" >&2

# Qt base: only what the program uses. Debian's source lacks wintab, hence no tablet events and no
# Direct2D 1.1 paint engine; plain Direct2D stays on, since in 6.4.2 PrintSupport and the platform
# plugin's DirectWrite code are tied to it.
cmake -S "$qtsrc" -B "$work/build-qtbase" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DKALNO_QT_WIN_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
  -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_concurrent=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=ON \
  -DFEATURE_tabletevent=OFF -DFEATURE_direct2d1_1=OFF \
  -DFEATURE_jpeg=ON -DFEATURE_gif=ON -DFEATURE_ico=ON >&2
cmake --build "$work/build-qtbase" -j"$jobs" >&2
cmake --install "$work/build-qtbase" >&2

touch "$prefix/.complete"
echo "Qt for Windows built in $SECONDS s, $(du -sh "$prefix" | cut -f1) in $prefix" >&2
echo "$prefix"
