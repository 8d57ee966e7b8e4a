#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows from Debian's own qt6-base source, once, into a cache
# outside the checkout, and prints the folder it is installed in. A build is reused for as long
# as Qt's version, the options below, the toolchain and the cross compiler stay the same.
#
#   cmake/build-windows-qt.sh            the cache lives in $NORVANE_CACHE or ~/.cache/norvane
#   JOBS=2 cmake/build-windows-qt.sh     compile jobs (default: every core)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
toolchain="$here/mingw-w64-x86_64.cmake"
cache="${NORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/norvane}"
jobs="${JOBS:-$(nproc)}"

# Only what the programs and their tests use: Core, Gui, Widgets, Test, and the Windows and
# offscreen platform plugins. Two traps: tabletevent needs a third-party folder that Debian's
# source package removes, and without direct2d the DirectWrite font database does not link.
options=(
  -release -static -static-runtime -optimize-size
  -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-dbus -no-opengl -no-feature-vulkan -no-icu -no-openssl
  -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-concurrent
  -no-feature-xml -no-feature-tabletevent -no-feature-zstd
  -no-feature-jpeg -no-feature-gif
  -qt-zlib -qt-pcre -qt-libpng -qt-harfbuzz -qt-freetype -qt-doubleconversion
)

# step NAME COMMAND...: one step of the build, its output in the log. The first step that fails
# ends the script, and the log's end on stderr shows that failure: a later step never runs to bury
# it.
step() {
  local name=$1
  shift
  echo "== $name: $*" >>"$log"
  "$@" >>"$log" 2>&1 || {
    local status=$?
    echo "The Qt build for Windows failed at the step '$name'; the end of $log:" >&2
    tail -40 "$log" >&2
    exit "$status"
  }
}

# apt-get source needs deb-src lines; a machine that has none gets Debian's own beside its deb ones.
# What is written to the system's configuration is shown on stderr, as stdout is the prefix alone.
enable_debian_sources() {
  if [ "$(id -u)" != 0 ]; then
    echo "apt-get source qt6-base needs a deb-src line for Debian's archive; add one as root." >&2
    exit 1
  fi
  local list=/etc/apt/sources.list.d/norvane-deb-src.sources
  echo "No deb-src line for Debian's archive; writing $list:" >&2
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ "$sources" = "$list" ] && continue
    sed -n '/^Types:.*deb/,/^$/p' "$sources" | sed 's/^Types:.*/Types: deb-src/'
    echo
  done | tee "$list" >&2
  if [ -f /etc/apt/sources.list ]; then
    local one_line_list=/etc/apt/sources.list.d/norvane-deb-src.list
    echo "and $one_line_list:" >&2
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | tee "$one_line_list" >&2
  fi
  step "update of the package lists" apt-get update -qq
}

qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
upstream="${qt_version%%+*}"
compiler="$(x86_64-w64-mingw32-g++-posix --version | head -1)"
key="$(printf '%s\n' "$qt_version" "$compiler" "${options[*]}" "$(cat "$toolchain")" |
  sha256sum | cut -c1-12)"
prefix="$cache/qt-$upstream-windows-$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/qt-windows.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"
log="$work/build.log"
echo "Building a static Qt $upstream for Windows with $jobs jobs (once; log: $log)" >&2
started=$(date +%s)
cd "$work"
# The source of the installed qt6-base-dev, with Debian's patches applied. A first try that fails
# is what a machine without deb-src lines does.
if ! apt-get source --download-only "qt6-base=$qt_version" >>"$log" 2>&1; then
  enable_debian_sources
  step download apt-get source --download-only "qt6-base=$qt_version"
fi
step unpacking dpkg-source -x --no-check qt6-base_*.dsc src
# Qt's installed CMake files name the toolchain: a copy inside the prefix outlives the checkout.
mkdir -p build "$prefix"
cp "$toolchain" "$prefix/mingw-w64-x86_64.cmake"
# The host Qt's tools run in the build; its CMake files are where its libraries are.
host_cmake="$(qtpaths6 --query QT_INSTALL_LIBS)/cmake"
cd build
step configure ../src/configure -prefix "$prefix" "${options[@]}" -- \
  -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH_CMAKE_DIR="$host_cmake"
step build cmake --build . --parallel "$jobs"
step install cmake --install .
cd "$cache"
cp "$log" "$prefix/build.log"
echo "$(( $(date +%s) - started )) s with $jobs jobs" >"$prefix/.complete"
rm -rf "$work"
echo "$prefix"
