#!/usr/bin/env bash
# Every page and picture the README and the docs/ pages link to is in the tree, and the
# README stays a front page a newcomer reads through.
#   links_exist.sh SOURCE_TREE
set -euo pipefail
cd "$1"
missing=0
for page in README.md CONTRIBUTING.md docs/*.md; do
  [ -f "$page" ] || continue
  folder=$(dirname "$page")
  # Markdown links and pictures, ](target) or ](target#anchor); web addresses are left out.
  for target in $(grep -o '](\([^)#]*\)' "$page" | sed 's/^](//' | grep -v '^[a-z]*:' | sort -u); do
    [ -e "$folder/$target" ] || { echo "$page links to $target, which does not exist" >&2; missing=1; }
  done
done
lines=$(wc -l <README.md)
[ "$lines" -le 220 ] || { echo "README.md has $lines lines: its details belong in docs/" >&2; missing=1; }
exit $missing
