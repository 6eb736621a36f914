#!/usr/bin/env bash
# Runs the registry test program under Wine in a prefix that is kept, then reads the program's
# key from outside with `wine reg query`: the store's values lie in the registry under
# HKEY_CURRENT_USER\Software\KALNO\Mahnbescheid, sections as sub-keys however they were spelled,
# and no settings file appeared in the user's configuration folder.
#   check_registry.sh WINE_RUN STATE_DIR QT_PREFIX TEST_PROGRAM
set -euo pipefail
wine_run="$1" state="$2" qt="$3" program="$4"
work="$(mktemp -d)"
trap 'WINEPREFIX="$work/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"
"$wine_run" --state "$state" --qt "$qt" --keep-prefix "$work/prefix" "$program" \
  --gtest_filter='RegistryWin.LeavesItsValuesForTheOutsideCheck'

# "key|name|type|data" for every value below the program's key.
WINEPREFIX="$work/prefix" WINEDEBUG=-all /usr/lib/wine/wine64 reg query 'HKCU\Software\KALNO\Mahnbescheid' /s \
  | tr -d '\r' | awk '
    /^HKEY_/ { key = $0; next }
    /^    / { sub(/^    /, ""); n = index($0, "    "); name = substr($0, 1, n - 1); rest = substr($0, n + 4);
              m = index(rest, "    "); print key "|" name "|" substr(rest, 1, m - 1) "|" substr(rest, m + 4) }' \
  > "$work/values"
cat "$work/values"

fail=0
expect() {
  if ! grep -qxF -- "$1" "$work/values"; then echo "missing: $1"; fail=1; fi
}
root='HKEY_CURRENT_USER\Software\KALNO\Mahnbescheid'
expect "$root\\Help|StepHelp|REG_SZ|0"
expect "$root\\Werbung|Count|REG_SZ|5"
expect "$root\\Mahnbescheid|OffsetX|REG_SZ|-0,75"
# InstallDir: the test program's folder, as Windows writes it (drive letter, backslashes, one at the end).
dir="Z:$(dirname "$program")\\"
expect "$root|InstallDir|REG_SZ|${dir//\//\\}"
# No value under a key named after an empty path component, no value of another type.
if grep -E '\\\\|Mahnbescheid\\$' <(cut -d'|' -f1 "$work/values"); then echo "an empty key name"; fail=1; fi
if cut -d'|' -f3 "$work/values" | grep -vxq REG_SZ; then echo "a value that is no text"; fail=1; fi
# The registry, not a file: no settings in the user's configuration folder on either side (Wine
# itself makes an empty ~/.config/menus there when a prefix starts; that is no settings file).
if [ -n "$(find "$HOME/.config" -type f 2>/dev/null)" ]; then echo "written under ~/.config:"; find "$HOME/.config" -type f; fail=1; fi
if find "$work/prefix/drive_c/users" -iname '*Mahnbescheid*' | grep .; then echo "a settings file in the prefix"; fail=1; fi
exit $fail
