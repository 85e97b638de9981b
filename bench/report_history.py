#!/usr/bin/env python3
"""fistlab-report over a learner's history: N International recordings of 400 values,
each keyed from a text of its own that lies beside it (IM-0001.TXT), reported in one
run with a page per recording, the index, JSON Lines, CSV and the progress page, on
two cores. Prints the wall time and the peak memory of the run, then the time headless
Chromium takes to draw the index (less the time it takes for an empty page).

usage: report_history.py BUILD_DIR [N]   (default N 1000)
"""
import os
import random
import resource
import shutil
import subprocess
import sys
import tempfile
import time

PATTERNS = {"A": ".-", "B": "-...", "C": "-.-.", "D": "-..", "E": ".", "F": "..-.", "G": "--.", "H": "....",
            "I": "..", "J": ".---", "K": "-.-", "L": ".-..", "M": "--", "N": "-.", "O": "---", "P": ".--.",
            "Q": "--.-", "R": ".-.", "S": "...", "T": "-", "U": "..-", "V": "...-", "W": ".--", "X": "-..-",
            "Y": "-.--", "Z": "--.."}


def write_recording(folder, number, values, rng):
    """Random words at 20 WPM by a hand with 6 % jitter; the text beside it."""
    durations, words = [], []
    def add(elements, sign):
        durations.append(sign * max(1, int(elements * 60 * rng.gauss(1, 0.06))))
    while len(durations) < values - 1:
        word = "".join(rng.choice(list(PATTERNS)) for _ in range(rng.randint(2, 6)))
        for li, letter in enumerate(word):
            for ei, symbol in enumerate(PATTERNS[letter]):
                if ei:
                    add(1, -1)
                add(1 if symbol == "." else 3, 1)
            add(3 if li + 1 < len(word) else 7, -1)
        words.append(word)
    durations = durations[:values - 1]
    if durations[-1] < 0:
        durations.append(60)
        durations = durations[-(values - 1):]
    name = os.path.join(folder, "IM-%04d" % number)
    with open(name + ".DAT", "w") as out:
        out.write("%d\r\n 20.0, 20.0\r\n" % values)
        for i, d in enumerate(durations):
            out.write("%d%s" % (d, "\r\n" if i % 12 == 11 else ","))
        out.write("0\r\n")
    with open(name + ".TXT", "w") as out:
        out.write(" ".join(words) + "\n")
    day = 1700000000 + number * 86400
    os.utime(name + ".DAT", (day, day))


def chromium_seconds(page, profile):
    start = time.monotonic()
    subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + profile,
                    "--screenshot=" + page + ".png", "--window-size=1200,3000", "file://" + page],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    build = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    folder = tempfile.mkdtemp(prefix="fistlab-history-")
    try:
        rng = random.Random(1)
        recordings = os.path.join(folder, "recordings")
        os.mkdir(recordings)
        for n in range(count):
            write_recording(recordings, n, 400, rng)
        out = os.path.join(folder, "out")
        os.mkdir(out)
        files = sorted(os.path.join(recordings, f) for f in os.listdir(recordings) if f.endswith(".DAT"))
        command = ["taskset", "-c", "0,1", build + "/programs/fistlab-report", *files,
                   "--html", out + "/index.html", "--json-lines", out + "/all.jsonl", "--csv", out + "/all.csv",
                   "--progress", out + "/progress.html"]
        start = time.monotonic()
        subprocess.run(command, check=True, stderr=subprocess.DEVNULL)
        seconds = time.monotonic() - start
        peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
        print("%d recordings of 400 values: %.1f s, peak memory %.0f MB" % (count, seconds, peak_mb))
        print("index %.1f MB, pages %.0f MB in all" % (
            os.path.getsize(out + "/index.html") / 1e6,
            sum(os.path.getsize(os.path.join(out, "index", p)) for p in os.listdir(out + "/index")) / 1e6))
        if shutil.which("chromium"):
            empty = os.path.join(folder, "empty.html")
            open(empty, "w").write("<!DOCTYPE html><title>empty</title>")
            profile = os.path.join(folder, "profile")
            base = min(chromium_seconds(empty, profile) for _ in range(3))
            drawn = min(chromium_seconds(out + "/index.html", profile) for _ in range(3))
            print("Chromium draws the index in %.2f s (%.2f s less an empty page's %.2f s)" % (
                drawn, drawn - base, base))
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
