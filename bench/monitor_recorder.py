#!/usr/bin/env python3
"""Records the null sink's monitor with its own timestamps: the raw samples (signed
16-bit mono at 48 kHz) and, for every piece that arrived, the monotonic clock's time
of its arrival (the clock std::chrono::steady_clock reads) and the samples so far.
The quickest arrival places the samples on that clock, as the window places a
device's samples (sidetone_gaps.py does the placing). Runs until terminated.

usage: monitor_recorder.py SOURCE OUT.raw OUT.times
"""
import os
import signal
import subprocess
import sys
import time


def main():
    source, raw_path, times_path = sys.argv[1:4]
    # Pieces of 20 ms: the quickest arrival still places them to a fraction of a
    # millisecond, and on PipeWire a smaller piece would shrink the whole graph's
    # quantum below the one the window asks for.
    parec = subprocess.Popen(
        ["parec", "-d", source, "--raw", "--format=s16le", "--rate=48000", "--channels=1", "--latency-msec=20"],
        stdout=subprocess.PIPE,
    )
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(True))
    fd = parec.stdout.fileno()
    received = 0  # bytes: a piece may end inside a sample
    with open(raw_path, "wb") as raw, open(times_path, "w") as times:
        while not stop:
            try:
                data = os.read(fd, 1 << 16)
            except InterruptedError:
                continue
            arrived_ns = time.monotonic_ns()
            if not data:
                break
            raw.write(data)
            received += len(data)
            times.write(f"{arrived_ns} {received // 2}\n")
    parec.terminate()


if __name__ == "__main__":
    main()
