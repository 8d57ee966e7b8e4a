#!/usr/bin/env bash
# Where norvane.exe keeps its files under Wine, for each kind of folder it may be started from:
#   writable:  beside itself, and nothing in the user's folders;
#   read-only: its settings in %APPDATA%\norvane, its log and lock in %LOCALAPPDATA%\norvane, said
#              in the log's first line, and its own folder left as it was;
#   placed:    read-only with a norvane.ini an administrator put beside it, whose values the
#              user's copy starts from.
# Wine lets every write through a folder's read-only attribute, so a read-only folder is a
# read-only disk of its own, which needs root to mount; in a Wine folder made afresh for the run:
#   UserFoldersWineTest.sh NORVANE_EXE WINE_FOLDER
set -uo pipefail
# Wine's menu builder stays off: it would copy the Wine folder's Start menu into the desktop's.
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
skipped=77
[ "$(id -u)" = 0 ] || { echo "mounting a read-only disk needs root"; exit $skipped; }
disk=$(mktemp -d)
trap 'wineserver -k 2>/dev/null; umount "$disk" 2>/dev/null; rm -rf "$disk"' EXIT
rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX" && wineboot -i >/dev/null 2>&1

failures=0
check() { # check WHAT COMMAND...: runs COMMAND, and counts a failure unless it succeeds
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
windows_folder() { wine cmd /c echo "%$1%" | tr -d '\r'; }
roaming=$(windows_folder APPDATA)\\norvane
local=$(windows_folder LOCALAPPDATA)\\norvane
user_settings=$(winepath -u "$roaming")/norvane.ini
user_log=$(winepath -u "$local")/LogFile.log
placed=""  # the settings a first start writes, with a start file of the administrator's

# start_in FOLDER SETTINGS LOG: starts the program copied into FOLDER and waits for both files.
start_in() {
  rm -rf "$(winepath -u "$roaming")" "$(winepath -u "$local")"
  wine "$1/norvane.exe" &
  for _ in $(seq 300); do [ -s "$2" ] && [ -s "$3" ] && break; sleep 0.1; done
}
stop() { wineserver -k 2>/dev/null; wait 2>/dev/null; }
lines() { tr -d '\r' <"$1"; }

for folder in writable read-only placed; do
  umount "$disk" 2>/dev/null
  rm -rf "${disk:?}"/*
  if [ $folder = writable ]; then
    cp "$1" "$disk/norvane.exe" || exit 1
    start_in "$disk" "$disk/norvane.ini" "$disk/LogFile.log"
    check "$folder: the settings are beside the program" [ -s "$disk/norvane.ini" ]
    check "$folder: so is the log" [ -s "$disk/LogFile.log" ]
    check "$folder: and the lock" [ -f "$disk/norvane.lock" ]
    check "$folder: the user's settings folder holds nothing of it" [ ! -e "$(winepath -u "$roaming")" ]
    check "$folder: nor does the user's local folder" [ ! -e "$(winepath -u "$local")" ]
    stop
    placed=$(sed 's/^PathStartFile=.*/PathStartFile=C:\\placed\\start.exe\r/' "$disk/norvane.ini")
    continue
  fi
  mount -t tmpfs -o size=64m tmpfs "$disk" || { echo "no disk of its own"; exit $skipped; }
  cp "$1" "$disk/norvane.exe" || exit 1
  [ $folder = read-only ] || printf '%s\n' "$placed" >"$disk/norvane.ini"
  mount -o remount,ro "$disk" || exit 1
  start_in "$disk" "$user_settings" "$user_log"
  first_line=$(head -n 1 "$user_log" | tr -d '\r')
  expected="The settings are kept in $roaming and the log in $local, since $(winepath -w "$disk") cannot be written"
  check "$folder: the log's first line says where the files are" [ "$first_line" = "$expected" ]
  check "$folder: the lock is beside the log" [ -f "$(dirname "$user_log")/norvane.lock" ]
  if [ $folder = read-only ]; then
    check "$folder: the settings name the log in the local folder" \
      grep -qxF "PathLogFile=$local\\LogFile.log" <(lines "$user_settings")
    check "$folder: the program's folder holds the program alone" [ "$(ls -A "$disk")" = norvane.exe ]
  else
    check "$folder: the user's settings start from the placed ones" \
      grep -qxF 'PathStartFile=C:\placed\start.exe' <(lines "$user_settings")
    check "$folder: the log is kept in the local folder, not where the placed settings say" \
      grep -qxF "The log is saved to $local\\LogFile.log in place of the program's folder" \
      <(lines "$user_log")
    check "$folder: the log names the placed file" \
      grep -qxF "The settings start from $(winepath -w "$disk")\\norvane.ini" <(lines "$user_log")
    check "$folder: the placed file is left as it was" \
      [ "$(cat "$disk/norvane.ini")" = "$placed" ]
  fi
  stop
done
[ $failures = 0 ]
