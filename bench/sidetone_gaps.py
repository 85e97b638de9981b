#!/usr/bin/env python3
"""The sidetone as the sound server played it: a recording of the null sink's monitor
(raw signed 16-bit mono at 48 kHz) against the lengths of the tones the PC sounded,
switch on to switch off (one per line, in ms). Counts the silent gaps inside tones and
compares each tone's length with what the PC sounded. Given the monitor's arrival
times (monitor_recorder.py) and the key's changes on the same clock ("DOWN NS" lines),
also the time from each key down to the first sample of its tone on the monitor.

usage: sidetone_gaps.py MONITOR.raw SOUNDED.txt [MONITOR.times KEYS.txt [SWITCHES.txt]]

With the sound's switches on the same clock ("AT_NS HANDED_OVER_NS" lines, on and off
in turn), also the stages of that time: from the key to the tick that switched the
tone on, from there to its block's hand-over, and from there to the monitor.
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
# Pieces that arrive this close after one another came in one burst.
BURST_NS = 250e3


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
        key_to_ear(tones, monitor_clock(sys.argv[3]), sys.argv[4], sys.argv[5] if len(sys.argv) > 5 else None)


def monitor_clock(times_path):
    """The steady clock's time of each sample of the monitor, by its index."""
    # A sound server hands a rendered quantum over at once: its samples come as a burst
    # of pieces, when it was rendered. A burst's first sample is placed at the burst's
    # arrival, since no sample is heard before it was rendered, the quickest burst within
    # a second or two placing the samples around it (so that a drift between the sink's
    # clock and the machine's, and a burst held up, do not move them). A burst that begins
    # inside a quantum rendered earlier arrives late, so the figure errs, if at all, on the
    # late side; pieces longer than the quantum would place it much too late.
    period_ns = 1e9 / RATE
    second_offsets = {}
    last_arrived_ns = None
    received = 0
    for line in open(times_path):
        arrived_ns, samples = (int(v) for v in line.split())
        if last_arrived_ns is None or arrived_ns - last_arrived_ns > BURST_NS:
            offset_ns = arrived_ns - received * period_ns
            second = int(received // RATE)
            second_offsets[second] = min(second_offsets.get(second, offset_ns), offset_ns)
        last_arrived_ns = arrived_ns
        received = samples

    def sample_ns(index):
        second = int(index // RATE)
        near = [second_offsets[s] for s in (second - 1, second, second + 1) if s in second_offsets]
        return min(near) + index * period_ns

    return sample_ns


def key_to_ear(tones, sample_ns, keys_path, switches_path=None):
    starts_ns = [sample_ns(first) for first, _ in tones]
    downs_ns = [int(ns) for down, ns in (line.split() for line in open(keys_path)) if down == "1"]
    # Each switch on with its block's hand-over, when given: the stages of the delay.
    ons = [[int(v) for v in line.split()] for line in open(switches_path)][0::2] if switches_path else []
    delays_ms = []
    stages_ms = []  # key to switch, switch to hand-over, hand-over to ear
    for k, down_ns in enumerate(downs_ns):
        i = bisect.bisect_left(starts_ns, down_ns - 2e6)
        if i < len(starts_ns) and starts_ns[i] - down_ns < 100e6:
            delays_ms.append((starts_ns[i] - down_ns) / 1e6)
            if k < len(ons):
                at_ns, handed_over_ns = ons[k]
                stages_ms.append(
                    ((at_ns - down_ns) / 1e6, (handed_over_ns - at_ns) / 1e6, (starts_ns[i] - handed_over_ns) / 1e6)
                )
    if not delays_ms:
        print("key to ear: no tone found after a key down")
        return
    print(f"key downs / tones found after   {len(downs_ns)} / {len(delays_ms)}")
    print(f"key to ear mean / p99 / worst   {summary(delays_ms)}")
    if stages_ms:
        # No tone reaches the monitor before its block was handed over: a least time below
        # zero there says the monitor's samples are placed too early.
        for name, column in zip(("the tick", "the lag", "the sound server"), zip(*stages_ms)):
            print(f"  of which {name:17s}     {summary(column)}, least {min(column):.1f} ms")


def summary(values_ms):
    """Mean / p99 / worst."""
    ordered = sorted(values_ms)
    p99 = ordered[min(len(ordered) - 1, int(0.99 * len(ordered)))]
    return f"{sum(ordered) / len(ordered):.1f} / {p99:.1f} / {ordered[-1]:.1f} ms"


if __name__ == "__main__":
    main()
