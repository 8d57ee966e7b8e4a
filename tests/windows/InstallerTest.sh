#!/usr/bin/env bash
# The installer under Wine, as a user without administrator rights runs it, in a Wine folder made
# afresh for each run:
#   InstallerTest.sh PACKAGES_DIR VERSION WINE_FOLDER SESSION_START_SWITCH CLOSE_PROGRAM
#     WINDOW_TEXTS
# First the zip, unpacked as a user unpacks it, and the installer's window, as a user reads it.
# Run silently it puts the programs, their Start-menu shortcuts and the uninstall registration in
# place; the installed norvane.exe writes its settings and log in its own folder, and cannot be
# uninstalled while it runs; an install over it keeps those files and the choice to start at
# sign-in; while any one of the three programs runs, neither the uninstaller nor the installer
# changes a thing; the silent uninstaller removes the programs, the shortcuts and the
# registration, and keeps the settings and the log. Then the install for all users (/AllUsers,
# which Wine's user may run as its administrator): the programs under Program Files, the shortcuts
# in everyone's Start menu, the registration in HKLM, and the user's own start at sign-in left to
# the user; norvane.exe started from its folder, which is read-only as Program Files is to a user
# on Windows; the uninstall keeping the user's files. Throughout, the installer and the programs,
# which switch their own start at sign-in (SESSION_START_SWITCH does it as they do), agree on it:
# norvane.exe takes the installer's value for its own; the value a program writes for itself is
# the one the installer writes, which an install over it keeps and the uninstaller removes, while
# a copy's elsewhere is left alone. Needs a display.
set -uo pipefail
packages=$1 version=$2 switch=$4 close=$5 window_texts=$6
zip="$packages/norvane-$version-windows-x64.zip"
top="norvane-$version"
setup="$packages/norvane-$version-setup.exe"
# Wine's menu builder stays off: it would copy the Wine folder's Start menu into the desktop's.
export WINEPREFIX=$3 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
programs=(norvane norvane-lite norvane-pilot)
names=("Norvane" "Norvane Lite" "Norvane Pilot")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane'
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

