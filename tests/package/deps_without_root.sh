#!/usr/bin/env bash
# With what a build and a run need installed, scripts/deps asks for nothing: no root,
# no apt, not a word; it names what is missing only when something is. Run as an
# unprivileged user (nobody, on a copy in the temporary folder, when run as root).
#   deps_without_root.sh SOURCE_TREE
set -euo pipefail
deps=$1/scripts/deps
run=()
if [ "$(id -u)" = 0 ]; then
  copy=$(mktemp -d "${TMPDIR:-/tmp}/fistlab-deps.XXXXXX")
  trap 'rm -rf "$copy"' EXIT
  chmod 755 "$copy"
  cp "$deps" "$copy/deps"
  deps=$copy/deps
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
said=$("${run[@]+"${run[@]}"}" "$deps" 2>&1) || { echo "scripts/deps failed: $said" >&2; exit 1; }
[ -z "$said" ] || { echo "scripts/deps said: $said" >&2; exit 1; }
echo "deps_without_root: nothing to install, nothing said"
