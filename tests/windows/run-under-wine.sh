#!/usr/bin/env bash
# Runs a Windows build's CTest suite under Wine on a virtual display of its own:
#   tests/windows/run-under-wine.sh BUILD_DIR JOBS
# WINEPREFIX names the Wine folder to use; it is made on first use.
set -euo pipefail
build="$(cd "$1" && pwd)"
jobs="${2:-2}"
: "${WINEPREFIX:?WINEPREFIX must name the Wine folder for the tests}"
# Wine's menu builder stays off: it would copy the Wine folder's Start menu into the desktop's.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

if [ "${3:-}" != --on-display ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$build" "$jobs" --on-display
fi

# One Wine server for the whole run, so each test does not start its own.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
# The display has no window manager, so Wine places, sizes and maximises the windows itself, as
# Windows does. Left to wait for one, Wine takes the X server's late answer to a window's showing
# for a window manager's restore, and undoes a maximise that came before it.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f /reg:64 >/dev/null
status=0
(cd "$build" && ctest --output-on-failure -j "$jobs") || status=$?
wineserver -k || true
exit $status
