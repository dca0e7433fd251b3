#!/usr/bin/env python3
"""Writes the story and challenge level tables (assets/levels/story.csv and challenge.csv).

The tables are designed here, as rules, rather than typed by hand: every run's row is worked out from
its number. Run the script from anywhere; it writes into the assets folder of the repository it lives in.

    python3 tools/leveltables/make_tables.py

Columns (both tables): seed, numOfFlags, flagAngleMin, flagAngleMax, flagDistMin, flagDistMax, widthMin,
widthMax, minObstacleDist, maxObstacleDist, chanceOfIce, chanceOfDeepSnow, chanceOfTree, chanceOfCliff,
then timeFactor and timeOffset (story: goal = par time x factor + offset; challenge: the easy and the gold
time in seconds), isHard, and on the challenge table the run's name.

The files end without a newline after the last row (the game skips blank lines either way).

Every column has a range, the same the game reads the tables with (LevelLoader and the course generator:
a row outside it is refused there): RANGES below. The script refuses to write a table with a value
outside its column's range, or a smallest above its largest, naming the run and the column.

The story curve:
  * runs 0-4 teach the game: few gates, soft turns, wide corridors, almost nothing in the way;
  * from run 5 a slow rise over the whole mountain: more gates, sharper turns, tighter gaps between
    gates, narrower corridors and denser obstacles; ice, deep snow and cliffs come in one at a time;
  * a gentle wave on top so the climb is felt in swells, not a straight ramp;
  * every tenth run (9, 19, 29, ...) is a hard run, marked in the last column, and the run after it is a
    breather;
  * runs 353-373 are skied in the storm: the skier sees less, so those runs ease off and lose cliffs;
  * runs 473-484 are the runs of the special trees: their obstacles are mostly tree clusters;
  * the nine rows the endless mountain borrows are kept to steady, open shapes that stay fair as the
    endless feed narrows them with depth, and are never hard runs.

Every run is played by the autopilot (tools/verifyruns/verify_runs.py). A course it cannot finish is
usually one unlucky draw of its seed (a cliff band just above a sharp gate, a tree cluster across the only
line): such a run keeps its row's shape and only has its seed drawn again. redrawn.json beside this script
lists those runs and how many times each was drawn again ("story" and "challenge", run number -> count);
a run not listed keeps its first seed. After changing the rules, empty it and let the verification loop
fill it again:

    python3 tools/leveltables/make_tables.py --redraw-failures tools/verifyruns/report.csv
"""

import csv
import json
import math
import os
import sys

STORY_RUNS = 841
HARD_EVERY = 10
HARD_PHASE = 9
STORM_RUNS = range(353, 374)
SPECIAL_TREE_RUNS = range(473, 485)
ENDLESS_ROWS = (397, 186, 174, 163, 157, 177, 291, 344, 342)

# Where each obstacle kind first appears on the story mountain.
FIRST_TREE_RUN = 3
FIRST_ICE_RUN = 8
FIRST_DEEP_SNOW_RUN = 15
FIRST_CLIFF_RUN = 30

# Each column's range, (smallest, largest), as the game checks it; whole-number columns are checked
# after truncation. Keep in step with ProcGen::PARAMETER_RANGES and LevelLoader's goal ranges.
RANGES = {
    "seed": (0, 16777216),
    "numOfFlags": (0, 100),
    "flagAngleMin": (0, 60),
    "flagAngleMax": (0, 60),
    "flagDistMin": (1, 60),
    "flagDistMax": (1, 60),
    "widthMin": (2, 60),
    "widthMax": (2, 60),
    "minObstacleDist": (2, 200),
    "maxObstacleDist": (2, 200),
    "chanceOfIce": (0, 100),
    "chanceOfDeepSnow": (0, 100),
    "chanceOfTree": (0, 100),
    "chanceOfCliff": (0, 100),
    "isHard": (0, 1),
}
STORY_GOAL_RANGES = {"timeFactor": (0.1, 10), "timeOffset": (-600, 600)}
CHALLENGE_GOAL_RANGES = {"timeFactor": (1, 3600), "timeOffset": (1, 3600)}
WHOLE_COLUMNS = ("seed", "numOfFlags", "flagAngleMin", "flagAngleMax", "flagDistMin", "flagDistMax",
                 "chanceOfIce", "chanceOfDeepSnow", "chanceOfTree", "chanceOfCliff")
PAIRS = (("flagAngleMin", "flagAngleMax"), ("flagDistMin", "flagDistMax"), ("widthMin", "widthMax"),
         ("minObstacleDist", "maxObstacleDist"))

