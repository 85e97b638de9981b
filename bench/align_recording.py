#!/usr/bin/env python3
"""A stored recording against the X server's key changes, element by element, with
lost, merged and split elements found rather than shifting every later comparison.

usage: align_recording.py OUT_DIR   (the folder bench/run_window_bench.sh names)
"""
import re
import sys

TICK_MS = 2386 * 1000.0 / 1193180
# A length measured to within one tick, once rounded to the file's whole milliseconds.
ONE_TICK_STORED_MS = TICK_MS + 0.5


def main():
    out = sys.argv[1]
    changes = [tuple(int(x) for x in line.split()) for line in open(out + "/changes.txt") if line.strip()]
    true = [changes[i + 1][1] - changes[i][1] for i in range(len(changes) - 1)]
    numbers = [float(x) for x in re.split(r"[,\s]+", open(out + "/disk/IM-REC.DAT").read().strip())]
    stored = [abs(v) for v in numbers[3:3 + int(numbers[0]) - 2]]
    errors, merged, split, unmatched = [], 0, 0, 0
    i = j = 0
    while i < len(true) and j < len(stored):
        if abs(stored[j] - true[i]) <= ONE_TICK_STORED_MS + TICK_MS:
            errors.append(abs(stored[j] - true[i]))
            i += 1
            j += 1
        elif i + 2 < len(true) and abs(stored[j] - sum(true[i:i + 3])) <= 3 * TICK_MS:
            merged += 1  # a mark, a space and a mark stored as one
            i += 3
            j += 1
        elif j + 2 < len(stored) and abs(true[i] - sum(stored[j:j + 3])) <= 3 * TICK_MS:
            split += 1
            i += 1
            j += 3
        else:
            errors.append(abs(stored[j] - true[i]))
            unmatched += 1
            i += 1
            j += 1
    within = sum(1 for e in errors if e <= ONE_TICK_STORED_MS) * 100.0 / max(1, len(errors))
    within2 = sum(1 for e in errors if e <= ONE_TICK_STORED_MS + TICK_MS) * 100.0 / max(1, len(errors))
    print(f"keyed / stored                  {len(true)} / {len(stored)}")
    print(f"merged / split / unmatched      {merged} / {split} / {unmatched}")
    print(f"compared in place               {len(errors)}")
    print(f"within one tick                 {within:.2f} %")
    print(f"within two ticks                {within2:.2f} %")
    print(f"worst in place                  {max(errors) if errors else 0:.1f} ms")


if __name__ == "__main__":
    main()
