#!/usr/bin/env bash
# A new user's first recording, in the window of an installed copy: Quenlow started as
# its menu entry starts it, keyed through the X server (XTest), saved with the
# defaults; the closing screen then offers the analysis and Enter lands in Varnost on
# that very recording. Run on a virtual X server of its own.
#   window_journey.sh BUILD_DIR SCRATCH_PARENT WINDOW_SHOWS FISTLAB_RUN
set -euo pipefail
build=$(realpath "$1")
window_shows=$(realpath "$3")
source_tree_run=$(realpath "$4")
if [ -z "${FISTLAB_JOURNEY_DISPLAY:-}" ]; then
  exec env FISTLAB_JOURNEY_DISPLAY=1 xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$@"
fi
scratch=$(mktemp -d "$(realpath "$2")/window-journey.XXXXXX")
app=""
failed=0
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  if [ $failed = 0 ]; then rm -rf "$scratch"; else echo "window_journey: kept $scratch" >&2; fi
}
trap cleanup EXIT
prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
export HOME=$scratch/home
mkdir "$HOME"
unset XDG_DATA_HOME
# No sound server here: the sidetone goes nowhere. The X11 and D-Bus libraries keep a
# few allocations to the end; the host's own code is leak-checked by test_sdl.
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
folder=$HOME/.local/share/fistlab

fail() {
  failed=1
  echo "FAIL: $*" >&2
  [ -f "$scratch/fistlab.err" ] && sed 's/^/  fistlab: /' "$scratch/fistlab.err" >&2
  exit 1
}
# window_of CLASS: the id of the mapped window of that class, waiting for it.
window_of() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --classname "^$1\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.05
  done
  fail "no window of class $1 appeared"
}
property() {  # WINDOW NAME: its first line (the icon's picture follows it)
  local value
  value=$(xprop -id "$1" "$2")
  echo "${value%%$'\n'*}"
}
key() { xdotool key --delay 30 "$@"; sleep 0.3; }
type_line() {
  [ -z "$1" ] || xdotool type --delay 30 "$1"
  key Return
}

# The menu entry's command, as the desktop runs it: no terminal, its own output kept.
entry=$prefix/share/applications/fistlab-quenlow.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "fistlab quenlow" ] || fail "the entry runs \"$exec_line\""
grep -qx "StartupWMClass=fistlab-quenlow" "$entry" || fail "the entry names no StartupWMClass=fistlab-quenlow"
PATH=$prefix/bin:$PATH $exec_line 2>"$scratch/fistlab.err" &
app=$!

window=$(window_of fistlab-quenlow)
property "$window" WM_CLASS | grep -qF '"fistlab-quenlow", "fistlab-quenlow"' ||
  fail "WM_CLASS: $(property "$window" WM_CLASS)"
property "$window" _NET_WM_ICON | grep -q "Icon (64 x 64)" || fail "no 64x64 icon on the window"
property "$window" WM_NAME | grep -qF "Quenlow - ~/.local/share/fistlab" ||
  fail "the title names the program and its folder: $(property "$window" WM_NAME)"
xdotool windowfocus --sync "$window"
sleep 0.5

# The speed, then "PARIS" keyed on the Space bar at about 12 WPM, then Esc.
type_line 12
sleep 0.5
dot=0.1
for letter in .--. .- .-. .. ...; do
  for ((i = 0; i < ${#letter}; i++)); do
    xdotool keydown space
    [ "${letter:i:1}" = . ] && sleep $dot || sleep 0.3
    xdotool keyup space
    sleep $dot
  done
  sleep 0.2
done
key Escape
sleep 0.5
type_line N   # no playback
type_line Y   # save
type_line ""  # as IM-REC.DAT
for _ in $(seq 100); do
  grep -q "saved" "$scratch/fistlab.err" && break
  sleep 0.05
done
grep -qx "fistlab: saved $folder/IM-REC.DAT" "$scratch/fistlab.err" || fail "the recording was not saved"

# The closing screen: the window stays, and Enter starts the analyzer on the recording.
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "fistlab ended at the save"
key Return
analyzer=$(window_of fistlab-varnost)
property "$analyzer" WM_NAME | grep -qF "Varnost - ~/.local/share/fistlab" ||
  fail "Varnost's title: $(property "$analyzer" WM_NAME)"

# What Varnost shows is what it shows on the headless machine with the name typed.
cp -R "$folder" "$scratch/copy"
printf 'IM-REC.DAT\n' >"$scratch/name.replies"
"$source_tree_run" varnost --dir "$scratch/copy" --replies "$scratch/name.replies" --screens "$scratch/screens" \
  --transcript "$scratch/varnost.txt" 2>/dev/null || true
grep -q "IM-REC.DAT" "$scratch/varnost.txt" || fail "the headless Varnost did not take IM-REC.DAT"
expected=$(ls "$scratch"/screens/*.png | sed -n 2p)
# The free space of the real disk is not the headless machine's.
free_row=$(grep -n "Bytes free" "${expected%.png}.txt" | cut -d: -f1)
"$window_shows" "$analyzer" "$expected" $free_row || fail "Varnost's window does not show IM-REC.DAT loaded"

key Escape 2>/dev/null || true
echo "window_journey: Quenlow saved IM-REC.DAT and Enter opened it in Varnost"
