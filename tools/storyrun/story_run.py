#!/usr/bin/env python3
"""Plays the whole story mountain in order, in one data folder, and checks that the story played.

    python3 tools/storyrun/story_run.py [--exe build/release/app/fallline] [--controls hold|swipe]
                                        [--first 0] [--last 839] [--out tools/storyrun]

Each run is one headless launch of the game with the autopilot, which taps through the dialogue as a
player does and answers each question with its first choice:

    fallline --headless --autopilot --controls hold --mountain story --run N --data-dir <one folder>

so every run starts at the frontier the runs before it reached. The EVENT lines of each launch are read
back and compared with what the trigger tables give for that run and control mode: exactly that event,
started and ended, or none. A run the autopilot does not finish is played again (up to --tries times),
as a player would; an event then plays again, and it is the finished try that counts. At the end the
saved progress must hold every seen flag of the path-maker, developer and yeti events, the endless
opening as told, and the frontier past the last run played.

Writes story_run.csv (run, tries, finished, the event expected and the events seen) and story_run.md
(the counts and every problem) beside this script, and exits 0 only when the story played in full.
"""

import argparse
import base64
import csv
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RESULT = re.compile(r"RESULT mountain=story run=(\d+) finished=(\d)")
EVENT = re.compile(r"EVENT (\w+) (-?\d+) (start|end)")

# The trigger tables: run -> index, per list, as the game's story events hold them.
TABLES = {
    "garyPineEvents": {4: 0, 5: 1, 7: 2, 10: 3, 16: 4, 33: 5, 320: 6, 462: 7, 585: 8, 144: 9},
    "ChuckEvents": {22: 0, 28: 1, 84: 2, 163: 3, 406: 4, 485: 5, 223: 6, 248: 7, 261: 8, 267: 9, 571: 10,
                    660: 11, 795: 12},
    "AngelaWolfeEvents": {47: 0, 61: 1, 312: 2, 428: 3, 117: 4, 118: 5, 119: 6, 474: 7, 127: 8, 706: 9,
                          770: 10},
    "SerenityEvents": {120: 0, 137: 1, 341: 2, 538: 3, 447: 4, 603: 5, 686: 6, 748: 7},
    "BarbaraEvents": {182: 0, 203: 1, 329: 2, 527: 3, 351: 4, 356: 5, 362: 6, 374: 7, 726: 8, 636: 9},
    "DeveloperEvents": {68: 0, 75: 1, 150: 2, 302: 3, 507: 4},
    "BrianChanEvents": {196: 0, 289: 1, 393: 2, 489: 3, 624: 4},
    "YetiEvents": {18: 0, 219: 1, 241: 2, 255: 3, 264: 4, 595: 5, 601: 6, 175: 7, 435: 8, 550: 9, 87: 10,
                   820: 11, 823: 12, 825: 13},
}
# The advice character's runs at the frontier (a launch is never 100 racing seconds long).
AD_RUNS = (41, 54, 108)


def expected(run, swipe):
    """The events the tables give for a run reached at the frontier, in the order they are checked."""
    found = []
    if run == 1:
        found.append(("pathMakerEvents", 0))
    if run == 2:
        found.append(("pathMakerEvents", 1 if swipe else 2))
    if run == 3:
        found.append(("pathMakerEvents", 3))
    for name, table in TABLES.items():
        if run in table:
            found.append((name, table[run]))
    if run in AD_RUNS:
        found.append(("AdEvents", 1))
    return found


