#!/usr/bin/env bash
# hour_microphone.sh BUILD: the headless machine with an hour of keying at 48 kHz (12 dB,
# 25 WPM) at its microphone, with the peak memory and time of each run: Quenlow keyed
# by the audio key for the hour, and Tillamar's demo reading the sound card.
set -euo pipefail
build=$(realpath "$1")
kit=$(realpath "$(dirname "$0")/../kit")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/tone_detector_bench" --write-hour-file "$work/hour.wav"
cp -R "$kit/." "$work/dir"
printf '40\nN\nY\n\n' >"$work/quenlow.replies"
printf '3601 press Esc\n' >"$work/quenlow.events"
measure() {
  /usr/bin/time -f "%M %e" -o "$work/time.txt" "$build/programs/fistlab-run" "$@" --dir "$work/dir" \
    --microphone "$work/hour.wav" --transcript /dev/null 2>/dev/null
  read -r kilobytes seconds <"$work/time.txt"
  awk -v kb="$kilobytes" -v s="$seconds" -v what="$1" \
    'BEGIN { printf "%s: peak memory %.1f MB, %.1f s\n", what, kb / 1024, s }'
}
measure quenlow --key audio --replies "$work/quenlow.replies" --events "$work/quenlow.events" --max-seconds 3700
measure tillamar --replies "$kit/demo/tillamar.replies" --events "$kit/demo/tillamar.events"
