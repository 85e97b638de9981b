#!/usr/bin/env bash
# The manual pages are written for users: every section a page of a command has, and
# no folder of the machine that built them.
#   manual_pages.sh MAN_DIR SOURCE_TREE BUILD_DIR
set -euo pipefail
man_dir=$1
failures=0
for page in "$man_dir"/*.1.gz; do
  name=$(basename "$page" .1.gz)
  text=$(zcat "$page")
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -qx "\.SH \"\?$section\"\?" <<<"$text" || { echo "$name(1) has no $section" >&2; failures=1; }
  done
  for folder in "$2" "$3"; do
    if grep -qF "$folder" <<<"$text"; then
      echo "$name(1) names $folder" >&2
      failures=1
    fi
  done
done
exit $failures