HEADER = ("seed,numOfFlags,flagAngleMin,flagAngleMax,flagDistMin,flagDistMax,widthMin,widthMax,"
          "minObstacleDist,maxObstacleDist,chanceOfIce,chanceOfDeepSnow,chanceOfTree,chanceOfCliff,"
          "timeFactor,timeOffset,isHard")

# The tutorial runs, one rule each: (flags, angle min, angle max, dist min, dist max, width min, width max,
# obstacle gaps, tree weight).
TUTORIAL = [
    (4, 0, 8, 18, 24, 20.0, 24.0, (60.0, 80.0), 0),   # first touches: wide, nearly straight
    (5, 2, 12, 17, 24, 19.0, 23.0, (60.0, 80.0), 0),  # the first real turns
    (6, 4, 15, 16, 24, 18.0, 22.0, (55.0, 75.0), 0),
    (7, 5, 17, 15, 24, 17.0, 21.0, (50.0, 70.0), 1),  # a few trees in the corridor
    (8, 6, 19, 15, 25, 16.0, 20.0, (45.0, 65.0), 1),  # the last lesson: a full little run
]

# The 40 challenge runs, in order, each with its theme: the part of the course its name promises.
CHALLENGES = [
    ("POCKET ROCKET", "short"), ("THE SNAKE", "turns"), ("DANGER ICE", "ice"),
    ("OFF THE EDGE", "cliff"), ("HARD TURNS", "turns"), ("OHH DEER", "open"),
    ("VELOCITY", "fast"), ("MIND THE TREES", "trees"), ("AIR TIME", "cliff"),
    ("THE FOREST", "trees"), ("DEEP SNOW DODGER", "deep"), ("GOOD WORK ORRIN", "mixed"),
    ("PARADISE LOST", "open"), ("ICE MAIDEN", "ice"), ("LUMBERJACK WANTED", "trees"),
    ("THE CLIFF", "cliff"), ("PERSEVERANCE", "long"), ("COUNTRY ROAD", "fast"),
    ("THE SUM OF ALL DEERS", "open"), ("S-BEND SPEEDWAY", "turns"), ("DO SWEAT THE TECHNIQUE", "mixed"),
    ("LEAP OF FAITH", "cliff"), ("ENDUROBEAR 20XX", "long"), ("THE DIPLOMAT", "mixed"),
    ("THE CHUTE", "narrow"), ("THE CORKSCREW", "turns"), ("WHAT THE BUCK", "open"),
    ("THE SQUEEZE", "narrow"), ("ANGULAR MADNESS", "turns"), ("UNTITLED", "mixed"),
    ("NO WORRIES", "short"), ("TIGHT FIT", "narrow"), ("DON'T LOSE HEIGHT", "fast"),
    ("CLIFFY ROAD", "cliff"), ("WAFER THIN", "narrow"), ("DOE", "open"),
    ("TIME'S UP", "long"), ("THE SLALOM SLOPE", "turns"), ("SLIPPERY SLIDE", "ice"),
    ("THE CLIFFENING", "cliff"),
]


HERE = os.path.dirname(os.path.abspath(__file__))
REDRAWN_FILE = os.path.join(HERE, "redrawn.json")


def load_redrawn():
    try:
        with open(REDRAWN_FILE, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError):
        data = {}
    return {m: {int(k): int(v) for k, v in data.get(m, {}).items()} for m in ("story", "challenge")}


REDRAWN = load_redrawn()


def course_seed(mountain, run):
    """The run's seed; a run drawn again n times takes the n-th seed after its first."""
    name = "challenge" if mountain == 1 else "story"
    return seed_of(mountain + 16 * REDRAWN[name].get(run, 0), run)


def seed_of(mountain, run):
    """A fixed seed per run: a mixed hash of the run number, kept below 2^24 so the table's 32-bit floats
    hold it exactly, and never 0 (which would leave the random sequence where it stands)."""
    x = (run + 1) * 0x9E3779B1 + mountain * 0x85EBCA77
    x &= 0xFFFFFFFF
    x ^= x >> 15
    x = (x * 0x2C1B3C6D) & 0xFFFFFFFF
    x ^= x >> 12
    return 1 + x % 16777000


def variation(run, salt):
    """A repeatable number in [0, 1) per run, so neighbouring runs do not feel alike."""
    return seed_of(7 + salt, run) / 16777001.0


def lerp(a, b, t):
    return a + (b - a) * t


