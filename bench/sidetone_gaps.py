#!/usr/bin/env python3
"""The sidetone as the sound server played it: a recording of the null sink's monitor
(raw signed 16-bit mono at 48 kHz) against the lengths of the tones the PC sounded,
switch on to switch off (one per line, in ms). Counts the silent gaps inside tones and
compares each tone's length with what the PC sounded. Given the monitor's arrival
times (monitor_recorder.py) and the key's changes on the same clock ("DOWN NS" lines),
also the time from each key down to the first sample of its tone on the monitor.

usage: sidetone_gaps.py MONITOR.raw SOUNDED.txt [MONITOR.times KEYS.txt]
"""
import array
import bisect
import sys

RATE = 48000
TICK_MS = 2386 * 1000.0 / 1193180
# Silence shorter than this is a gap inside a tone; the shortest space keyed at
# 40 WPM is 30 ms.
LONGEST_GAP_MS = 15.0
# Two half periods of the 776.8 Hz tone: a run of zeros this short is the wave itself.
WAVE_SAMPLES = 64


def main():
    samples = array.array("h")
    with open(sys.argv[1], "rb") as f:
        samples.frombytes(f.read())
    sounded = [float(line) for line in open(sys.argv[2]) if line.strip()]

    # Runs of sound: any sample above a small threshold, with zero runs shorter than
    # the wave's own half periods bridged.
    tones = []  # [first, end) in samples
    gaps = []  # lengths in ms of silences inside a tone
    start = None
    last_sound = None
    for i, s in enumerate(samples):
        if abs(s) < 1000:
            continue
        if start is None:
            start = i
        elif i - last_sound > WAVE_SAMPLES:
            silence_ms = (i - last_sound) * 1000.0 / RATE
            if silence_ms < LONGEST_GAP_MS:
                gaps.append(silence_ms)
            else:
                tones.append((start, last_sound + 1))
                start = i
        last_sound = i
    if start is not None:
        tones.append((start, last_sound + 1))

    lengths = [(end - first) * 1000.0 / RATE for first, end in tones]
    print(f"seconds recorded                {len(samples) / RATE:.1f}")
    print(f"tones heard / sounded           {len(tones)} / {len(sounded)}")
    print(f"gaps inside tones               {len(gaps)}" + (f" (longest {max(gaps):.2f} ms)" if gaps else ""))
    if len(lengths) == len(sounded) and sounded:
        # A tone ends up to half a period early (the wave's last half may be silent).
        errors = sorted(abs(l - m) for l, m in zip(lengths, sounded))
        within = sum(1 for e in errors if e <= TICK_MS + 0.65) * 100.0 / len(errors)
        print(f"tones within one tick of length {within:.2f} %")
        print(f"worst tone length error         {errors[-1]:.2f} ms")
    else:
        print("tone lengths not compared: the counts differ")
    if len(sys.argv) > 4:
        key_to_ear(tones, sys.argv[3], sys.argv[4])


def key_to_ear(tones, times_path, keys_path):
    # A sample's time on the clock: the quickest arrival of the pieces around it (within
    # a second or two), so that a drift between the sink's clock and the machine's, and
    # a piece held up, do not move it. A piece arrives after its samples were rendered,
    # so the figure errs, if at all, on the late side.
    period_ns = 1e9 / RATE
    second_offsets = {}
    for line in open(times_path):
        arrived_ns, samples = (int(v) for v in line.split())
        offset_ns = arrived_ns - samples * period_ns
        second = int(samples // RATE)
        second_offsets[second] = min(second_offsets.get(second, offset_ns), offset_ns)

    def sample_ns(index):
        second = int(index // RATE)
        near = [second_offsets[s] for s in (second - 1, second, second + 1) if s in second_offsets]
        return min(near) + index * period_ns

    starts_ns = [sample_ns(first) for first, _ in tones]
    downs_ns = [int(ns) for down, ns in (line.split() for line in open(keys_path)) if down == "1"]
    delays_ms = []
    for down_ns in downs_ns:
        i = bisect.bisect_left(starts_ns, down_ns - 2e6)
        if i < len(starts_ns) and starts_ns[i] - down_ns < 100e6:
            delays_ms.append((starts_ns[i] - down_ns) / 1e6)
    if not delays_ms:
        print("key to ear: no tone found after a key down")
        return
    delays_ms.sort()
    mean = sum(delays_ms) / len(delays_ms)
    p99 = delays_ms[min(len(delays_ms) - 1, int(0.99 * len(delays_ms)))]
    print(f"key downs / tones found after   {len(downs_ns)} / {len(delays_ms)}")
    print(f"key to ear mean / p99 / worst   {mean:.1f} / {p99:.1f} / {delays_ms[-1]:.1f} ms")


if __name__ == "__main__":
    main()
