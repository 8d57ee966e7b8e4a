#!/bin/sh
# make install into an empty prefix, a first start through the installed launchers, the desktop
# entries validated, then make uninstall: only the files the programs wrote may stay behind.
#   InstallTest.sh SOURCE_DIR BUILD_DIR
# shellcheck disable=SC2086 # lists of files are split on blanks on purpose
set -eu
source_dir=$1
build_dir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
# Nothing may reach the real ~/.local, and the calling make's flags are not this make's.
export HOME="$work/home"
unset MAKEFLAGS MFLAGS MAKELEVEL

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files under the prefix must be exactly the given ones (relative paths, split on blanks).
expect_files() {
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
  actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
  [ "$actual" = "$expected" ] ||
    fail "$(printf 'files under the prefix:\n%s\nexpected:\n%s' "$actual" "$expected")"
}

# Starts a program through its launcher from another folder, waits for its settings file and log
# to appear beside the real executable, then stops it.
first_start() {
  folder=$prefix/lib/norvane/$1
  output=$work/$1.out
  (cd / && QT_QPA_PLATFORM=offscreen exec "$prefix/bin/$1") >"$output" 2>&1 &
  pid=$!
  tries=0
  until [ -f "$folder/$1.ini" ] && [ -f "$folder/LogFile.log" ]; do
    kill -0 "$pid" 2>/dev/null || fail "$1 ended without writing its files: $(cat "$output")"
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
      kill "$pid"
      fail "$1 wrote no settings file and log beside itself: $(cat "$output")"
    fi
    sleep 0.1
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  grep -qx "PathLogFile=$folder/LogFile.log" "$folder/$1.ini" || fail "$1.ini names another log"
}

# The build is ctest's to do, not this test's: -o build takes it as done.
make -s -C "$source_dir" -o build install PREFIX="$prefix" BUILD_DIR="$build_dir"

installed="lib/norvane/install_manifest.txt share/icons/hicolor/scalable/apps/norvane.svg"
for program in norvane norvane-lite norvane-pilot; do
  entry=share/applications/$program.desktop
  installed="$installed lib/norvane/$program/$program bin/$program $entry"
  [ "$(readlink -f "$prefix/bin/$program")" = "$prefix/lib/norvane/$program/$program" ] ||
    fail "bin/$program does not lead to lib/norvane/$program/$program"
  if ! report=$(desktop-file-validate "$prefix/$entry" 2>&1) || [ -n "$report" ]; then
    fail "desktop-file-validate on $entry: $report"
  fi
  grep -qx "Exec=\"$prefix/bin/$program\"" "$prefix/$entry" || fail "$entry starts another file"
  grep -qx "Icon=norvane" "$prefix/$entry" || fail "$entry shows another icon"
done
expect_files $installed

# norvane-lite stays unstarted, so that uninstall has a folder to remove whole.
first_start norvane
first_start norvane-pilot
written="lib/norvane/norvane/norvane.ini lib/norvane/norvane/LogFile.log
lib/norvane/norvane-pilot/norvane-pilot.ini lib/norvane/norvane-pilot/LogFile.log"
expect_files $installed $written

make -s -C "$source_dir" uninstall PREFIX="$prefix" >/dev/null
expect_files $written
[ ! -e "$prefix/lib/norvane/norvane-lite" ] || fail "uninstall left the folder of norvane-lite"
echo "installed, started through the launchers, validated and uninstalled under $prefix"