def story_difficulty(run):
    """0 for the first run after the tutorial, close to 1 on the last runs."""
    rise = ((run - 5) / (STORY_RUNS - 6)) ** 0.8
    wave = 0.05 * math.sin(2.0 * math.pi * run / 37.0)
    d = 0.9 * rise + wave
    if is_hard(run):
        d += 0.12
    elif run % HARD_EVERY == (HARD_PHASE + 1) % HARD_EVERY:
        d -= 0.12  # the breather after a hard run
    if run in STORM_RUNS:
        d -= 0.1
    return min(max(d, 0.0), 1.0)


def is_hard(run):
    return run >= HARD_PHASE and run % HARD_EVERY == HARD_PHASE and run not in ENDLESS_ROWS


def fmt(v):
    if isinstance(v, str):
        return v
    if isinstance(v, int):
        return str(v)
    return f"{v:.2f}".rstrip("0").rstrip(".")


def story_row(run):
    seed = course_seed(0, run)
    if run < len(TUTORIAL):
        flags, amin, amax, dmin, dmax, wmin, wmax, (omin, omax), tree = TUTORIAL[run]
        chances = (0, 0, tree, 0)
        return [seed, flags, amin, amax, dmin, dmax, wmin, wmax, omin, omax, *chances, 1.3, 3.0, 0]

    d = story_difficulty(run)
    v = variation(run, 0)
    flags = round(lerp(8, 24, d) + lerp(-1.5, 1.5, v))
    angle_min = round(lerp(4, 13, d))
    angle_max = round(lerp(20, 30, d))
    dist_min = round(lerp(15, 10, d))
    dist_max = round(lerp(25, 30, d))
    width_min = round(lerp(15.0, 10.0, d) + lerp(-1.0, 1.0, variation(run, 1)), 1)
    width_max = round(width_min + lerp(7.0, 5.0, d), 1)
    obstacle_min = round(lerp(40.0, 22.0, d), 1)
    obstacle_max = round(obstacle_min + lerp(25.0, 14.0, d), 1)

    # Weights grow in as each kind is introduced, then settle; each run leans a little to one kind.
    lean = int(variation(run, 2) * 4)
    ice = 0 if run < FIRST_ICE_RUN else round(lerp(1, 3, d)) + (2 if lean == 0 else 0)
    deep = 0 if run < FIRST_DEEP_SNOW_RUN else round(lerp(1, 2, d)) + (2 if lean == 1 else 0)
    tree = 0 if run < FIRST_TREE_RUN else round(lerp(2, 3, d)) + (2 if lean == 2 else 0)
    cliff = 0 if run < FIRST_CLIFF_RUN else round(lerp(1, 3, d)) + (2 if lean == 3 else 0)
    if run in STORM_RUNS:
        cliff = 0
    if run in SPECIAL_TREE_RUNS:
        ice, deep, tree, cliff = 1, 0, 8, 0

    factor = round(lerp(1.25, 1.02, d), 2)
    offset = round(lerp(2.5, 0.5, d), 2)
    hard = 1 if is_hard(run) else 0
    if hard:
        factor, offset = round(factor - 0.05, 2), round(offset * 0.5, 2)

    if run in ENDLESS_ROWS:
        # Open, steady batches: the endless feed takes away half a unit of width and a unit of the
        # obstacle gaps every 400 units of depth, so these start generous.
        angle_min, angle_max = 5, 25
        dist_min, dist_max = 12, 30
        width_min = round(lerp(12.0, 14.0, variation(run, 3)), 1)
        width_max = round(width_min + 6.0, 1)
        obstacle_min, obstacle_max = 30.0, 50.0
        ice, deep, tree, cliff = 2, 1, 2, 3

    return [seed, flags, angle_min, angle_max, dist_min, dist_max, width_min, width_max, obstacle_min,
            obstacle_max, ice, deep, tree, cliff, factor, offset, hard]


def estimated_par(flags, angle_min, angle_max, dist_min, dist_max):
    """The course's par time on average: each gate is worth 0.05 x gap + 0.49 x a turn term of 0.7 (straight)
    to 2 (40 degrees); gaps of 14 or less turn only two thirds as much. The finish adds about 1.23 s."""
    gap = (dist_min + dist_max - 1) / 2.0
    angle = (angle_min + angle_max - 1) / 2.0
    if gap <= 14:
        angle *= 2.0 / 3.0
    turn = 0.7 + angle * (2.0 - 0.7) / 40.0
    return flags * (0.05 * gap + 0.49 * turn) + 1.23


