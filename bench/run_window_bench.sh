#!/usr/bin/env bash
# The window benchmark: Quenlow in a real X11 window under Xvfb, keyed at 40 WPM from
# another X client through XTest, its sidetone on a PulseAudio null sink whose monitor
# is recorded, with every core kept busy by a load generator (at the lowest priority,
# so the machine's other work goes on).
#   bench/run_window_bench.sh [BUILD_DIR [WORDS]]   (default build/release, 80 words: 2 minutes)
# FISTLAB_BENCH_NICE (default 0) runs the X server, the sound server and the recorder at
# that niceness, as a desktop that puts its interactive programs before background work.
# FISTLAB_BENCH_OVERLOAD=N (default 0) adds N busy loops at niceness 0: a machine with
# more work than cores.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
words=${2:-80}
. bench/real_window.sh
niceness=${FISTLAB_BENCH_NICE:-0}
start_xvfb 1600x1200x24 "$niceness"
start_pulse "$niceness"
parec -d bench.monitor --raw --format=s16le --rate=48000 --channels=1 >"$out/monitor.raw" &
pids+=($!)
start_load "${FISTLAB_BENCH_OVERLOAD:-0}"

SDL_AUDIODRIVER=pulseaudio nice -n "$niceness" "$build/bench/sdl_x11_recorder_bench" "$words" "$out"
sleep 0.5
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores, niceness $niceness"
python3 bench/sidetone_gaps.py "$out/monitor.raw" "$out/sounded.txt"
echo "files: $out"
