#!/usr/bin/env bash
# Runs the window tests of test_sdl on a virtual X server whose screen is readable as
# a file, so that they can compare a screenshot of the real window, and the real
# fistlab's window keyed through XTest.
set -euo pipefail
test_sdl=$1
fb_dir=$(mktemp -d)
trap 'rm -rf "$fb_dir"' EXIT
# The X11, D-Bus and GL libraries keep a few allocations to the end; the leak check of
# the host's own code is done by the same tests under the dummy driver.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
FISTLAB_XVFB_FBDIR=$fb_dir xvfb-run -a -s "-screen 0 1600x1200x24 -fbdir $fb_dir" \
  "$test_sdl" --gtest_filter='XvfbWindowTest.*:*XvfbRecorderEndTest.*:XvfbWindowErrorTest.*'
