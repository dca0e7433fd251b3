#!/usr/bin/env python3
"""How often the autopilot survives an actor put on a story run with --spawn.

Plays story runs spread over the mountain (one headless launch each, its own temporary --data-dir), each
with the same actor, and counts the runs finished, the crashes, the actor's charges and the hits it
landed. Prints one line a run and the totals; exits 0.

    python3 tools/verifyruns/spawn_fairness.py --exe build/release/app/fallline --spawn yeti-charge
"""
import argparse
import concurrent.futures
import re
import subprocess
import tempfile

RESULT = re.compile(r"^RESULT .*finished=(\d) missed=(\d) crashed=(\d) time=([0-9.]+)")


def play(exe, run, spawn, controls):
    with tempfile.TemporaryDirectory(prefix="fallline-fairness-") as data:
        out = subprocess.run(
            [exe, "--headless", "--autopilot", "--run", str(run), "--mountain", "story", "--spawn", spawn,
             "--controls", controls, "--data-dir", data],
            capture_output=True, text=True, timeout=900).stdout
    events = [line.split()[2] for line in out.splitlines() if line.startswith("ACTOR ")]
    for line in out.splitlines():
        m = RESULT.match(line)
        if m:
            return run, int(m[1]), int(m[3]), float(m[4]), events.count("charge"), events.count("hit")
    return run, 0, 0, 0.0, events.count("charge"), events.count("hit")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--exe", required=True)
    p.add_argument("--spawn", default="yeti-charge")
    p.add_argument("--runs", type=int, default=50)
    p.add_argument("--first", type=int, default=20, help="first story run; the others follow evenly")
    p.add_argument("--last", type=int, default=820)
    p.add_argument("--controls", default="hold", choices=["hold", "swipe"])
    p.add_argument("--jobs", type=int, default=8)
    a = p.parse_args()
    step = (a.last - a.first) / max(1, a.runs - 1)
    runs = [a.first + round(i * step) for i in range(a.runs)]
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        results = list(pool.map(lambda r: play(a.exe, r, a.spawn, a.controls), runs))
    finished = crashed = charges = hits = 0
    for run, fin, crash, time, charge, hit in results:
        print(f"run={run} finished={fin} crashed={crash} time={time:.2f} charges={charge} hits={hit}")
        finished += fin
        crashed += crash
        charges += charge
        hits += hit
    n = len(results)
    print(f"TOTAL spawn={a.spawn} controls={a.controls} runs={n} finished={finished} crashed={crashed} "
          f"survival={100.0 * finished / n:.0f}% charges={charges} hits={hits}")


if __name__ == "__main__":
    main()
