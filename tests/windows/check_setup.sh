#!/usr/bin/env bash
# The setup program as a Windows user meets it, under Wine in a fresh prefix: a silent install
# (/S), the program started from its folder, a document opened by the ".kln" file type's "Öffnen"
# command (through the shell, as a double-click does), and a silent uninstall that leaves no
# program file, start-menu entry or file type behind but keeps the user's document and settings.
#   check_setup.sh WINE_RUN STATE_DIR SETUP.exe DOCUMENT
set -euo pipefail
# Non-ASCII names (the document's) pass between Linux and Wine as UTF-8.
export LC_ALL=C.UTF-8
wine_run="$1" state="$2" setup="$3" doc="$4"
[ -f "$setup" ] || { echo "the setup program $setup is missing"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing: tools/install-deps.sh windows installs it"; exit 1; }
work="$(mktemp -d)"
prefix="$work/prefix"
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver

# A prefix of the test's own, made from wine-run's template (fonts mapped as on a Windows PC),
# which also starts the private X server. No WINEPATH: the installed program must bring every DLL.
"$wine_run" --state "$state" --keep-prefix "$prefix" cmd /c exit 0
export WINEPREFIX="$prefix" DISPLAY="$(cat "$state/xvfb.display")" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH

fail=0
check() {  # description, then the command that must succeed
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}
reg_value() {  # key value -> the data, empty when missing
  "$wine" reg query "$1" ${2:+/v "$2"} 2>/dev/null | tr -d '\r' | awk -v v="${2:-(Default)}" '
    { line = $0; sub(/^ +/, "", line) }
    index(line, v) == 1 { sub(/^[^ ]+( [^ ]+)* +REG_[A-Z_]+ +/, "", line); print line; exit }'
}
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# The title of the first window whose title matches, waiting up to 60 s.
window_title() {
  local id
  for _ in $(seq 1 120); do
    id="$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { xdotool getwindowname "$id"; return 0; }
    sleep 0.5
  done
  return 1
}
title="KALNO - Beschriftungs-Software für PC-Mahnbescheide"

# --- install
"$wine" "$setup" /S
"$wineserver" -w
uninstkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KALNO Mahnbescheid'
instdir="$(reg_value "$uninstkey" InstallLocation)"
if [ -z "$instdir" ]; then
  uninstkey='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KALNO Mahnbescheid'
  instdir="$(reg_value "$uninstkey" InstallLocation)"
fi
echo "installed into: $instdir"
[ -n "$instdir" ] || { echo "FAILED: no entry in the list of installed programs"; exit 1; }
check "installed into ...\\KALNO\\Mahnbescheid" bash -c '[[ "$0" == *\\KALNO\\Mahnbescheid ]]' "$instdir"
unixdir="$(unix_path "$instdir")"
check "the program file is there" test -f "$unixdir/mahnbescheid.exe"
check "its runtime folder is there" test -f "$unixdir/Mahnbescheid Runtime/WizardSteps.xml"
check "Qt's German texts are there" test -f "$unixdir/translations/qtbase_de.qm"
check "the list of installed programs names the version" test -n "$(reg_value "$uninstkey" DisplayVersion)"
check "the list of installed programs names the publisher" test "$(reg_value "$uninstkey" Publisher)" = "KALNO"
startmenu="$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')/KALNO Mahnbescheid.lnk"
[ -f "$startmenu" ] || startmenu="$(unix_path "$("$wine" cmd /c echo %APPDATA% | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs/KALNO Mahnbescheid.lnk"
check "the start menu has \"KALNO Mahnbescheid\"" test -f "$startmenu"
check ".kln belongs to the program" test "$(reg_value 'HKCR\.kln')" = "KALNO.Mahnbescheid"
command="$(reg_value 'HKCR\KALNO.Mahnbescheid\shell\open\command')"
echo "open command: $command"
check "the file type's command starts the installed program with the document" \
  test "$command" = "\"$instdir\\mahnbescheid.exe\" \"%1\""

# --- the program started from its folder
( "$wine" "$instdir\\mahnbescheid.exe" >/dev/null 2>&1 & )
shown="$(window_title "^KALNO - Beschriftungs" || true)"
echo "window: $shown"
check "the installed program starts with its title" test "$shown" = "$title"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true

# --- a document of the user's (not in the profile, which Wine links to the Linux home), opened
# through the shell as a double-click does
docs='C:\Anträge'
mkdir -p "$(unix_path "$docs")"
cp "$doc" "$(unix_path "$docs")/Antrag Müller.kln"
( "$wine" cmd /c start "" "$docs\\Antrag Müller.kln" >/dev/null 2>&1 & )
shown="$(window_title "Antrag M" || true)"
echo "window: $shown"
check "the file type opens the document (the title ends with its path)" \
  test "$shown" = "$title - $docs\\Antrag Müller.kln"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
settings_before="$(reg_value 'HKCU\Software\KALNO\Mahnbescheid' InstallDir)"

# --- uninstall
"$wine" "$instdir\\uninstall.exe" /S
"$wineserver" -w
check "no program file is left" test ! -e "$unixdir/mahnbescheid.exe"
check "the program folder is gone" test ! -e "$unixdir"
check "the start-menu entry is gone" test ! -e "$startmenu"
check "the file type is gone" test -z "$(reg_value 'HKCR\.kln')$(reg_value 'HKCR\KALNO.Mahnbescheid\shell\open\command')"
check "the entry in the list of installed programs is gone" test -z "$(reg_value "$uninstkey" DisplayName)"
check "the document is still there" test -f "$(unix_path "$docs")/Antrag Müller.kln"
check "the settings are still there" test -n "$settings_before" -a "$(reg_value 'HKCU\Software\KALNO\Mahnbescheid' InstallDir)" = "$settings_before"
exit $fail