# How long a program, the installer or a state waited for may take, in seconds: long enough for a
# machine held to two cores under load, as the checks wait on states and not on the time.
patience=600
failures=0
check() { # check WHAT COMMAND...: runs COMMAND, and counts a failure unless it succeeds
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
# Wine's processes of this Wine folder have all ended: the uninstaller goes on in a copy of itself.
settle() { wineserver -w; }
windows_folder() { wine cmd /c echo "%$1%" | tr -d '\r'; }
# Where Debian's 32-bit Wine is installed, `wine reg` is the 32-bit reg, which sees the registry's
# 32-bit view unless told otherwise; the programs and the installer write the 64-bit one.
reg() { wine reg "$@" /reg:64; }
# The data of one registry value, as reg query prints it; nothing when there is no such value.
registry_value() {
  reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# Closes each running copy of a program as taskkill does: close_program NAME.exe [--at-once]
close_program() { wine "$close" "$@"; }
# Switches or checks a program's start at sign-in as the program does: program_switch PROGRAM
# EXECUTABLE on|off|check, EXECUTABLE a Windows path, handed over with forward slashes as Qt names
# the running program's file.
program_switch() { wine "$switch" "$1" "${2//\\//}" "$3"; }
# Runs an installer or an uninstaller, and succeeds if its script stopped it: NSIS's code 2 (and
# not timeout's 124, which is a box waiting for an answer that no one gives).
stops() { timeout "$patience" "$@"; [ $? = 2 ]; }
within_a_hundredth() { local off=$(($1 - $2)); [ $((${off#-} * 100)) -le "$2" ]; }
lacks() { ! grep -qiF -- "$1" <<<"$2"; }
# A file of the portable folder, as the zip holds it.
in_zip() { unzip -p "$zip" "$top/$1"; }
# The text of a shortcut's target in the .lnk file, in either of the encodings Windows stores.
shortcut_names() { { strings -a "$1"; strings -a -el "$1"; } | grep -ixF -- "$2" >/dev/null; }

# A run that was killed may have left the folder read-only.
[ "$(id -u)" != 0 ] || chattr -R -i "$WINEPREFIX" 2>/dev/null
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
settle
local_data=$(windows_folder LOCALAPPDATA)
install_dir="$local_data\\Programs\\Norvane"
installed=$(winepath -u "$install_dir")
start_menu=$(winepath -u "$(windows_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
work=$(mktemp -d)
started='' started_name=''
# Ends the program started last, if it still runs: at the end of its case, and of the script.
end_started() {
  [ -n "$started" ] || return 0
  close_program "$started_name" --at-once
  wait "$started" 2>/dev/null
  started=''
}
# A folder made read-only: with chattr for root, whom permissions do not stop, else with chmod.
read_only=()
make_read_only() {
  read_only+=("$1")
  if [ "$(id -u)" = 0 ]; then chattr +i "$1"; else chmod a-w "$1"; fi
}
writable_again() {
  local f
  for f in "${read_only[@]}"; do
    if [ "$(id -u)" = 0 ]; then chattr -i "$f"; else chmod u+w "$f"; fi
  done
  read_only=()
}
trap 'end_started; writable_again; rm -rf "$work"' EXIT

# What an install into the Windows folder DIR (UNIX_DIR here) registers under KEY, HKCU's or HKLM's.
check_registration() { # check_registration KEY DIR UNIX_DIR
  local key=$1 dir=$2 unix=$3 root=${1%%\\*}
  check "registered as Norvane in $root" test "$(registry_value "$key" DisplayName)" = Norvane
  check "registered with version $version" \
    test "$(registry_value "$key" DisplayVersion)" = "$version"
  check "registered with a publisher" test -n "$(registry_value "$key" Publisher)"
  check "registered with norvane.exe's icon" \
    test "$(registry_value "$key" DisplayIcon)" = "$dir\\norvane\\norvane.exe,0"
  check "registered with its folder" test "$(registry_value "$key" InstallLocation)" = "$dir"
  check "registered uninstaller is there" \
    test "$(registry_value "$key" UninstallString)" = "\"$dir\\uninstall.exe\"" -a -f "$unix/uninstall.exe"
  local kilobytes bytes
  kilobytes=$(($(registry_value "$key" EstimatedSize)))
  bytes=$(cat "$unix"/*/*.exe "$unix"/*.txt | wc -c)
  check "registered size $kilobytes KB is that of the installed files, $bytes bytes" \
    within_a_hundredth $((kilobytes * 1024)) "$bytes"
}

# The zip's files installed in DIR (UNIX_DIR here), and a shortcut to each program in the Start
# menu folder MENU.
check_files() { # check_files DIR UNIX_DIR MENU
  local dir=$1 unix=$2 menu=$3 i p f
  for i in "${!programs[@]}"; do
    p=${programs[$i]}
    check "$p.exe installed, the zip's own file" cmp -s "$unix/$p/$p.exe" <(in_zip "$p/$p.exe")
    check "Start-menu shortcut ${names[$i]} to $p.exe" \
      shortcut_names "$menu/Norvane/${names[$i]}.lnk" "$dir\\$p\\$p.exe"
  done
  for f in README.txt LICENSE.txt; do
    check "$f installed, the zip's own file" cmp -s "$unix/$f" <(in_zip "$f")
  done
}

echo "== the zip unpacked into an empty folder"
unpacked=$work/unpacked
mkdir "$unpacked"
unzip -q "$zip" -d "$unpacked"
check "the zip unpacks into one folder, $top" test "$(LC_ALL=C ls -A "$unpacked")" = "$top"
check "$top holds the three programs' folders, the licence and the read-me" \
  test "$(LC_ALL=C ls -A "$unpacked/$top" | tr '\n' ' ')" = "LICENSE.txt README.txt norvane norvane-lite norvane-pilot "
for p in "${programs[@]}"; do
  check "$top/$p holds $p.exe alone" test "$(ls -A "$unpacked/$top/$p")" = "$p.exe"
done
rm -rf "$unpacked"

echo "== the installer's window"
wine "$setup" >/dev/null 2>&1 &
shown=$(wine "$window_texts" "Norvane Setup" "Next" | tr -d '\r')
close_program "$(basename "$setup")" --at-once
settle
check "the installer's window opens" test -n "$shown"
check "the installer says Norvane $version under its pages" grep -qx "Norvane $version *" <<<"$shown"
check "the installer shows no installer tool's name" lacks Nullsoft "$shown"

echo "== silent install into $install_dir"
wine "$setup" /S
settle
check_files "$install_dir" "$installed" "$start_menu"
check_registration "$uninstall_key" "$install_dir" "$installed"
check "no registration for all users" test -z "$(registry_value "$machine_key" DisplayName)"
check "no start at sign-in unless chosen" test -z "$(registry_value "$run_key" Norvane)"

echo "== the installed norvane.exe, started from another folder; uninstalling it meanwhile; closed"
(cd "$work" && exec timeout "$patience" wine "$installed/norvane/norvane.exe") &
running=$!
for _ in $(seq $((patience * 2))); do
  [ -s "$installed/norvane/norvane.ini" ] && [ -e "$installed/norvane/norvane.lock" ] && break
  sleep 0.5
done
# In place (_?=), so that wine returns once the uninstaller ends, while norvane.exe still runs.
wine "$installed/uninstall.exe" /S "_?=$install_dir"
check "uninstall stops while norvane.exe runs: the program stays" \
  test -f "$installed/norvane/norvane.exe" -a -e "$start_menu/Norvane/Norvane.lnk"
check "uninstall stops while norvane.exe runs: the registration stays" \
  test "$(registry_value "$uninstall_key" DisplayName)" = Norvane
check "norvane.exe found running, to be closed" close_program norvane.exe
check "norvane.exe ends when its window is closed" wait "$running"
settle
check "settings written beside norvane.exe" test -s "$installed/norvane/norvane.ini"
check "log written beside norvane.exe" test -s "$installed/norvane/LogFile.log"
check "nothing written in the folder it was started from" test -z "$(ls -A "$work")"
cp "$installed/norvane/norvane.ini" "$installed/norvane/LogFile.log" "$work/"

echo "== silent install over it, after an earlier one chose to start at sign-in"
reg add "$run_key" /v Norvane /d '"C:\elsewhere\norvane.exe"' /f >/dev/null 2>&1
wine "$setup" /S
settle
check "start at sign-in kept, with the installed norvane.exe" \
  test "$(registry_value "$run_key" Norvane)" = "\"$install_dir\\norvane\\norvane.exe\""
check "norvane.exe takes the installer's start at sign-in for its own" \
  program_switch norvane "$install_dir\\norvane\\norvane.exe" check
for f in norvane.ini LogFile.log; do
  check "$f kept by the install" cmp -s "$installed/norvane/$f" "$work/$f"
done

# What an install puts in place: its files, which the zip holds too, the uninstaller and the
# shortcuts. mark_install gives them all one time of its own, so that a file replaced with the
# same bytes shows too; install_whole names whatever is not in place as marked, and the
# registration and the start at sign-in (which the install over the first one chose).
marked=946684800
install_files=(norvane/norvane.exe norvane-lite/norvane-lite.exe norvane-pilot/norvane-pilot.exe
  README.txt LICENSE.txt)
placed=("${install_files[@]/#/$installed/}" "$installed/uninstall.exe")
for name in "${names[@]}"; do placed+=("$start_menu/Norvane/$name.lnk"); done
mark_install() { touch -d "@$marked" "${placed[@]}"; }
install_whole() {
  local f missing=()
  for f in "${install_files[@]}"; do
    cmp -s "$installed/$f" <(in_zip "$f") || missing+=("$f")
  done
  for f in "${placed[@]}"; do
    [ "$(stat -c %Y "$f" 2>/dev/null)" = "$marked" ] ||
      missing+=("$(basename "$f") (gone or rewritten)")
  done
  [ "$(registry_value "$uninstall_key" UninstallString)" = "\"$install_dir\\uninstall.exe\"" ] ||
    missing+=(registration)
  [ "$(registry_value "$run_key" Norvane)" = "\"$install_dir\\norvane\\norvane.exe\"" ] ||
    missing+=("start at sign-in")
  [ ${#missing[@]} = 0 ] || echo "  not in place: ${missing[*]}"
  [ ${#missing[@]} = 0 ]
}

echo "== each program running in its folder: uninstalling it, then installing over it"
for i in "${!programs[@]}"; do
  p=${programs[$i]}
  folder=$installed/$p
  # Left by an earlier start; the program makes it anew once it runs, and writes its settings.
  rm -f "$folder/norvane.lock"
  before=$(ls -A "$folder")
  mark_install
  (cd "$folder" && exec timeout "$patience" wine "$p.exe") &
  started=$! started_name=$p.exe
  for _ in $(seq $((patience * 2))); do
    [ -s "$folder/$p.ini" ] && [ -e "$folder/norvane.lock" ] && break
    sleep 0.5
  done
  check "$p.exe runs" test -s "$folder/$p.ini" -a -e "$folder/norvane.lock"
  check "uninstall stops while $p.exe runs" \
    stops wine "$installed/uninstall.exe" /S "_?=$install_dir"
  check "uninstall while $p.exe runs leaves the install whole" install_whole
  check "install stops while $p.exe runs" stops wine "$setup" /S
  check "install while $p.exe runs replaces nothing" install_whole
  end_started
  # What the start wrote goes again, so that the folders of the programs not started before are
  # empty for the uninstall below.
  comm -13 <(echo "$before") <(ls -A "$folder") | while read -r f; do rm -f "$folder/$f"; done
done
settle

echo "== norvane-lite.exe and a copy of norvane-pilot.exe elsewhere switched to start at sign-in"
lite_exe="$install_dir\\norvane-lite\\norvane-lite.exe"
pilot_elsewhere='C:\elsewhere\norvane-pilot.exe'
check "norvane-lite.exe switched on" program_switch norvane-lite "$lite_exe" on
check "norvane-lite.exe's start at sign-in as the installer writes norvane.exe's" \
  test "$(registry_value "$run_key" Norvane-lite)" = "\"$lite_exe\""
check "the copy of norvane-pilot.exe switched on" program_switch norvane-pilot "$pilot_elsewhere" on

echo "== silent uninstall"
wine "$installed/uninstall.exe" /S
settle
for i in "${!programs[@]}"; do
  p=${programs[$i]}
  check "$p.exe removed" test ! -e "$installed/$p/$p.exe"
  check "shortcut ${names[$i]} removed" test ! -e "$start_menu/Norvane/${names[$i]}.lnk"
done
check "Start-menu folder removed" test ! -e "$start_menu/Norvane"
check "empty program folders removed" test ! -e "$installed/norvane-lite" -a ! -e "$installed/norvane-pilot"
for f in uninstall.exe README.txt LICENSE.txt; do
  check "$f removed" test ! -e "$installed/$f"
done
check "registration removed" test -z "$(registry_value "$uninstall_key" DisplayName)"
check "start at sign-in removed" test -z "$(registry_value "$run_key" Norvane)"
check "norvane-lite.exe's start at sign-in removed" \
  test -z "$(registry_value "$run_key" Norvane-lite)"
check "the start at sign-in of the copy elsewhere kept" \
  test "$(registry_value "$run_key" Norvane-pilot)" = "\"$pilot_elsewhere\""
program_switch norvane-pilot "$pilot_elsewhere" off
for f in norvane.ini LogFile.log; do
  check "$f kept by the uninstall" cmp -s "$installed/norvane/$f" "$work/$f"
done

echo "== silent install for all users, beside the user's own start at sign-in of another Norvane"
# The user's files of the install for the user alone are checked; they would be found below.
rm -rf "$installed"
# ProgramW6432 is the 64-bit programs' folder in a 32-bit cmd too, where ProgramFiles is not.
all_dir="$(windows_folder ProgramW6432)\\Norvane"
all_installed=$(winepath -u "$all_dir")
common_menu=$(winepath -u "$(windows_folder ALLUSERSPROFILE)\\Microsoft\\Windows\\Start Menu\\Programs")
profile=$(winepath -u "$(windows_folder USERPROFILE)")
elsewhere='"C:\elsewhere\norvane.exe"'
reg add "$run_key" /v Norvane /d "$elsewhere" /f >/dev/null 2>&1
wine "$setup" /S /AllUsers
settle
check_files "$all_dir" "$all_installed" "$common_menu"
check_registration "$machine_key" "$all_dir" "$all_installed"
check "no registration for the user alone" test -z "$(registry_value "$uninstall_key" DisplayName)"
check "no shortcuts in the user's own Start menu" test ! -e "$start_menu/Norvane"
check "the user's own start at sign-in left alone" \
  test "$(registry_value "$run_key" Norvane)" = "$elsewhere"
check "no start at sign-in for every user" \
  test -z "$(registry_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Run' Norvane)"

echo "== norvane.exe installed for all users, in its read-only folder, started by the user"
folder=$all_installed/norvane
make_read_only "$folder"
mkdir "$work/start"
(cd "$work/start" && exec timeout "$patience" wine "$folder/norvane.exe") >"$work/norvane.out" 2>&1 &
started=$! started_name=norvane.exe
for _ in $(seq $((patience * 2))); do
  settings=$(find "$profile" -name norvane.ini) log=$(find "$profile" -name LogFile.log)
  [ -s "$settings" ] && [ -s "$log" ] && break
  sleep 0.5
done
check "settings written in the user's profile: $settings" test -s "$settings"
check "log written in the user's profile: $log" test -s "$log"
end_started
settle
writable_again
check "nothing written beside norvane.exe" test "$(ls -A "$folder")" = norvane.exe
check "nothing written in the folder it was started from" test -z "$(ls -A "$work/start")"
cp "$settings" "$log" "$work/"

echo "== silent install for all users over it, after norvane.exe was switched to start at sign-in"
this_one="\"$all_dir\\norvane\\norvane.exe\""
check "norvane.exe switched on" program_switch norvane "$all_dir\\norvane\\norvane.exe" on
check "norvane.exe's start at sign-in as the installer writes it" \
  test "$(registry_value "$run_key" Norvane)" = "$this_one"
wine "$setup" /S /AllUsers
settle
check "the start at sign-in of this install kept" test "$(registry_value "$run_key" Norvane)" = "$this_one"
# Started by its path in other letters, which Windows' paths allow: the same program still.
lite_path="$all_dir\\norvane-lite\\norvane-lite.exe"
check "norvane-lite.exe switched on, by its path in small letters" \
  program_switch norvane-lite "${lite_path,,}" on

echo "== silent uninstall for all users"
wine "$all_installed/uninstall.exe" /S
settle
check "removed from Program Files" test ! -e "$all_installed"
check "shortcuts removed from everyone's Start menu" test ! -e "$common_menu/Norvane"
check "registration removed from HKLM" test -z "$(registry_value "$machine_key" DisplayName)"
check "the user's start at sign-in of it removed" test -z "$(registry_value "$run_key" Norvane)"
check "the user's start at sign-in of its norvane-lite.exe removed" \
  test -z "$(registry_value "$run_key" Norvane-lite)"
check "the user's settings kept by the uninstall" cmp -s "$settings" "$work/${settings##*/}"
check "the user's log kept by the uninstall" cmp -s "$log" "$work/${log##*/}"

wineserver -k 2>/dev/null
echo "$failures failed"
[ "$failures" = 0 ]
