#!/bin/sh
# Makes the two downloads of a Windows build:
#   package.sh BUILD_DIR STAGE ZIP TOP SETUP -DNAME=VALUE...
# STAGE receives the build's install, which is the portable folder; ZIP is that folder zipped as
# the folder TOP, so that it unpacks into one folder of that name, and SETUP the installer that
# norvane.nsi makes of it, given the -D definitions it names.
set -eu
build=$1 stage=$2 zip=$3 top=$4 setup=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$stage"
mkdir -p "$(dirname "$zip")" "$(dirname "$setup")"
cmake --install "$build" --prefix "$stage" --strip

# The same bytes from every build of a commit: every entry has the commit's time and fixed
# permissions, the entries come in one order, and no owner or further times are stored.
time=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct)}
chmod -R u=rwX,go=rX "$stage"
find "$stage" -exec touch --no-dereference --date="@$time" {} +
# The entries are read through a link named TOP, so that each one's name starts with it.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
ln -s "$stage" "$tree/$top"
(cd "$tree" && find -L "$top" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$zip")

makensis -V2 -INPUTCHARSET UTF8 "-DSTAGE=$stage" "-DOUTFILE=$setup" "$@" "$here/norvane.nsi"
