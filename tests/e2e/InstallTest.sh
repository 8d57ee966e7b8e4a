#!/bin/sh
# make install into an empty prefix, a first start through the installed launchers, the desktop
# entries and metainfo validated, then make uninstall: only the files the programs wrote may stay
# behind. Then a staged install, as a package is made from: all of it under DESTDIR.
#   InstallTest.sh SOURCE_DIR BUILD_DIR
# shellcheck disable=SC2086 # lists of files are split on blanks on purpose
set -eu
source_dir=$1
build_dir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
# Nothing may reach the real ~/.local, and the calling make's flags and stage are not this make's.
export HOME="$work/home"
unset MAKEFLAGS MFLAGS MAKELEVEL DESTDIR

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files under a folder must be exactly the given ones (relative paths, split on blanks).
#   expect_files FOLDER FILE...
expect_files() {
  folder=$1
  shift
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
  actual=$(cd "$folder" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
  [ "$actual" = "$expected" ] ||
    fail "$(printf 'files under %s:\n%s\nexpected:\n%s' "$folder" "$actual" "$expected")"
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
  metainfo=share/metainfo/org.norvane.$(echo "$program" | tr - _).metainfo.xml
  executable=lib/norvane/$program/$program
  installed="$installed $executable bin/$program $entry $metainfo"
  [ "$(readlink -f "$prefix/bin/$program")" = "$prefix/$executable" ] ||
    fail "bin/$program does not lead to $executable"
  ! readelf -S --wide "$prefix/$executable" | grep -Eq ' \.(symtab|debug_)' ||
    fail "$executable keeps its symbols or debugging data"
  if ! report=$(desktop-file-validate "$prefix/$entry" 2>&1) || [ -n "$report" ]; then
    fail "desktop-file-validate on $entry: $report"
  fi
  report=$(appstreamcli validate --no-net --strict "$prefix/$metainfo" 2>&1) ||
    fail "appstreamcli validate on $metainfo: $report"
  grep -qx "Exec=\"$prefix/bin/$program\"" "$prefix/$entry" || fail "$entry starts another file"
  grep -qx "Icon=norvane" "$prefix/$entry" || fail "$entry shows another icon"
  grep -q "<launchable type=\"desktop-id\">$program.desktop</launchable>" "$prefix/$metainfo" ||
    fail "$metainfo launches another entry"
done
expect_files "$prefix" $installed

# norvane-lite stays unstarted, so that uninstall has a folder to remove whole.
first_start norvane
first_start norvane-pilot
# The folder's lock file stays once a program has run there: the lock is the system's, on it.
written="lib/norvane/norvane/norvane.ini lib/norvane/norvane/LogFile.log
lib/norvane/norvane/norvane.lock lib/norvane/norvane-pilot/norvane-pilot.ini
lib/norvane/norvane-pilot/LogFile.log lib/norvane/norvane-pilot/norvane.lock"
expect_files "$prefix" $installed $written

make -s -C "$source_dir" uninstall PREFIX="$prefix" >/dev/null
expect_files "$prefix" $written
[ ! -e "$prefix/lib/norvane/norvane-lite" ] || fail "uninstall left the folder of norvane-lite"

# Staged: every file under the stage and none at the final place, while the desktop entries and
# the list for uninstall name the final paths. Uninstalling from the stage empties it again.
final=$work/final
stage=$work/stage
make -s -C "$source_dir" -o build install PREFIX="$final" DESTDIR="$stage" BUILD_DIR="$build_dir"
[ ! -e "$final" ] || fail "the staged install wrote to the final place"
staged=""
recorded=""
for file in $installed; do
  staged="$staged ${final#/}/$file"
  [ "$file" = lib/norvane/install_manifest.txt ] || recorded="$recorded $final/$file"
done
expect_files "$stage" $staged
[ "$(LC_ALL=C sort "$stage$final/lib/norvane/install_manifest.txt")" = \
  "$(printf '%s\n' $recorded | LC_ALL=C sort)" ] ||
  fail "the staged list for uninstall names other paths: $(cat "$stage$final/lib/norvane/install_manifest.txt")"
grep -qx "Exec=\"$final/bin/norvane\"" "$stage$final/share/applications/norvane.desktop" ||
  fail "the staged desktop entry starts another file"
[ "$(readlink "$stage$final/bin/norvane")" = ../lib/norvane/norvane/norvane ] ||
  fail "the staged launcher leads elsewhere than beside itself"
make -s -C "$source_dir" uninstall PREFIX="$final" DESTDIR="$stage" >/dev/null
expect_files "$stage"
[ ! -e "$final" ] || fail "uninstalling from the stage touched the final place"
echo "installed, started through the launchers, validated and uninstalled under $prefix;" \
  "staged under $stage and uninstalled from there"
