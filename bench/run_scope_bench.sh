#!/usr/bin/env bash
# The scopes in a real X11 window: Tillamar (kit presets, both orders, scales 1 to 3)
# and Marrowby (multiplier 1, 250 samples to a column, the absolute detector; the
# default scale and scale 1) under Xvfb, hearing a 750 Hz sine source of a PulseAudio
# server, with every core kept busy by a load generator at the lowest priority, and
# Marrowby's trace time on the headless machine beside them.
#   bench/run_scope_bench.sh [BUILD_DIR [SECONDS]]   (default build/release, 24 s a run)
# The screen is 2560x1600, so the default scale is 3.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-24}
. bench/real_window.sh
start_xvfb 2560x1600x24 0
start_pulse 0 "load-module module-sine-source source_name=tone rate=48000 frequency=750" "set-default-source tone"
start_load 0

export SDL_AUDIODRIVER=pulseaudio
for scale in 0 1 2; do
  for order in 4 8; do
    echo "== scale ${scale/#0/default}"
    "$build/bench/sdl_x11_scope_bench" tillamar "$scale" "$seconds" "$order"
  done
done
for scale in 0 1; do
  echo "== scale ${scale/#0/default}"
  "$build/bench/sdl_x11_scope_bench" marrowby "$scale" "$seconds"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

echo "== marrowby on the headless machine"
mkdir -p "$out/headless"
cp kit/PRESET.DTA "$out/headless/"
printf '1\n250\nY\n' >"$out/headless/replies"
printf '%s press Esc\n' "$seconds" >"$out/headless/events"
"$build/programs/fistlab-run" marrowby --dir "$out/headless" --replies "$out/headless/replies" \
  --events "$out/headless/events" --microphone tone:750 --transcript "$out/headless/transcript.txt" >/dev/null
grep -o 'TRACE TIME = *[0-9.]* SEC' "$out/headless/transcript.txt" | sed -n '3,$p' | sort | uniq -c
echo "files: $out"
