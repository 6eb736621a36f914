#!/usr/bin/env bash
# Runs a command as it runs on a desktop with a screen reader: a private X server (Xvfb), a private
# D-Bus session bus, the accessibility bus of at-spi2-core with accessibility switched on (what Orca
# does when it starts). Nothing of the calling session is used or touched, and everything started
# here is stopped when the command ends. A missing piece fails the run: it never passes unseen.
set -uo pipefail
missing=()
for tool in Xvfb dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("python3-pyatspi")
if [ ${#missing[@]} -gt 0 ]; then
  echo "atspi-session: missing ${missing[*]}; tools/install-deps.sh installs them" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kalno-atspi.XXXXXX")
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The X server picks a free display number itself and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 1 200); do [ -s "$work/display" ] && break; sleep 0.05; done
if [ ! -s "$work/display" ]; then echo "atspi-session: Xvfb does not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; fi
export DISPLAY=":$(head -n1 "$work/display")"

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$work/dbus.log" &
pids+=($!)
for _ in $(seq 1 200); do [ -s "$work/bus" ] && break; sleep 0.05; done
if [ ! -s "$work/bus" ]; then echo "atspi-session: dbus-daemon does not start:" >&2; cat "$work/dbus.log" >&2; exit 1; fi
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"
unset AT_SPI_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS

/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/atspi.log" &
pids+=($!)
ready=0
for _ in $(seq 1 200); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then ready=1; break; fi
  sleep 0.05
done
if [ $ready -ne 1 ]; then echo "atspi-session: the accessibility bus does not start:" >&2; cat "$work/atspi.log" >&2; exit 1; fi
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=0
export KALNO_ATSPI_WORK="$work"
"$@"
