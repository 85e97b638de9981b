#!/usr/bin/env bash
# The window benchmark: Quenlow in a real X11 window under Xvfb, keyed at 40 WPM from
# another X client through XTest, its sidetone on a null sink of PulseAudio or PipeWire
# whose monitor is recorded with its own timestamps, with every core kept busy by a load
# generator (at the lowest priority, so the machine's other work goes on).
#   bench/run_window_bench.sh [BUILD_DIR [WORDS]]   (default build/release, 80 words: 2 minutes)
# FISTLAB_BENCH_SERVER=pulseaudio (default) or pipewire (with WirePlumber, its PulseAudio
# face for the null sink and the monitor, and a session bus of its own);
# FISTLAB_BENCH_SDL_DRIVER the SDL audio driver (default pulseaudio, or pipewire on
# PipeWire: its own face); FISTLAB_BENCH_LATENCY=low or safe (default, as fistlab).
# FISTLAB_BENCH_NICE (default 0) runs the X server, the sound server and the recorder at
# that niceness, as a desktop that puts its interactive programs before background work.
# FISTLAB_BENCH_PROGRAM_NICE (default FISTLAB_BENCH_NICE) gives the recorder a niceness
# of its own.
# FISTLAB_BENCH_OVERLOAD=N (default 0) adds N busy loops at niceness 0: a machine with
# more work than cores. FISTLAB_BENCH_LOAD_CORES=N keeps only N cores busy (on a virtual
# machine whose host takes its processors away once every one is busy, N below the count
# shows the program without that).
# Beside the recorder, bench/realtime_wakeups times a thread that does nothing but wake
# every quantum at the callback's priority: what the machine lets any sound callback do.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps --bench
build=${1:-build/release}
words=${2:-80}
. bench/real_window.sh
niceness=${FISTLAB_BENCH_NICE:-0}
start_xvfb 1600x1200x24 "$niceness"

server=${FISTLAB_BENCH_SERVER:-pulseaudio}
mkdir -p "$out/pulse"
chmod 700 "$out/pulse"
if [ "$server" = pipewire ]; then
  export XDG_RUNTIME_DIR=$out/pulse PIPEWIRE_RUNTIME_DIR=$out/pulse
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$out/pulse/bus" 4>"$out/pulse/bus.pid"
  pids+=("$(cat "$out/pulse/bus.pid")")
  export DBUS_SESSION_BUS_ADDRESS=$(cat "$out/pulse/bus")
  HOME=$out/pulse nice -n "$niceness" pipewire >"$out/pulse/pipewire.log" 2>&1 &
  pids+=($!)
  sleep 0.5
  HOME=$out/pulse nice -n "$niceness" wireplumber >"$out/pulse/wireplumber.log" 2>&1 &
  pids+=($!)
  HOME=$out/pulse nice -n "$niceness" pipewire-pulse >"$out/pulse/pipewire-pulse.log" 2>&1 &
  pids+=($!)
  export PULSE_SERVER=unix:$out/pulse/pulse/native
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl load-module module-null-sink sink_name=bench rate=48000 channels=1 >/dev/null
  pactl set-default-sink bench
  sdl_driver=${FISTLAB_BENCH_SDL_DRIVER:-pipewire}
  # The monitor read natively at the window's quantum, so that each quantum's samples come
  # as one piece.
  [ "${FISTLAB_BENCH_LATENCY:-safe}" = low ] && quantum=64 || quantum=512
  monitor=(--pipewire bench "$out/monitor.raw" "$out/monitor.times" "$quantum")
else
  cat >"$out/pulse/bench.pa" <<PA
load-module module-null-sink sink_name=bench rate=48000 channels=1
load-module module-native-protocol-unix socket=$out/pulse/native auth-anonymous=1
set-default-sink bench
PA
  PULSE_RUNTIME_PATH=$out/pulse HOME=$out/pulse nice -n "$niceness" pulseaudio --daemonize=no -n -F "$out/pulse/bench.pa" \
    --exit-idle-time=-1 --use-pid-file=no >"$out/pulse/log" 2>&1 &
  pids+=($!)
  export PULSE_SERVER=unix:$out/pulse/native
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  sdl_driver=${FISTLAB_BENCH_SDL_DRIVER:-pulseaudio}
  # The null sink renders in small pieces of its own; a smaller piece here would lower
  # its latency.
  monitor=(bench.monitor "$out/monitor.raw" "$out/monitor.times" 20)
fi
python3 bench/monitor_recorder.py "${monitor[@]}" &
recorder=$!
pids+=($recorder)

start_load "${FISTLAB_BENCH_OVERLOAD:-0}"

# Beside it, what the machine lets a real-time thread do in the same conditions.
"$build/bench/realtime_wakeups" "$((words * 3 / 2))" >"$out/wakeups.txt" &
wakeups=$!
pids+=($wakeups)
SDL_AUDIODRIVER=$sdl_driver nice -n "${FISTLAB_BENCH_PROGRAM_NICE:-$niceness}" "$build/bench/sdl_x11_recorder_bench" "$words" "$out"
sleep 0.5
kill "$recorder"
wait "$recorder" 2>/dev/null || true
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores, niceness $niceness"
echo "sound server $server, SDL audio driver $sdl_driver, latency ${FISTLAB_BENCH_LATENCY:-safe}"
python3 bench/sidetone_gaps.py "$out/monitor.raw" "$out/sounded.txt" "$out/monitor.times" "$out/keys_steady.txt" \
  "$out/switches.txt"
wait "$wakeups"
cat "$out/wakeups.txt"
echo "files: $out"
