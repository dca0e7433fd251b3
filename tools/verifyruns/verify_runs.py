#!/usr/bin/env python3
"""Plays every story and challenge run with the autopilot, headless, and writes what happened.

    python3 tools/verifyruns/verify_runs.py [--exe build/release/app/fallline] [--jobs 12]
                                            [--controls hold] [--story 0-840] [--challenge 0-39]

Each run is one launch of the game:

    fallline --headless --autopilot --controls hold --mountain story --run N --data-dir <its own temp folder>

so no run sees another's saved progress. The RESULT line of each launch is read back; a launch that
exits with an error or prints no RESULT line counts as a crash of the game and is reported as such.

Output (beside this script unless --out says otherwise):
  report.csv   one row per run: mountain, run, finished, missed, crashed, time (the autopilot's time),
               goal (the gold time: story goal, challenge gold), easy (challenge runs: the easy time),
               within_gold (1 when the autopilot's time is at or under the gold time), wall (the launch's
               wall-clock seconds, start-up included), speed (game seconds of the run per wall second),
               frames_speed (game seconds played per wall second of the frames alone, from the game's log),
               status (ok, or what went wrong with the launch)
  summary.md   the counts, the runs not finished, the runs finished over their gold time, the median
               autopilot time, and the median and slowest game seconds per wall second over all runs, of the
               launch and of the frames alone

The exit status is 0 only when every run was finished, but for the story's final run (840), which
always ends in its hunter's kill while the story is not completed: that one is expected to crash.
"""

import argparse
import concurrent.futures
import csv
import os
import re
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The game's log line after the frames of a headless race: the game time played and the frames' wall time.
PLAYED = re.compile(r"Played (\d+\.\d+) s of game time in (\d+\.\d+) s")
# The story's last run: its hunter kills the skier, so it is never finished (and the ending plays).
FINAL_STORY_RUN = 840

RESULT = re.compile(r"RESULT mountain=(\w+) run=(-?\d+) finished=(\d) missed=(\d) crashed=(\d) "
                    r"time=(-?\d+\.\d\d) goal=(-?\d+\.\d\d)")


def default_exe():
    for folder in ("build/h-runs-rel", "build/release", "build/h-runs", "build/debug"):
        path = os.path.join(ROOT, folder, "app", "fallline")
        if os.path.exists(path):
            return path
    return os.path.join(ROOT, "build", "release", "app", "fallline")


def parse_range(text):
    """'0-840' or '5' or '1,4,9-12' into a list of run numbers; '' into none."""
    runs = []
    for part in filter(None, text.split(",")):
        if "-" in part:
            a, b = part.split("-", 1)
            runs.extend(range(int(a), int(b) + 1))
        else:
            runs.append(int(part))
    return runs


def cut_time(value):
    """A table time as the game stores it: as a 32-bit float, less 0.005, rounded to hundredths with
    halves to even."""
    f = struct.unpack("f", struct.pack("f", float(value)))[0]
    return round((f - 0.005) * 100.0) / 100.0


def challenge_easy_times(assets):
    path = os.path.join(assets, "levels", "challenge.csv")
    times = {}
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")[1:]
    except OSError:
        return times
    for i, line in enumerate(lines):
        fields = line.split(",")
        try:
            times[i] = cut_time(fields[14])
        except (IndexError, ValueError):
            pass
    return times


def play(exe, mountain, run, controls, timeout, assets):
    with tempfile.TemporaryDirectory(prefix=f"fl_verify_{mountain}_{run}_") as data:
        command = [exe, "--headless", "--autopilot", "--controls", controls, "--mountain", mountain, "--run",
                   str(run), "--data-dir", data]
        # The tables checked are this repository's, whichever build the game comes from.
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   FL_ASSETS_DIR=assets)
        started = time.perf_counter()
        try:
            done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, env=env)
        except subprocess.TimeoutExpired:
            return {"mountain": mountain, "run": run, "status": "timeout"}
        wall = time.perf_counter() - started
    m = RESULT.search(done.stdout)
    if done.returncode != 0 or m is None:
        tail = (done.stderr.strip().splitlines() or ["no output"])[-1]
        return {"mountain": mountain, "run": run, "status": f"exit {done.returncode}: {tail}"}
    played = PLAYED.search(done.stderr)
    frames = {"played": float(played.group(1)), "frames_wall": float(played.group(2))} if played else {}
    return {"mountain": mountain, "run": run, "finished": int(m.group(3)), "missed": int(m.group(4)),
            "crashed": int(m.group(5)), "time": float(m.group(6)), "goal": float(m.group(7)), "wall": wall,
            "status": "ok", **frames}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=default_exe())
    parser.add_argument("--jobs", type=int, default=12)
    parser.add_argument("--controls", choices=("hold", "swipe"), default="hold")
    parser.add_argument("--story", default="0-840", help="story runs, e.g. 0-840 or 3,9,100-120")
    parser.add_argument("--challenge", default="0-39", help="challenge runs")
    parser.add_argument("--out", default=HERE, help="folder for report.csv and summary.md")
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"),
                        help="the assets folder whose tables are played (default: this repository's)")
    parser.add_argument("--timeout", type=float, default=600.0, help="seconds of wall time per run")
    args = parser.parse_args()

    jobs = [("story", r) for r in parse_range(args.story)] + [("challenge", r) for r in
                                                               parse_range(args.challenge)]
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, args.exe, m, r, args.controls, args.timeout, args.assets) for m, r in jobs]
        for i, future in enumerate(concurrent.futures.as_completed(futures), 1):
            results.append(future.result())
            if i % 50 == 0 or i == len(futures):
                print(f"{i}/{len(futures)} runs played", file=sys.stderr)
    results.sort(key=lambda r: (r["mountain"] != "story", r["run"]))
    write_reports(results, args)
    unfinished = [r for r in results if r.get("finished") != 1]
    print(f"{len(results) - len(unfinished)}/{len(results)} runs finished", file=sys.stderr)
    unexpected = [r for r in unfinished if not (r["mountain"] == "story" and r["run"] == FINAL_STORY_RUN
                                                and r.get("crashed") == 1)]
    return 0 if not unexpected else 1


