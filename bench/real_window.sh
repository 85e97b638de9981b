# Sourced by the real-window benchmarks, from the top of the source tree: an X server
# (Xvfb), a PulseAudio server and a load on every core, each ended when the script ends.
# Sets `out` to a fresh folder for the run's files.
out=$(mktemp -d /tmp/fistlab-window-bench.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# start_xvfb SCREEN NICENESS: an X server with one screen (WIDTHxHEIGHTxDEPTH); exports DISPLAY.
start_xvfb() {
  nice -n "$2" Xvfb -displayfd 3 -screen 0 "$1" 3>"$out/display" >"$out/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -1 "$out/display")
}

# start_pulse NICENESS [LINE...]: a sound server whose default sink is a null sink
# named bench, with the configuration lines given added; exports PULSE_SERVER.
start_pulse() {
  local niceness=$1
  shift
  mkdir -p "$out/pulse"
  {
    echo "load-module module-null-sink sink_name=bench rate=48000 channels=1"
    echo "load-module module-native-protocol-unix socket=$out/pulse/native auth-anonymous=1"
    echo "set-default-sink bench"
    printf '%s\n' "$@"
  } >"$out/pulse/bench.pa"
  PULSE_RUNTIME_PATH=$out/pulse HOME=$out/pulse nice -n "$niceness" pulseaudio --daemonize=no -n \
    -F "$out/pulse/bench.pa" --exit-idle-time=-1 --use-pid-file=no >"$out/pulse/log" 2>&1 &
  pids+=($!)
  export PULSE_SERVER=unix:$out/pulse/native
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
}

# start_load OVERLOAD: a busy loop at niceness 19 on every core (on FISTLAB_BENCH_LOAD_CORES
# of them where that is set), and OVERLOAD more at 0.
start_load() {
  for _ in $(seq "${FISTLAB_BENCH_LOAD_CORES:-$(nproc)}"); do
    nice -n 19 bash -c 'while :; do :; done' &
    pids+=($!)
  done
  for _ in $(seq "$1"); do
    bash -c 'while :; do :; done' &
    pids+=($!)
  done
}
