#!/bin/sh
# make uninstall: removes the files that make install recorded in its list, then each program's
# folder if that left it empty. A program's settings file and log stay where it wrote them, for
# the user to keep or delete.
#   packaging/uninstall.sh PREFIX [DESTDIR]    both absolute, as make install took them
# No -e: a file or folder that is already gone does not keep the rest from being removed.
set -u
prefix=$1
destdir=${2:-}
installed="$destdir$prefix/lib/norvane"
manifest="$installed/install_manifest.txt"
if [ ! -f "$manifest" ]; then
  echo "Norvane is not installed under $destdir$prefix"
  exit 0
fi
while IFS= read -r file || [ -n "$file" ]; do
  rm -fv -- "$destdir$file"
  folder="${file%/*}"
  if [ "${folder%/*}" = "$prefix/lib/norvane" ]; then
    rmdir --ignore-fail-on-non-empty -- "$destdir$folder"
  fi
done <"$manifest"
rm -f -- "$manifest"
rmdir --ignore-fail-on-non-empty -- "$installed"
if [ -d "$installed" ]; then
  echo "Kept the settings files and logs in $installed"
fi
