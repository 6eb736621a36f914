#!/usr/bin/env bash
# Builds the setup program from the Windows build folder: copies what a user's program folder
# holds (and nothing of the build's own files) into a stage folder, strips it, lists its files for
# the install and uninstall sections, and runs makensis.
# Usage: make-installer.sh <build folder> <version> <output .exe>
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
nsi="$here/../../packaging/windows/kalno-mahnbescheid.nsi"
mkdir -p "$(dirname "$out")"
stage="$build/installer/stage"
lists="$build/installer/lists"

rm -rf "$stage" && mkdir -p "$stage"
cp "$build/mahnbescheid.exe" "$stage/"
for f in "$build"/*.dll; do cp "$f" "$stage/"; done
for d in platforms styles imageformats translations "Mahnbescheid Runtime"; do
  [ -d "$build/$d" ] || { echo "make-installer: $build/$d is missing" >&2; exit 1; }
  cp -r "$build/$d" "$stage/"
done
cp "$build/packaging/icons/kalno-mahnbescheid.ico" "$stage/"
# Debug information stays in the build; the user's program folder is a third of the size.
find "$stage" -name '*.exe' -o -name '*.dll' | while read -r f; do x86_64-w64-mingw32-strip --strip-unneeded "$f"; done

bash "$here/nsis-lists.sh" "$stage" "$lists"
license=()
[ -f "$here/../../LICENSE" ] && license=(-DLICENSE="$here/../../LICENSE")
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DLISTS="$lists" \
  -DOUTFILE="$(realpath -m "$out")" "${license[@]}" "$nsi"
echo "$out"
