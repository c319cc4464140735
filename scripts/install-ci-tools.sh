#!/usr/bin/env bash
# Installs the Debian 12 packages that CI needs on top of what users need
# (scripts/install-deps.sh): lintian, which checks the Debian package, the format and static
# analysis tools of scripts/check-analysis.sh, and Inkscape, which the plot file's test asks
# for its page size and layers.
# Only what is missing is installed; works as root or through sudo.
set -euo pipefail

packages=(
  lintian
  clang-format
  clang-tidy
  cppcheck
  inkscape
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-ci-tools: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "install-ci-tools: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
