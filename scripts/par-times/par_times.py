#!/usr/bin/env python3
"""Par times: every level of levels.json driven by the autopilot in every car of vehicles.json.

    par_times.py --exe build/zunkdrive --assets assets --readme README.md [--check] [--jobs N]

Each run is one headless game on a fresh data folder playing a scenario of the game's own runner:
a returning player picks the level and the car, turns the autopilot on and loads the level. A
derby or a race is driven once for each number of opponents the player can choose there (1 to 5
in a derby, 1 to the race's opponents), at the level's own damage; a fresh player's other event
settings. The
game logs the outcome with the seconds played since the clock started ("Level 3 completed after
41.27 s of its 60 s"); the run is stopped as soon as that line is out. Runs go in parallel, at
most --jobs at a time (by default as many as the cores this process may use).

Without --check the clock of every level is set to the longest limit content allows (600 s) in a
copy of the assets, so it never cuts a drive short. Each level's time limit becomes its slowest
car's time plus a margin that shrinks from level to level: level i of n levels gets
+60% - 45% * i / (n - 1), from +60% on the first level to +15% on the last, whatever the level's
kind (missions, checkpoint runs, race, chases, derby), rounded up to whole seconds and at least
10 s. The limits are written to the "timeLimit" keys of levels.json (nothing else changes, the
file keeps its layout) and the table of times to the README between its par-times markers.

With --check the levels are played with the limits of the content as they are, and nothing is
written.

Either way the script exits with 1, naming the level and the car, when a car does not finish a
level (an obstacle, a fail zone, the clock), finishes it after its limit, or (without --check)
would need a limit beyond 600 s; and with 2 when it cannot run at all.
"""
import argparse
import concurrent.futures
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# What content allows for a level's "timeLimit" (src/game/content/ContentLimits.h).
MIN_LIMIT_S = 10
MAX_LIMIT_S = 600
DEFAULT_LIMIT_S = 120
# The opponents a derby can field ("OpponentsNum", src/game/content/DerbyRecord.h).
MAX_DERBY_OPPONENTS = 5
FIRST_MARGIN = 0.60
LAST_MARGIN = 0.15

README_BEGIN = "<!-- par-times:begin -->"
README_END = "<!-- par-times:end -->"

OUTCOME = re.compile(r"Level (\d+) (completed|failed|ran out of time) after ([0-9.]+) s of its ([0-9.e+]+) s")
# Game seconds a run may take past its clock before it counts as stuck: boot, menu, loading,
# objective and countdown come before the clock starts.
BEFORE_CLOCK_S = 20
# Real seconds a run may take at most, whatever its limit: a game that stops answering.
RUN_TIMEOUT_S = 900
TAIL_LINES = 12


def margin(index, count):
    """The share added to the slowest car's time on level `index` of `count`."""
    if count <= 1:
        return FIRST_MARGIN
    return FIRST_MARGIN - (FIRST_MARGIN - LAST_MARGIN) * index / (count - 1)


def limit_for(slowest_s, index, count):
    """The level's time limit in whole seconds; None when it would pass what content allows."""
    # Rounded before the ceiling, so 50 s * 1.6 is 80 s and not 81 s for the float's last bit.
    limit = max(MIN_LIMIT_S, math.ceil(round(slowest_s * (1.0 + margin(index, count)), 6)))
    return limit if limit <= MAX_LIMIT_S else None


def parse_outcome(line):
    """(level, outcome, played seconds, limit seconds) of an outcome line, else None."""
    m = OUTCOME.search(line)
    if not m:
        return None
    return int(m.group(1)), m.group(2), float(m.group(3)), float(m.group(4))


def content_limit(level):
    """The limit a level entry plays with: its "timeLimit" when content allows it, else 120 s."""
    value = level.get("timeLimit") if isinstance(level, dict) else None
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return DEFAULT_LIMIT_S
    return value if MIN_LIMIT_S <= value <= MAX_LIMIT_S else DEFAULT_LIMIT_S


def opponent_choices(level):
    """The "OpponentsNum" values a player can choose for a level entry; [None] when it has none."""
    if isinstance(level, dict):
        if isinstance(level.get("derby"), dict):
            return list(range(1, MAX_DERBY_OPPONENTS + 1))
        race = level.get("race")
        if isinstance(race, dict) and isinstance(race.get("opponents"), list) and race["opponents"]:
            return list(range(1, len(race["opponents"]) + 1))
    return [None]


def _layout(text, document):
    """The json.dumps arguments that give back `text` exactly, or None."""
    for indent in (1, 2, 4, 3, "\t", None):
        for ensure_ascii in (False, True):
            out = json.dumps(document, indent=indent, ensure_ascii=ensure_ascii)
            for end in ("\n", ""):
                if out + end == text:
                    return dict(indent=indent, ensure_ascii=ensure_ascii), end
    return None