def write_reports(results, args):

    easy = challenge_easy_times(args.assets)
    os.makedirs(args.out, exist_ok=True)
    fields = ["mountain", "run", "finished", "missed", "crashed", "time", "goal", "easy", "within_gold", "wall",
              "speed", "frames_speed", "status"]
    with open(os.path.join(args.out, "report.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.DictWriter(f, fieldnames=fields, lineterminator="\n")
        w.writeheader()
        for r in results:
            row = {k: r.get(k, "") for k in fields}
            if r["status"] == "ok":
                row["time"] = f"{r['time']:.2f}"
                row["goal"] = f"{r['goal']:.2f}"
                row["within_gold"] = int(r["finished"] == 1 and r["time"] <= r["goal"])
                row["wall"] = f"{r['wall']:.3f}"
                row["speed"] = f"{speed(r):.1f}"
                if "frames_wall" in r:
                    row["frames_speed"] = f"{frames_speed(r):.0f}"
            if r["mountain"] == "challenge" and r["run"] in easy:
                row["easy"] = f"{easy[r['run']]:.2f}"
            w.writerow(row)

    write_summary(os.path.join(args.out, "summary.md"), results, args)


def write_summary(path, results, args):
    lines = ["# Autopilot runs", "",
             f"Every run played headless by the autopilot in {args.controls} mode "
             f"(`tools/verifyruns/verify_runs.py --controls {args.controls}`), one launch per run with its own "
             "data folder. The full table is `report.csv`.", ""]
    for mountain in ("story", "challenge"):
        rs = [r for r in results if r["mountain"] == mountain]
        if not rs:
            continue
        ok = [r for r in rs if r.get("finished") == 1]
        gold = [r for r in ok if r["time"] <= r["goal"]]
        lines.append(f"## {mountain.capitalize()} runs {rs[0]['run']}-{rs[-1]['run']}")
        lines.append("")
        lines.append(f"- finished: {len(ok)} of {len(rs)}")
        lines.append(f"- within the gold time: {len(gold)} of {len(rs)}")
        if ok:
            margins = sorted(r["goal"] - r["time"] for r in ok)
            lines.append(f"- gold time minus autopilot time: lowest {margins[0]:.2f} s, median "
                         f"{margins[len(margins) // 2]:.2f} s, highest {margins[-1]:.2f} s")
            times = sorted(r["time"] for r in ok)
            lines.append(f"- autopilot time: median {times[len(times) // 2]:.2f} s")
        bad = [r for r in rs if r.get("finished") != 1]
        if bad:
            lines.append("- not finished: " + ", ".join(
                f"{r['run']} ({describe(r)})" for r in bad))
        slow = [r for r in ok if r["time"] > r["goal"]]
        if slow:
            lines.append("- finished over the gold time: " + ", ".join(
                f"{r['run']} (+{r['time'] - r['goal']:.2f} s)" for r in slow))
        lines.append("")
    timed = sorted((r for r in results if r["status"] == "ok"), key=speed)
    if timed:
        slowest = timed[0]
        lines += ["## Speed", "",
                  f"Game seconds of the run (its RESULT time) per wall second of its launch, start-up included, "
                  f"over all {len(timed)} runs played {args.jobs} at a time:", "",
                  f"- median {speed(timed[len(timed) // 2]):.1f}×",
                  f"- slowest {speed(slowest):.1f}× ({slowest['mountain']} run {slowest['run']}: "
                  f"{slowest['time']:.2f} s in {slowest['wall']:.2f} s)", ""]
    framed = sorted((r for r in results if r["status"] == "ok" and "frames_wall" in r), key=frames_speed)
    if framed:
        slowest = framed[0]
        lines += ["Game seconds played per wall second of the frames alone (the game's \"Played ... s of game "
                  "time\" log line; start-up and the launch left out), the figure a service replaying runs pays:",
                  "",
                  f"- median {frames_speed(framed[len(framed) // 2]):.0f}×",
                  f"- slowest {frames_speed(slowest):.0f}× ({slowest['mountain']} run {slowest['run']}: "
                  f"{slowest['played']:.2f} s in {slowest['frames_wall']:.3f} s)", ""]
    if any(r.get("finished") == 1 and r["time"] > r["goal"] for r in results):
        lines += ["## Where the autopilot is slower than gold, and why", "",
                  "The runs over their gold time are late or hard runs whose gold is cut close to the par. Their "
                  "gold asks for the tight line of a player who knows the run; the autopilot sees only what is "
                  "on the screen and keeps room before a gate so the next one, often still out of sight, stays "
                  "within reach. It finishes all of them; the margins are in report.csv.", ""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def frames_speed(r):
    """Game seconds played per wall second of the frames alone."""
    return r["played"] / r["frames_wall"] if r["frames_wall"] > 0.0 else 0.0


def speed(r):
    """Game seconds of a played run per wall second of its launch."""
    return r["time"] / r["wall"] if r["wall"] > 0.0 else 0.0


def describe(r):
    if r["status"] != "ok":
        return r["status"]
    if r["crashed"]:
        return "crashed"
    if r["missed"]:
        return "missed a gate"
    return "ran out of time"


if __name__ == "__main__":
    sys.exit(main())