def bool_array(db, key):
    row = db.execute("select value from prefs where key = ?", (key,)).fetchone()
    if row is None:
        return []
    block = base64.b64decode(row[0])
    count = int.from_bytes(block[1:5], "little")
    return [bool(block[5 + i // 8] & (1 << (i % 8))) for i in range(count)]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "app", "fallline"))
    p.add_argument("--controls", default="hold", choices=["hold", "swipe"])
    p.add_argument("--first", type=int, default=0)
    p.add_argument("--last", type=int, default=839)
    p.add_argument("--tries", type=int, default=3)
    p.add_argument("--out", default=HERE)
    p.add_argument("--data-dir", help="the data folder (default: a fresh temporary one)")
    args = p.parse_args()
    swipe = args.controls == "swipe"
    data = args.data_dir or tempfile.mkdtemp(prefix="fallline-story-run-")
    problems, rows = [], []
    started = time.time()
    for run in range(args.first, args.last + 1):
        want = expected(run, swipe)
        tries, finished, seen = 0, False, []
        while tries < args.tries and not finished:
            tries += 1
            out = subprocess.run([args.exe, "--headless", "--autopilot", "--controls", args.controls,
                                  "--mountain", "story", "--run", str(run), "--data-dir", data],
                                 capture_output=True, text=True, timeout=900)
            seen = [(m.group(1), int(m.group(2)), m.group(3)) for m in EVENT.finditer(out.stdout)]
            result = RESULT.search(out.stdout)
            finished = result is not None and result.group(2) == "1"
            if out.returncode not in (0, 3) and result is None:
                problems.append(f"run {run}: the launch exited {out.returncode}: {out.stderr[-300:]}")
                break
        # Exactly one event at most plays (the best of those offered), started and then ended.
        want_lines = [(name, index, phase) for name, index in want[:1] for phase in ("start", "end")]
        if not finished:
            problems.append(f"run {run}: not finished after {tries} tries")
        if seen != want_lines:
            problems.append(f"run {run}: expected {want_lines or 'no event'}, saw {seen or 'none'}")
        rows.append({"run": run, "tries": tries, "finished": int(finished),
                     "expected": " ".join(f"{n}:{i}" for n, i in want[:1]),
                     "seen": " ".join(f"{n}:{i}:{ph}" for n, i, ph in seen)})
        if run % 50 == 0:
            print(f"run {run} ({time.time() - started:.0f} s, {len(problems)} problem(s))", flush=True)

    db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
    flags = {"EPathMakerArray": [0, 1, 3], "EDeveloperArray": list(range(5)), "EYetiArray": list(range(14))}
    for key, wanted in flags.items():
        got = bool_array(db, key)
        for flag in wanted:
            table_run = None
            if key == "EDeveloperArray":
                table_run = next(r for r, i in TABLES["DeveloperEvents"].items() if i == flag)
            elif key == "EYetiArray":
                table_run = next(r for r, i in TABLES["YetiEvents"].items() if i == flag)
            else:
                table_run = {0: 1, 1: 2, 3: 3}[flag]
            if args.first <= table_run <= args.last and (flag >= len(got) or not got[flag]):
                problems.append(f"{key}[{flag}] is not recorded as seen")
    row = db.execute("select value from prefs where key = 'seenEndlessUnlock'").fetchone()
    if args.first <= 144 <= args.last and (row is None or int(row[0]) != 1):
        problems.append("seenEndlessUnlock is not set")
    row = db.execute("select value from prefs where key = 'currentHighestLevel'").fetchone()
    if row is None or int(row[0]) != args.last + 1:
        problems.append(f"currentHighestLevel is {row[0] if row else 'missing'}, not {args.last + 1}")

    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "story_run.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=["run", "tries", "finished", "expected", "seen"])
        w.writeheader()
        w.writerows(rows)
    events = sum(1 for r in rows if r["expected"])
    with open(os.path.join(args.out, "story_run.md"), "w") as f:
        f.write(f"# Story run, {args.controls} controls, runs {args.first} to {args.last}\n\n")
        f.write(f"- {len(rows)} runs, {sum(r['finished'] for r in rows)} finished, "
                f"{sum(r['tries'] > 1 for r in rows)} needed another try\n")
        f.write(f"- {events} events due, {len(problems)} problem(s)\n")
        f.write(f"- {time.time() - started:.0f} s\n\n")
        for prob in problems:
            f.write(f"- {prob}\n")
    print(f"{len(rows)} runs, {events} events, {len(problems)} problem(s), {time.time() - started:.0f} s")
    for prob in problems[:40]:
        print(prob)
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