def _with_limit(level, seconds):
    """The level entry with its "timeLimit" set: in place if it has one, else after "difficulty"
    (or "name"), so the keys a designer reads first stay first."""
    if "timeLimit" in level:
        out = dict(level)
        out["timeLimit"] = seconds
        return out
    after = "difficulty" if "difficulty" in level else "name" if "name" in level else None
    out = {} if after else {"timeLimit": seconds}
    for key, value in level.items():
        out[key] = value
        if key == after:
            out["timeLimit"] = seconds
    return out


def set_time_limits(text, limits):
    """levels.json text with the "timeLimit" of each level index in `limits` set; every other
    byte stays as it was when the file is in a layout json.dumps writes. Returns (text, kept)."""
    document = json.loads(text)
    levels = document["levels"]
    for index, seconds in limits.items():
        levels[index] = _with_limit(levels[index], seconds)
    found = _layout(text, json.loads(text))
    if found:
        layout, end = found
        return json.dumps(document, **layout) + end, True
    # Not a layout json.dumps writes: keep the indent the file starts with.
    m = re.search(r"\n([ \t]+)\S", text)
    indent = m.group(1) if m else 1
    if isinstance(indent, str) and indent.strip(" ") == "":
        indent = len(indent)
    return json.dumps(document, indent=indent, ensure_ascii=False) + "\n", False


def readme_table(rows):
    """The markdown table of (level, name, slowest car, its seconds, limit) rows."""
    lines = ["| Level | Name | Slowest car | Its time | Limit |", "|---:|---|---|---:|---:|"]
    for level, name, car, seconds, limit in rows:
        lines.append(f"| {level} | {name} | {car} | {seconds:.2f} s | {limit} s |")
    return "\n".join(lines)


def replace_readme_table(text, table):
    """The README with the text between its markers replaced by `table`; None without markers."""
    begin = text.find(README_BEGIN)
    end = text.find(README_END, begin + len(README_BEGIN)) if begin >= 0 else -1
    if begin < 0 or end < 0:
        return None
    return text[: begin + len(README_BEGIN)] + "\n" + table + "\n" + text[end:]


def scenario(level, car, level_count, limit_s, opponents=None):
    """The scenario of one run: a returning player takes `car` into `level` on the autopilot,
    against `opponents` when the level lets the player choose them."""
    return "\n".join([
        "pref int SelectedCharacter 0",
        'clock "2026-03-07 09:00:00"',
        'pref text LastSavedTime "03/07/2026 08:00:00"',
        "wait 2.7",
        "expect scene MainMenu_TB",
        f"pref int SelectedLevel {level}",
        f"pref int SelectedVehicleNum {car}",
        f"pref int UnlockedLevelsCount {level_count}",
        f"pref int TotalLevels {level_count}",
    ] + ([f"pref int OpponentsNum {opponents}"] if opponents else []) + [
        "autopilot on",
        "load Gameplay",
        f"wait {math.ceil(limit_s) + BEFORE_CLOCK_S}",
        "",
    ])


class Run:
    def __init__(self, level, car, opponents=None):
        self.level, self.car, self.opponents = level, car, opponents
        self.outcome = None  # (outcome, played s, limit s)
        self.problem = None
        self.tail = []


