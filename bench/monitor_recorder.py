#!/usr/bin/env python3
"""Records the null sink's monitor with its own timestamps: the raw samples (signed
16-bit mono at 48 kHz) and, for every piece that arrived, the monotonic clock's time
of its arrival (the clock std::chrono::steady_clock reads) and the samples so far.
The quickest arrival places the samples on that clock, as the window places a
device's samples (sidetone_gaps.py does the placing). Runs until terminated.

usage: monitor_recorder.py SOURCE OUT.raw OUT.times [PIECE_MS]   (default 20)
"""
import os
import signal
import subprocess
import sys
import time


def main():
    source, raw_path, times_path = sys.argv[1:4]
    # The piece asked for: a sound server that hands over a quantum at once in one piece
    # longer than the quantum hides when the quantum was rendered (see sidetone_gaps.py).
    piece_ms = sys.argv[4] if len(sys.argv) > 4 else "20"
    parec = subprocess.Popen(
        [
            "parec", "-d", source, "--raw", "--format=s16le", "--rate=48000", "--channels=1",
            f"--latency-msec={piece_ms}",
        ],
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
