#!/bin/sh
# make deb: the Debian package of a Linux build, made with dpkg's own tools:
#   build-deb.sh BUILD_DIR OUT_DIR
# The files are those of make install with PREFIX=/usr (CMake's install rules, stripped), without
# the list that make uninstall reads, as dpkg keeps its own; beside them the man page, the
# copyright and the changelog that Debian asks of every package. The dependencies are what
# dpkg-shlibdeps finds the programs linked against.
set -eu
build=$(realpath -- "$1")
out=$(realpath -m -- "$2")
here=$(cd "$(dirname "$0")" && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
logged=$(dpkg-parsechangelog -l "$here/changelog" -S Version)
if [ "$logged" != "$version" ]; then
  echo "packaging/debian/changelog is at version $logged, the build at $version" >&2
  exit 1
fi

# dpkg-shlibdeps and dpkg-gencontrol work in a source tree's debian/ folder; this is one.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/debian"
cp "$here/control" "$here/changelog" "$work/debian/"
package=$work/debian/norvane
umask 022
DESTDIR="$package" cmake --install "$build" --prefix /usr --strip >/dev/null

doc=$package/usr/share/doc/norvane
man=$package/usr/share/man/man1
install -d "$doc" "$man"
install -m 644 "$here/copyright" "$doc/copyright"
# A native package's changelog is changelog.gz. -n: no name or time inside, the same bytes each time.
gzip -9n <"$here/changelog" >"$doc/changelog.gz"
gzip -9n <"$here/norvane.1" >"$man/norvane.1.gz"
ln -s norvane.1.gz "$man/norvane-lite.1.gz"
ln -s norvane.1.gz "$man/norvane-pilot.1.gz"
chmod 644 "$doc/changelog.gz" "$man/norvane.1.gz"

cd "$work"
mkdir debian/norvane/DEBIAN
dpkg-shlibdeps -Tdebian/norvane.substvars debian/norvane/usr/lib/norvane/*/*
dpkg-gencontrol -pnorvane -Pdebian/norvane -Tdebian/norvane.substvars -fdebian/files
(cd "$package" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) \
  >"$package/DEBIAN/md5sums"
chmod 644 "$package/DEBIAN/md5sums"

# The entries' times are the changelog's, so that two builds of one commit give the same package.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l debian/changelog -S Timestamp)}
export SOURCE_DATE_EPOCH
mkdir -p "$out"
dpkg-deb --root-owner-group --build "$package" "$out/norvane_${version}_amd64.deb"