def play(exe, assets, work, run, level_count, limit_s):
    """Plays one run and fills in its outcome or its problem."""
    folder = tempfile.mkdtemp(prefix=f"level{run.level}-car{run.car}-", dir=work)
    try:
        script = os.path.join(folder, "run.scn")
        with open(script, "w", encoding="utf-8") as f:
            f.write(scenario(run.level, run.car, level_count, limit_s, run.opponents))
        env = dict(os.environ, ZUNK_ASSETS_DIR=assets, ALSOFT_DRIVERS="null")
        game = subprocess.Popen(
            [exe, "--headless", "--verbose", "--seed", "1", "--data-dir", os.path.join(folder, "data"),
             "--script", script],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
            text=True, errors="replace")
        timer = threading.Timer(RUN_TIMEOUT_S, game.kill)
        timer.start()
        try:
            # The log and the scenario's own verdicts, in one stream.
            for line in game.stdout:
                run.tail = (run.tail + [line.rstrip("\n")])[-TAIL_LINES:]
                found = parse_outcome(line)
                if found and found[0] == run.level:
                    run.outcome = found[1:]
                    break
        finally:
            timer.cancel()
            if game.poll() is None:
                game.kill()
            game.wait()
            game.stdout.close()
        if not run.outcome:
            run.problem = (f"no outcome (game exit {game.returncode}); its last lines:\n    "
                           + "\n    ".join(run.tail))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def default_jobs():
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except AttributeError:
        return max(1, os.cpu_count() or 1)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--readme", required=True)
    parser.add_argument("--check", action="store_true", help="play the content's limits, write nothing")
    parser.add_argument("--jobs", type=int, default=default_jobs())
    parser.add_argument("--work", help="folder for the runs' data folders (default: a temporary one)")
    args = parser.parse_args(argv)
    if args.jobs < 1:
        parser.error("--jobs needs 1 or more")

    levels_file = os.path.join(args.assets, "levels.json")
    try:
        with open(levels_file, encoding="utf-8") as f:
            levels_text = f.read()
        levels = json.loads(levels_text)["levels"]
        with open(os.path.join(args.assets, "vehicles.json"), encoding="utf-8") as f:
            cars = [v.get("name", f"car {i}") if isinstance(v, dict) else f"car {i}"
                    for i, v in enumerate(json.load(f)["vehicles"])]
    except (OSError, ValueError, KeyError, TypeError) as e:
        print(f"par-times: cannot read the levels and cars of {args.assets}: {e}", file=sys.stderr)
        return 2
    if not levels or not cars:
        print(f"par-times: {args.assets} has {len(levels)} levels and {len(cars)} cars", file=sys.stderr)
        return 2
    names = [lv.get("name", "") if isinstance(lv, dict) else "" for lv in levels]
    limits = [content_limit(lv) for lv in levels]

    started = time.monotonic()
    work = args.work or tempfile.mkdtemp(prefix="par-times-")
    os.makedirs(work, exist_ok=True)
    try:
        assets = os.path.realpath(args.assets)
        if not args.check:
            # The clock at its longest, so every car's own time is measured.
            assets = os.path.join(work, "assets")
            shutil.rmtree(assets, ignore_errors=True)
            shutil.copytree(args.assets, assets)
            text, _ = set_time_limits(levels_text, {i: MAX_LIMIT_S for i in range(len(levels))})
            with open(os.path.join(assets, "levels.json"), "w", encoding="utf-8") as f:
                f.write(text)
        runs = [Run(level, car, opponents) for level in range(len(levels)) for car in range(len(cars))
                for opponents in opponent_choices(levels[level])]
        clock = [limits[r.level] if args.check else MAX_LIMIT_S for r in runs]
        # The longest clocks first, so the last runs to end are short ones.
        order = sorted(range(len(runs)), key=lambda i: -clock[i])
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for future in [pool.submit(play, args.exe, assets, work, runs[i], len(levels), clock[i])
                           for i in order]:
                future.result()
    finally:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)
    took = time.monotonic() - started

    failures = []
    slowest = {}
    def driver(car, opponents):
        return cars[car] + (f", {opponents} opponent{'s' if opponents > 1 else ''}" if opponents else "")

    for r in runs:
        who = f"level {r.level} ({names[r.level]}), car {r.car} ({driver(r.car, r.opponents)})"
        if r.problem:
            failures.append(f"{who}: {r.problem}")
            continue
        outcome, played, _ = r.outcome
        if outcome != "completed":
            failures.append(f"{who}: {outcome} after {played:.2f} s")
        elif args.check and played > limits[r.level]:
            failures.append(f"{who}: finished after {played:.2f} s, past its limit of {limits[r.level]} s")
        else:
            if r.level not in slowest or played > slowest[r.level][1]:
                slowest[r.level] = (r.car, played, r.opponents)

    rows = []
    new_limits = {}
    for level in range(len(levels)):
        if level not in slowest:
            continue
        car, played, opponents = slowest[level]
        limit = limits[level] if args.check else limit_for(played, level, len(levels))
        if limit is None:
            failures.append(f"level {level} ({names[level]}), car {car} ({driver(car, opponents)}): {played:.2f} s plus "
                            f"{margin(level, len(levels)) * 100:.0f}% is past the {MAX_LIMIT_S} s content allows")
            continue
        new_limits[level] = limit
        rows.append((level, names[level], driver(car, opponents), played, limit))

    print(readme_table(rows))
    print(f"par-times: {len(runs)} runs ({len(levels)} levels, {len(cars)} cars) in {took:.1f} s, "
          f"{args.jobs} at a time")
    if failures:
        for line in failures:
            print(f"par-times: {line}", file=sys.stderr)
        print(f"par-times: {len(failures)} of {len(runs)} runs cannot finish in time", file=sys.stderr)
        return 1
    if args.check:
        print("par-times: every car finishes every level within its limit")
        return 0

    text, kept = set_time_limits(levels_text, new_limits)
    if not kept:
        print(f"par-times: {levels_file} was not in a layout this script writes; it is rewritten "
              "with its indent", file=sys.stderr)
    with open(args.readme, encoding="utf-8") as f:
        readme = replace_readme_table(f.read(), readme_table(rows))
    if readme is None:
        print(f"par-times: {args.readme} has no {README_BEGIN} ... {README_END} markers; nothing written",
              file=sys.stderr)
        return 2
    for path, content in ((levels_file, text), (args.readme, readme)):
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            f.write(content)
        os.replace(path + ".tmp", path)
    print(f"par-times: limits written to {levels_file} and the table to {args.readme}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
