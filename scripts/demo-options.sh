# Sourced by ./run and scripts/screenshots, from the top of the source tree:
# demo_options PROGRAM sets the array demo_args to the fistlab-run options of the
# program's demo script in kit/demo/ (its replies, key events and microphone).
demo_options() {
  demo_args=()
  [ -f "kit/demo/$1.replies" ] && demo_args+=(--replies "kit/demo/$1.replies")
  [ -f "kit/demo/$1.events" ] && demo_args+=(--events "kit/demo/$1.events")
  [ -f "kit/demo/$1.microphone" ] && demo_args+=(--microphone "$(cat "kit/demo/$1.microphone")")
  return 0
}
