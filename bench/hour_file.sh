#!/usr/bin/env bash
# hour_file.sh BUILD: fist-from-audio over an hour of keying at 48 kHz (12 dB, 25 WPM),
# with its peak memory and its time against the hour.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/tone_detector_bench" --write-hour-file "$work/hour.wav"
/usr/bin/time -f "%M %e" -o "$work/time.txt" "$build/tools/fist-from-audio" "$work/hour.wav" "$work/IM-HOUR.DAT"
read -r kilobytes seconds <"$work/time.txt"
awk -v kb="$kilobytes" -v s="$seconds" \
  'BEGIN { printf "peak memory %.1f MB, %.1f s for 3600 s of sound: %.0f times faster than real time\n", kb / 1024, s, 3600 / s }'
