#!/usr/bin/env bash
# Installs what is missing of the Debian packages named, as make does before each of its goals:
#   cmake/install-packages.sh PACKAGE...
# As root the missing ones are installed; otherwise the command that installs them is shown and
# the script fails. Without dpkg-query the system is not Debian's, and its packages have other
# names: the script says so and leaves it to the build to find its tools.
set -euo pipefail

if ! command -v dpkg-query >/dev/null; then
  echo "No dpkg-query here, so the packages are not checked; on Debian the build needs: $*" >&2
  exit 0
fi

missing=()
for package; do
  [[ "$(dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null)" == *"install ok installed"* ]] ||
    missing+=("$package")
done
[ ${#missing[@]} = 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
  echo "Some packages are missing. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
