# Sourced by ./run, scripts/fuzz and scripts/screenshots, from the top of the source tree.

# The names of the kit's programs (programs/programs.list), one blank between them.
program_names() {
  sed -n 's/^\([a-z][a-z0-9]*\) *|.*/\1/p' programs/programs.list | paste -sd ' ' -
}

# demo_options PROGRAM sets the array demo_args to the fistlab-run options of the
# program's demo script in kit/demo/ (its replies, key events and microphone).
demo_options() {
  demo_args=()
  [ -f "kit/demo/$1.replies" ] && demo_args+=(--replies "kit/demo/$1.replies")
  [ -f "kit/demo/$1.events" ] && demo_args+=(--events "kit/demo/$1.events")
  [ -f "kit/demo/$1.microphone" ] && demo_args+=(--microphone "$(cat "kit/demo/$1.microphone")")
  return 0
}
