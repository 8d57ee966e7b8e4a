#!/usr/bin/env bash
# norvane.exe under Wine in a folder it cannot write: it keeps its settings in %APPDATA%\norvane
# and its log and lock in %LOCALAPPDATA%\norvane, says so in the log's first line and leaves its
# own folder as it was. Wine lets every write through a folder's read-only attribute, so the
# folder is on a read-only disk of its own, which needs root to mount; in a Wine folder made
# afresh for each run:
#   UserFoldersWineTest.sh NORVANE_EXE WINE_FOLDER
set -uo pipefail
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
skipped=77
[ "$(id -u)" = 0 ] || { echo "mounting a read-only disk needs root"; exit $skipped; }
disk=$(mktemp -d)
trap 'wineserver -k 2>/dev/null; umount "$disk" 2>/dev/null; rmdir "$disk"' EXIT
mount -t tmpfs -o size=64m tmpfs "$disk" || { echo "no disk of its own"; exit $skipped; }
cp "$1" "$disk/norvane.exe" && mount -o remount,ro "$disk" || exit 1
rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX" && wineboot -i >/dev/null 2>&1

failures=0
check() { # check WHAT COMMAND...: runs COMMAND, and counts a failure unless it succeeds
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
windows_folder() { wine cmd /c echo "%$1%" | tr -d '\r'; }
roaming=$(windows_folder APPDATA)\\norvane
local=$(windows_folder LOCALAPPDATA)\\norvane
settings=$(winepath -u "$roaming")/norvane.ini
log=$(winepath -u "$local")/LogFile.log

wine "$disk/norvane.exe" &
for _ in $(seq 300); do [ -s "$settings" ] && [ -s "$log" ] && break; sleep 0.1; done
first_line=$(head -n 1 "$log" | tr -d '\r')
expected="The settings are kept in $roaming and the log in $local, since $(winepath -w "$disk") cannot be written"
check "the log's first line says where the files are" [ "$first_line" = "$expected" ]
check "the settings name the log in the local folder" \
  grep -qxF "PathLogFile=$local\\LogFile.log" <(tr -d '\r' <"$settings")
check "the lock is beside the log" [ -f "$(dirname "$log")/norvane.lock" ]
check "the program's folder holds the program alone" [ "$(ls -A "$disk")" = norvane.exe ]
[ $failures = 0 ]
