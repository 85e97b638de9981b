#!/usr/bin/env python3
"""Records the null sink's monitor with its own timestamps: the raw samples (signed
16-bit mono at 48 kHz) and, for every piece that arrived, the monotonic clock's time
of its arrival (the clock std::chrono::steady_clock reads) and the samples so far.
The quickest arrival places the samples on that clock, as the window places a
device's samples (sidetone_gaps.py does the placing). Runs until terminated.

usage: monitor_recorder.py SOURCE OUT.raw OUT.times [PIECE_MS]   (default 20)
       monitor_recorder.py --pipewire SINK OUT.raw OUT.times QUANTUM_FRAMES

On PipeWire the monitor is read by PipeWire's own recorder at the window's quantum: its
PulseAudio face, asked for small pieces, held up the whole graph about once a second,
the window's callbacks with it.
"""
import os
import signal
import subprocess
import sys
import time


def main():
    # The piece asked for: a sound server that hands over a quantum at once in one piece
    # longer than the quantum hides when the quantum was rendered (see sidetone_gaps.py).
    if sys.argv[1] == "--pipewire":
        sink, raw_path, times_path, quantum = sys.argv[2:6]
        # Unbuffered, so that each quantum leaves as it comes, and as root at real-time
        # priority below the window's, so that the recorder's own late cycles do not cut
        # pieces out of the recording.
        command = [
            "stdbuf", "-o0", "pw-cat", "--record", "--target", sink, "-P",
            "stream.capture.sink=true", "--rate=48000", "--channels=1", "--format=s16",
            f"--latency={quantum}", "-",
        ]
        if os.geteuid() == 0:
            command = ["chrt", "-f", "5"] + command
    else:
        source, raw_path, times_path = sys.argv[1:4]
        piece_ms = sys.argv[4] if len(sys.argv) > 4 else "20"
        command = [
            "parec", "-d", source, "--raw", "--format=s16le", "--rate=48000", "--channels=1",
            f"--latency-msec={piece_ms}",
        ]
    recorder = subprocess.Popen(command, stdout=subprocess.PIPE)
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(True))
    fd = recorder.stdout.fileno()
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
    recorder.terminate()


if __name__ == "__main__":
    main()
