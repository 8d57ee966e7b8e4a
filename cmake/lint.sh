#!/usr/bin/env bash
# clang-tidy 14 with the checks the .clang-tidy files enable, in parallel, over the sources of a
# build's compile database in the folders named and the headers there; any finding fails.
#   cmake/lint.sh BUILD JOBS FOLDER...
#   cmake/lint.sh --windows-beside LINUX_BUILD BUILD JOBS FOLDER...
# With --windows-beside, BUILD is a cross build for Windows, and only its sources that LINUX_BUILD
# does not compile are linted. clang parses them for the cross compiler's target, with that
# compiler's own C++ headers: clang 14 does not find mingw-w64's posix-threads ones itself.
set -euo pipefail
cd "$(dirname "$0")/.."

beside=
if [ "${1:-}" = --windows-beside ]; then
  beside=$2
  shift 2
fi
build=$1
jobs=$2
shift 2

# A regular expression of a path, as clang-tidy and run-clang-tidy take them.
as_pattern() { sed 's/[][\\.*^$+?(){}|]/\\&/g'; }
in_folders="^$(pwd | as_pattern)/($(IFS='|' && echo "$*"))/"
sources() {
  grep -o '"file": "[^"]*"' "$1/compile_commands.json" | cut -d'"' -f4 | grep -E "$in_folders" |
    sort -u
}

options=()
if [ -z "$beside" ]; then
  files=("$in_folders")
else
  mapfile -t files < <(comm -13 <(sources "$beside") <(sources "$build") | as_pattern |
    sed 's/.*/^&$/')
  compiler="$(grep -m1 -o '"command": "[^ ]*' "$build/compile_commands.json" | cut -d'"' -f4)"
  # mingw-w64's headers make their constants' literals by pasting a lowercase l onto them
  # (__MSABI_LONG), which clang-tidy takes for a literal of ours: they get the same long's L.
  options=(-extra-arg="--target=$("$compiler" -dumpmachine)" -extra-arg=-nostdlibinc
    '-extra-arg=-D__MSABI_LONG(x)=x##L')
  # Its search list but for GCC's own headers (intrinsics, fixed system headers): clang has its own.
  while read -r folder; do
    options+=(-extra-arg="-isystem$folder")
  done < <("$compiler" -E -x c++ -v /dev/null 2>&1 |
    sed -n '/^#include <...> search starts here:/,/^End of search list/s/^ //p' |
    grep -Ev '/lib/gcc/[^/]+/[^/]+/include(-fixed)?$')
fi
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "${options[@]}" -header-filter="$in_folders" \
  "${files[@]}"
