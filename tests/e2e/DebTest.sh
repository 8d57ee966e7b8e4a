#!/bin/sh
# make deb, then the package as Debian sees it: its name, lintian with no error or warning, its
# control fields and exact list of files, the programs stripped; then unpacked into a scratch root
# (never installed on this machine) and each program started from there as an unprivileged user,
# with a home of its own: nobody when the test runs as root, else the user running it.
#   DebTest.sh SOURCE_DIR BUILD_DIR
# shellcheck disable=SC2086 # lists of files are split on blanks on purpose
set -eu
source_dir=$1
build_dir=$2


fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
# The user nobody must reach the unpacked programs and its home through this folder.
chmod 755 "$work"
unset MAKEFLAGS MFLAGS MAKELEVEL DESTDIR

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
deb=$work/dist/norvane_${version}_amd64.deb
make -s -C "$source_dir" -o build deb BUILD_DIR="$build_dir" DEB_DIST="$work/dist" >/dev/null
[ -f "$deb" ] || fail "make deb made $(ls "$work/dist") instead of ${deb##*/}"

# Errors and warnings fail; the informational tags are shown but let pass. An override would show
# as overridden here, and the package has none.
report=$(lintian --fail-on error,warning --show-overrides "$deb" 2>&1) ||
  fail "lintian on ${deb##*/}: $report"
! printf '%s\n' "$report" | grep -q '^[EWO]: ' || fail "lintian on ${deb##*/}: $report"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = norvane ] || fail "the package is named $(field Package)"
[ "$(field Version)" = "$version" ] || fail "the package has version $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "the package is for $(field Architecture)"
# What dpkg-shlibdeps finds: the C library and the three Qt libraries the programs link.
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
  field Depends | tr ',' '\n' | grep -q "^ *$library (>= " ||
    fail "Depends names no version of $library: $(field Depends)"
done

# Every entry, with its type, mode and owner; links with what they lead to.
expected="d 755 ./ d 755 ./usr/ d 755 ./usr/bin/ d 755 ./usr/lib/ d 755 ./usr/lib/norvane/
d 755 ./usr/share/ d 755 ./usr/share/applications/ d 755 ./usr/share/doc/
d 755 ./usr/share/doc/norvane/ - 644 ./usr/share/doc/norvane/changelog.gz
- 644 ./usr/share/doc/norvane/copyright d 755 ./usr/share/icons/ d 755 ./usr/share/icons/hicolor/
d 755 ./usr/share/icons/hicolor/scalable/ d 755 ./usr/share/icons/hicolor/scalable/apps/
- 644 ./usr/share/icons/hicolor/scalable/apps/norvane.svg d 755 ./usr/share/man/
d 755 ./usr/share/man/man1/ - 644 ./usr/share/man/man1/norvane.1.gz d 755 ./usr/share/metainfo/"
for program in norvane norvane-lite norvane-pilot; do
  metainfo=org.norvane.$(echo "$program" | tr - _).metainfo.xml
  expected="$expected d 755 ./usr/lib/norvane/$program/ - 755 ./usr/lib/norvane/$program/$program
l 777 ./usr/bin/$program->../lib/norvane/$program/$program
- 644 ./usr/share/applications/$program.desktop - 644 ./usr/share/metainfo/$metainfo"
  [ "$program" = norvane ] || expected="$expected l 777 ./usr/share/man/man1/$program.1.gz->norvane.1.gz"
done
expected=$(printf '%s %s %s\n' $expected | LC_ALL=C sort)
# dpkg-deb -c lists: -rwxr-xr-x root/root SIZE DATE TIME PATH [-> TARGET]
actual=$(dpkg-deb -c "$deb" | awk '{
  mode = 0
  for (i = 2; i <= 10; i++) mode = mode * 2 + (substr($1, i, 1) != "-")
  if ($2 != "root/root") print "not owned by root:", $6
  printf "%s %o %s%s\n", substr($1, 1, 1), mode, $6, $7 == "->" ? "->" $8 : ""
}' | LC_ALL=C sort)
[ "$actual" = "$expected" ] ||
  fail "$(printf 'entries of %s:\n%s\nexpected:\n%s' "${deb##*/}" "$actual" "$expected")"

root=$work/root
dpkg-deb -x "$deb" "$root"
# Installed, the package's folders are root's; unpacked by an ordinary user they are that user's,
# so they are made read-only to stand for an install the user cannot write.
[ "$(id -u)" = 0 ] || chmod -R a-w "$root/usr"
head -n 1 "$root/usr/share/doc/norvane/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable format"
[ "$(gzip -dc "$root/usr/share/doc/norvane/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = \
  "$version" ] || fail "the changelog's latest entry is not version $version"

# Each program from the unpacked package, with a home, runtime folder and working folder of its
# own: only these may receive what it writes.
home=$work/home
if [ "$(id -u)" = 0 ]; then
  user=nobody
  as_user="runuser -u nobody --"
else
  user=$(id -un)
  as_user=""
fi
for program in norvane norvane-lite norvane-pilot; do
  ! readelf -S --wide "$root/usr/lib/norvane/$program/$program" | grep -Eq ' \.(symtab|debug_)' ||
    fail "$program keeps its symbols or debugging data"
  rm -rf "$home" "$work/runtime"
  mkdir -m 700 "$home" "$work/runtime"
  [ -z "$as_user" ] || chown nobody "$home" "$work/runtime"
  output=$work/$program.out
  (cd "$home" && exec $as_user env -i HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
    PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program") >"$output" 2>&1 &
  pid=$!
  tries=0
  while :; do
    # The package's folder is read-only to the user: the files go to the user's own folders.
    settings=$(find "$home" -name "$program.ini")
    log=$(find "$home" -name LogFile.log)
    [ -z "$settings" ] || [ -z "$log" ] || break
    kill -0 "$pid" 2>/dev/null || fail "$program from the package ended: $(cat "$output")"
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "$program from the package, as $user: $(cat "$output")"
    sleep 0.1
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  [ "$(stat -c %U "$settings")" = "$user" ] || fail "$settings is not $user's"
  grep -qx "PathLogFile=$log" "$settings" || fail "$settings names another log than $log"
done
echo "${deb##*/}: lintian clean, $(echo "$expected" | wc -l) entries as expected;" \
  "started as $user from $root, its files in its home"
