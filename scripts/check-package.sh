#!/usr/bin/env bash
# Builds the Debian package from a built tree, as the README does, and holds it to lintian:
# any error or warning fails. Overrides, where a tag does not apply, are installed with the
# package and say why.
# Usage: scripts/check-package.sh [BUILD_DIR]   (default: build, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
command -v lintian >/dev/null ||
  { echo "check-package: lintian is missing (scripts/install-ci-tools.sh installs it)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name 'quillora_*.deb')
[ -n "$deb" ] || { echo "check-package: cpack made no package" >&2; exit 1; }
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb"; then
  echo "check-package: lintian finds fault with $(basename "$deb")" >&2
  exit 1
fi
echo "check-package: $(basename "$deb") is lintian-clean"
