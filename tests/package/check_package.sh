#!/usr/bin/env bash
# Checks a built package: lintian finds no error or warning, its files are exactly those
# of files.txt, its dependencies were computed, its version is every command's own,
# every program has a menu entry, and, unpacked into a scratch root, the installed copy
# works in the user's own folder (installed_copy.sh).
#   check_package.sh PACKAGE.deb SOURCE_TREE_FISTLAB_RUN
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
deb=$(realpath "$1")
source_tree_run=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"

lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>/dev/null ||
  { echo "check_package: lintian reports errors or warnings" >&2; exit 1; }

dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./|/|' | LC_ALL=C sort >"$scratch/packaged.txt"
# The docs/ pages and pictures go as they are in the tree; every other file is listed.
docs=/usr/share/doc/fistlab/docs/
grep -v "^$docs" "$scratch/packaged.txt" >"$scratch/files.txt" || true
if ! diff -u "$here/files.txt" "$scratch/files.txt"; then
  echo "check_package: the package's files differ from tests/package/files.txt (- expected, + packaged)" >&2
  exit 1
fi
(cd "$here/../../docs" && ls -- *.md *.png) | sed "s|^|$docs|" | LC_ALL=C sort >"$scratch/docs.txt"
if ! grep "^$docs" "$scratch/packaged.txt" | diff -u "$scratch/docs.txt" -; then
  echo "check_package: the package's docs/ differ from the tree's (- tree, + packaged)" >&2
  exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
  *libsdl2*libstdc++*) ;;
  *) echo "check_package: dependencies not computed from the binaries: \"$depends\"" >&2; exit 1 ;;
esac

dpkg-deb -x "$deb" "$scratch/root"
version=$(dpkg-deb -f "$deb" Version)
for path in "$scratch"/root/usr/bin/*; do
  command=$(basename "$path")
  said=$("$path" --version)
  [ "$said" = "$command $version" ] || { echo "check_package: $command --version says \"$said\", package $version" >&2; exit 1; }
done

# A menu entry for every program the kit runs.
programs=$("$scratch/root/usr/bin/fistlab-run" --help | sed -n 's/.*One of: //p')
[ -n "$programs" ] || { echo "check_package: fistlab-run --help lists no programs" >&2; exit 1; }
for program in $programs; do
  [ -f "$scratch/root/usr/share/applications/fistlab-$program.desktop" ] ||
    { echo "check_package: no menu entry for $program" >&2; exit 1; }
done

"$here/installed_copy.sh" "$scratch/root/usr/bin" "$source_tree_run" "$here/../../kit" "$scratch"
echo "check_package: $(basename "$deb") passed"
