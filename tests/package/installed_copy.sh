#!/usr/bin/env bash
# An installed copy works in the user's own folder, seeded from the kit it ships, while a
# build in the source tree keeps the current folder.
#   installed_copy.sh INSTALLED_BIN_DIR SOURCE_TREE_FISTLAB_RUN KIT_DIR SCRATCH_PARENT
set -euo pipefail
installed=$1
source_tree_run=$2
kit=$3
scratch=$(mktemp -d "$4/installed-copy.XXXXXX")
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
# Readable by the unprivileged user the read-only cases run as.
chmod 755 "$scratch"
cd "$scratch"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
expect_status() {  # EXPECTED ACTUAL WHAT
  [ "$1" = "$2" ] || fail "$3: exit status $2, expected $1"
}
expect_in() {  # TEXT FILE
  grep -qF -- "$1" "$2" || fail "\"$1\" not in $2: $(cat "$2")"
}

for _ in $(seq 60); do echo; done >enter.replies
unset XDG_DATA_HOME

# Enter at every question: the first run makes the folder and copies the kit into it.
mkdir home
folder=$scratch/home/.local/share/fistlab
status=0
HOME=$scratch/home "$installed/fistlab-run" varnost --replies enter.replies --transcript installed.txt 2>first.err ||
  status=$?
expect_status 0 $status "installed fistlab-run varnost"
expect_in "fistlab-run: your files are in $folder (copied in from the kit:" first.err
[ "$(grep -c 'your files are in' first.err)" = 1 ] || fail "the folder is not named exactly once: $(cat first.err)"
for file in "$kit"/*; do
  [ -f "$file" ] || continue
  cmp -s "$file" "$folder/$(basename "$file")" || fail "$(basename "$file") not seeded from the kit"
done

# The same analysis as the source tree's on a copy of the kit.
cp -R "$kit" reference
status=0
"$source_tree_run" varnost --dir reference --replies enter.replies --transcript reference.txt 2>/dev/null || status=$?
expect_status 0 $status "source-tree fistlab-run varnost"
cmp -s installed.txt reference.txt || fail "the installed analysis differs from the source tree's"

# An edited settings file survives the next run; a file the user removed comes back.
printf ' 1\r\n 4\r\n 1\r\n 3\r\n 7\r\n 2\r\n' >"$folder/IM-UNITS.DTA"
cp "$folder/IM-UNITS.DTA" edited.DTA
rm "$folder/IM-SEND.TXT"
HOME=$scratch/home "$installed/fistlab-run" varnost --replies enter.replies --transcript second.txt 2>second.err || true
cmp -s edited.DTA "$folder/IM-UNITS.DTA" || fail "the edited settings file was replaced"
expect_in "fistlab-run: your files are in $folder (copied in from the kit: IM-SEND.TXT)" second.err
expect_in "ENTER WORD SPACE BOUNDARY" second.txt
HOME=$scratch/home "$installed/fistlab-run" varnost --replies enter.replies --transcript third.txt 2>third.err || true
grep -qx "fistlab-run: your files are in $folder" third.err || fail "third run: $(cat third.err)"

# XDG_DATA_HOME, when set, holds the folder.
XDG_DATA_HOME=$scratch/xdg HOME=$scratch/home "$installed/fistlab-run" varnost --replies enter.replies \
  --transcript xdg.txt 2>/dev/null || true
[ -f xdg/fistlab/IM-12.DAT ] || fail "XDG_DATA_HOME/fistlab not seeded"

# --dir names the folder: nothing is made in HOME.
mkdir other-home given
cp "$kit/IM-12.DAT" "$kit/IM-UNITS.DTA" given/
HOME=$scratch/other-home "$installed/fistlab-run" varnost --dir given --replies enter.replies \
  --transcript given.txt 2>given.err || true
[ -z "$(ls -A other-home)" ] || fail "--dir given, yet HOME was written"
expect_in "ENTER WORD SPACE BOUNDARY" given.txt

# The build in the source tree runs in the current folder and leaves HOME alone.
mkdir source-home current
cp "$kit/IM-12.DAT" "$kit/IM-UNITS.DTA" current/
(cd current && HOME=$scratch/source-home "$source_tree_run" varnost --replies ../enter.replies \
  --transcript ../current.txt 2>../current.err) || true
[ -z "$(ls -A source-home)" ] || fail "the source-tree build wrote into HOME"
expect_in "ENTER WORD SPACE BOUNDARY" current.txt
! grep -q "your files are in" current.err || fail "the source-tree build named a folder of its own"

# A HOME that cannot be written, and a folder that cannot: the message and exit 1.
# Root writes anywhere, so these run as nobody then, on a copy of the installed tree in
# a scratch folder of the system's temporary folder: the build tree may lie where
# nobody cannot reach (a checkout in a folder of mode 700).
as_user=()
unwritable=$scratch
unwritable_bin=$installed
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  unwritable=$(mktemp -d "${TMPDIR:-/tmp}/fistlab-nobody.XXXXXX")
  trap 'chmod -R u+w "$scratch" "$unwritable"; rm -rf "$scratch" "$unwritable"' EXIT
  chmod 755 "$unwritable"
  cp -R "$installed/.." "$unwritable/prefix"
  unwritable_bin=$unwritable/prefix/$(basename "$installed")
  if ! "${as_user[@]}" test -x "$unwritable_bin/fistlab-run"; then
    echo "installed_copy: SKIPPED the unwritable folders: nobody cannot reach $unwritable" >&2
    unwritable_bin=""
  fi
fi
if [ -n "$unwritable_bin" ]; then
  mkdir "$unwritable/read-only-home" "$unwritable/read-only-folder-home"
  mkdir -p "$unwritable/read-only-folder-home/.local/share/fistlab"
  chmod 555 "$unwritable/read-only-home" "$unwritable/read-only-folder-home/.local/share/fistlab"
  for command in fistlab-run fistlab; do
    [ -x "$unwritable_bin/$command" ] || continue
    status=0
    HOME=$unwritable/read-only-home ${as_user[@]+"${as_user[@]}"} "$unwritable_bin/$command" varnost 2>ro.err \
      >/dev/null || status=$?
    expect_status 1 $status "$command with a read-only HOME"
    expect_in "$command: cannot create the folder $unwritable/read-only-home/.local/share/fistlab: Permission denied" \
      ro.err
    status=0
    HOME=$unwritable/read-only-folder-home ${as_user[@]+"${as_user[@]}"} "$unwritable_bin/$command" varnost \
      2>ro.err >/dev/null || status=$?
    expect_status 1 $status "$command with a read-only folder"
    expect_in "$command: cannot write in the folder $unwritable/read-only-folder-home/.local/share/fistlab" ro.err
  done
fi

# The installed report reads the settings of the kit it ships when the recording has
# none beside it.
mkdir report-only
cp "$kit/IM-12.DAT" report-only/
status=0
"$installed/fistlab-report" report-only/IM-12.DAT --json report.json 2>report.err || status=$?
expect_status 0 $status "installed fistlab-report"
expect_in "\"settingsFile\": \"$(cd "$installed/.." && pwd -P)/share/fistlab/kit/IM-UNITS.DTA\"" report.json

if [ $failures -ne 0 ]; then
  echo "installed_copy: $failures failed" >&2
  exit 1
fi
echo "installed_copy: all checks passed"
