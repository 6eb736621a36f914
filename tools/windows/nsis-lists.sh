#!/usr/bin/env bash
# Writes files.nsh (install) and unfiles.nsh (uninstall) for the setup program from the staged
# program folder, so that the uninstaller removes exactly the files it installed.
# Usage: nsis-lists.sh <program folder> <output folder>
set -euo pipefail
stage=$(cd "$1" && pwd)
out=$2
mkdir -p "$out"
win() { printf '%s' "$1" | tr '/' '\\'; }
{
  cd "$stage"
  find . -type d | LC_ALL=C sort | while read -r d; do
    rel=${d#.}; rel=${rel#/}
    files=$(find "$d" -maxdepth 1 -type f | LC_ALL=C sort)
    [ -z "$files" ] && continue
    if [ -z "$rel" ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"\$INSTDIR\\$(win "$rel")\""; fi
    while read -r f; do echo "File \"$stage/${f#./}\""; done <<<"$files"
  done
  echo 'SetOutPath "$INSTDIR"'
} >"$out/files.nsh"
{
  cd "$stage"
  find . -type f | LC_ALL=C sort | while read -r f; do echo "Delete \"\$INSTDIR\\$(win "${f#./}")\""; done
  # Deepest folders first; RMDir without /r leaves a folder the user has put files into.
  find . -mindepth 1 -type d | awk '{ print length($0) "\t" $0 }' | LC_ALL=C sort -rn | cut -f2- |
    while read -r d; do echo "RMDir \"\$INSTDIR\\$(win "${d#./}")\""; done
} >"$out/unfiles.nsh"