def challenge_row(index, theme):
    d = lerp(0.45, 1.0, index / (len(CHALLENGES) - 1))
    flags = round(lerp(14, 28, d))
    angle_min, angle_max = round(lerp(10, 15, d)), round(lerp(26, 31, d))
    dist_min, dist_max = round(lerp(12, 10, d)), round(lerp(26, 30, d))
    width_min = round(lerp(11.0, 9.0, d), 1)
    width_max = round(width_min + 5.0, 1)
    obstacle_min = round(lerp(26.0, 16.0, d), 1)
    obstacle_max = round(obstacle_min + 14.0, 1)
    ice, deep, tree, cliff = 2, 1, 2, 2

    if theme == "short":
        flags = round(flags * 0.5)
    elif theme == "long":
        flags = round(flags * 1.6)
    elif theme == "turns":
        angle_min, angle_max = angle_min + 4, angle_max + 4
    elif theme == "fast":
        angle_min, angle_max = 2, 16
        dist_min, dist_max = 18, 36
    elif theme == "narrow":
        width_min = round(max(width_min - 1.5, 7.0), 1)
        width_max = round(width_min + 3.0, 1)
        cliff = 0
    elif theme == "open":
        # The deer runs: wide corridors where the herds have room.
        width_min, width_max = round(width_min + 4.0, 1), round(width_max + 6.0, 1)
        tree = 1
    elif theme == "ice":
        ice, deep, tree, cliff = 8, 0, 1, 1
    elif theme == "deep":
        ice, deep, tree, cliff = 1, 8, 1, 1
    elif theme == "trees":
        ice, deep, tree, cliff = 0, 1, 8, 0
    elif theme == "cliff":
        ice, deep, tree, cliff = 1, 0, 1, 5

    par = estimated_par(flags, angle_min, angle_max, dist_min, dist_max)
    gold = round(par * lerp(1.15, 1.05, d) + 1.0, 2)
    easy = round(gold * 1.25 + 3.0, 2)
    # The game cuts a table time to hundredths after taking off 0.005, and 32-bit floats hold most
    # hundredths a hair low: written as x.xx4 the time reads back as exactly x.xx.
    gold, easy = f"{gold:.2f}4", f"{easy:.2f}4"
    return [course_seed(1, index), flags, angle_min, angle_max, dist_min, dist_max, width_min, width_max,
            obstacle_min, obstacle_max, ice, deep, tree, cliff, easy, gold, 0]


def check_ranges(name, header, rows, challenge):
    """Refuses a table the game would refuse a row of."""
    columns = header.split(",")[:17]
    ranges = dict(RANGES, **(CHALLENGE_GOAL_RANGES if challenge else STORY_GOAL_RANGES))
    for run, row in enumerate(rows):
        values = {}
        for column, value in zip(columns, row):
            v = float(value)
            if column in WHOLE_COLUMNS:
                v = float(math.trunc(v))
            lo, hi = ranges[column]
            if not lo <= v <= hi:
                sys.exit(f"{name} run {run}: {column} = {value} is outside {lo} to {hi}")
            values[column] = v
        for lo_column, hi_column in PAIRS:
            if values[lo_column] > values[hi_column]:
                sys.exit(f"{name} run {run}: {lo_column} = {values[lo_column]} is above {hi_column} = "
                         f"{values[hi_column]}")


def write(path, header, rows):
    text = "\n".join([header] + [",".join(fmt(v) for v in row) for row in rows])
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def redraw_failures(report):
    """Draws again the seed of every run the report says was not finished."""
    with open(report, encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    redrawn = load_redrawn()
    count = 0
    for row in rows:
        if row["finished"] != "1":
            runs = redrawn[row["mountain"]]
            run = int(row["run"])
            runs[run] = runs.get(run, 0) + 1
            count += 1
    with open(REDRAWN_FILE, "w", encoding="utf-8") as f:
        json.dump({m: {str(k): v for k, v in sorted(redrawn[m].items())} for m in ("story", "challenge")}, f,
                  indent=1)
        f.write("\n")
    REDRAWN.update(redrawn)
    print(f"drew {count} runs again")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--redraw-failures":
        redraw_failures(sys.argv[2])
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "assets", "levels")
    os.makedirs(out, exist_ok=True)
    story = [story_row(run) for run in range(STORY_RUNS)]
    challenge = [challenge_row(i, theme) + [name] for i, (name, theme) in enumerate(CHALLENGES)]
    check_ranges("story", HEADER, story, False)
    check_ranges("challenge", HEADER, challenge, True)
    write(os.path.join(out, "story.csv"), HEADER, story)
    write(os.path.join(out, "challenge.csv"), HEADER + ",name", challenge)
    print(f"wrote {STORY_RUNS} story runs and {len(CHALLENGES)} challenge runs to {out}")


if __name__ == "__main__":
    main()
