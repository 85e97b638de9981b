#!/usr/bin/env bash
# The README's pictures are what scripts/screenshots makes with this build, byte for
# byte, and every picture the README and the AppStream metadata show is one of them.
#   screenshots_current.sh SOURCE_TREE BUILD_DIR
set -euo pipefail
source_tree=$1
build=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$source_tree/scripts/screenshots" --tools "$build" --out "$out/made" >"$out/log" 2>&1 || { cat "$out/log" >&2; exit 1; }
# docs/ holds other pictures too (the report's pages, taken in a browser).
stale=0
for made in "$out"/made/*.png; do
  picture=$(basename "$made")
  cmp -s "$source_tree/docs/$picture" "$made" || { echo "docs/$picture is stale or missing" >&2; stale=1; }
done
[ $stale = 0 ] || { echo "scripts/screenshots remakes them" >&2; exit 1; }
# The web page's picture is taken in a browser, so scripts/screenshots cannot make it.
taken_in_a_browser="docs/web-page.png"
for page in README.md packaging/metainfo.xml.in; do
  for picture in $(grep -o 'docs/[A-Za-z0-9_-]*\.png' "$source_tree/$page" | sort -u); do
    [ "$picture" = "$taken_in_a_browser" ] && continue
    [ -f "$out/made/${picture#docs/}" ] || { echo "$page shows $picture, which scripts/screenshots does not make" >&2; exit 1; }
  done
done
