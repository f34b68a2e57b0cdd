#!/usr/bin/env python3
"""The par-time script's rules: the shrinking margin and the limit it gives, the game's outcome
line, and writing the limits into levels.json and the table into the README without touching
anything else."""

import json
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent.parent / "scripts" / "par-times"))
import par_times  # noqa: E402


class Margin(unittest.TestCase):
    def test_the_margin_shrinks_evenly_from_the_first_level_to_the_last(self):
        cases = [  # index, count, margin
            (0, 17, 0.60), (16, 17, 0.15), (8, 17, 0.375), (0, 2, 0.60), (1, 2, 0.15),
            (0, 1, 0.60),  # a single level is the first
        ]
        for index, count, want in cases:
            with self.subTest(index=index, count=count):
                self.assertAlmostEqual(par_times.margin(index, count), want)

    def test_the_limit_is_whole_seconds_within_what_content_allows(self):
        cases = [  # slowest s, index, count, limit (None: past 600 s)
            (50.0, 0, 10, 80),  # exactly 80 s, not 81 for the float's last bit
            (50.0, 9, 10, 58),  # 57.5 s rounds up
            (41.27, 4, 9, 57),  # +37.5% halfway: 56.75 s
            (3.0, 0, 10, 10),  # never below 10 s
            (375.0, 0, 2, 600),  # 600 s is still allowed
            (375.1, 0, 2, None),
            (590.0, 9, 10, None),
        ]
        for slowest, index, count, want in cases:
            with self.subTest(slowest=slowest, index=index):
                self.assertEqual(par_times.limit_for(slowest, index, count), want)


class OutcomeLine(unittest.TestCase):
    def test_the_outcome_and_seconds_are_read_from_the_games_log_line(self):
        cases = [
            ("[info] Level 3 completed after 41.27 s of its 60 s", (3, "completed", 41.27, 60.0)),
            ("Level 12 failed after 7.00 s of its 37.5 s", (12, "failed", 7.0, 37.5)),
            ("[info] Level 0 ran out of time after 20.07 s of its 20 s", (0, "ran out of time", 20.07, 20.0)),
            ("[info] Level 0: 20 s on the clock", None),
            ("[info] Game is Completed .......!!!!!!!!!!", None),
        ]
        for line, want in cases:
            with self.subTest(line):
                self.assertEqual(par_times.parse_outcome(line), want)

    def test_a_limit_content_would_refuse_plays_two_minutes_as_the_game_does(self):
        cases = [({"timeLimit": 45}, 45), ({"timeLimit": 37.5}, 37.5), ({}, 120), ({"timeLimit": 5}, 120),
                 ({"timeLimit": 601}, 120), ({"timeLimit": "90"}, 120), ({"timeLimit": True}, 120), (7, 120)]
        for level, want in cases:
            with self.subTest(level=level):
                self.assertEqual(par_times.content_limit(level), want)


def levels_text(levels, indent=1):
    return json.dumps({"levels": levels}, indent=indent) + "\n"


class LevelsFile(unittest.TestCase):
    LEVELS = [
        {"name": "A", "difficulty": 1, "objective": "Go", "start": {"position": [0.0, 0, 2.5]}},
        {"name": "B", "objective": "Go", "timeLimit": 120, "waypoints": [[1.25, 0.0, 1e-3]]},
        {"objective": "No name"},
    ]

    def test_only_the_time_limit_lines_change(self):
        for indent in (1, 2, 4):
            with self.subTest(indent=indent):
                before = levels_text(self.LEVELS, indent)
                after, kept = par_times.set_time_limits(before, {0: 45, 1: 80, 2: 10})
                self.assertTrue(kept)
                old, new = before.splitlines(), after.splitlines()
                added = [line for line in new if line not in old]
                pad = " " * indent * 3
                self.assertEqual(added, [f'{pad}"timeLimit": 45,', f'{pad}"timeLimit": 80,',
                                         f'{pad}"timeLimit": 10,'])
                self.assertEqual([line for line in old if line not in new], [f'{pad}"timeLimit": 120,'])
                levels = json.loads(after)["levels"]
                self.assertEqual([list(lv)[:3] for lv in levels],
                                 [["name", "difficulty", "timeLimit"], ["name", "objective", "timeLimit"],
                                  ["timeLimit", "objective"]],
                                 "after the difficulty, in place, or first when there is no name")
                self.assertEqual(par_times.set_time_limits(after, {0: 45, 1: 80, 2: 10}), (after, True),
                                 "a second run with the same times changes nothing")

    def test_levels_without_a_new_limit_are_left_alone(self):
        before = levels_text(self.LEVELS)
        after, _ = par_times.set_time_limits(before, {0: 30})
        self.assertEqual(json.loads(after)["levels"][1:], self.LEVELS[1:])

    def test_a_layout_of_its_own_is_rewritten_with_its_indent_and_said_so(self):
        before = '{"levels": [\n  {"name": "A", "difficulty": 1}, {"name": "B"}\n]}\n'
        after, kept = par_times.set_time_limits(before, {0: 45, 1: 50})
        self.assertFalse(kept)
        self.assertEqual([lv["timeLimit"] for lv in json.loads(after)["levels"]], [45, 50])
        self.assertIn('\n      "timeLimit": 45\n', after)


class ReadmeTable(unittest.TestCase):
    def test_the_table_replaces_what_is_between_the_markers_and_nothing_else(self):
        table = par_times.readme_table([(0, "Harbour Run", "Pickup", 12.345, 20), (1, "Quarry", "Rally", 30.0, 47)])
        self.assertEqual(table.splitlines()[2], "| 0 | Harbour Run | Pickup | 12.35 s | 20 s |")
        readme = f"intro\n{par_times.README_BEGIN}\nold table\n{par_times.README_END}\nrest\n"
        out = par_times.replace_readme_table(readme, table)
        self.assertEqual(out, f"intro\n{par_times.README_BEGIN}\n{table}\n{par_times.README_END}\nrest\n")
        self.assertEqual(par_times.replace_readme_table(out, table), out)

    def test_without_both_markers_nothing_is_replaced(self):
        for readme in ("no markers\n", f"{par_times.README_BEGIN}\nonly the first\n",
                       f"{par_times.README_END}\n{par_times.README_BEGIN}\nin the wrong order\n"):
            with self.subTest(readme):
                self.assertIsNone(par_times.replace_readme_table(readme, "table"))


class OpponentChoices(unittest.TestCase):
    def test_a_derby_or_race_is_driven_against_every_number_of_opponents_a_player_can_choose(self):
        race = {"opponents": [{"speed": 60}, {"speed": 50}, {"speed": 40}]}
        cases = [
            ({"name": "Mission"}, [None]),
            ({"derby": {"opponents": 3}}, [1, 2, 3, 4, 5]),  # the arena's 3 are only its default
            ({"race": race}, [1, 2, 3]),
            ({"race": {"opponents": []}}, [None]),
            ({"race": 5, "derby": "x"}, [None]),  # content the game reports and leaves out
            (7, [None]),
        ]
        for level, want in cases:
            with self.subTest(level=level):
                self.assertEqual(par_times.opponent_choices(level), want)


class Scenario(unittest.TestCase):
    def test_a_run_picks_the_level_and_car_and_waits_past_the_clock(self):
        lines = par_times.scenario(3, 2, 17, 45.5).splitlines()
        for line in ("pref int SelectedLevel 3", "pref int SelectedVehicleNum 2", "pref int TotalLevels 17",
                     "autopilot on", "load Gameplay"):
            self.assertIn(line, lines)
        self.assertLess(lines.index("autopilot on"), lines.index("load Gameplay"))
        self.assertEqual(lines[-1], f"wait {46 + par_times.BEFORE_CLOCK_S}")
        self.assertFalse([line for line in lines if "OpponentsNum" in line], "a fresh player's choice")
        lines = par_times.scenario(16, 0, 17, 60, opponents=4).splitlines()
        self.assertIn("pref int OpponentsNum 4", lines)
        self.assertLess(lines.index("pref int OpponentsNum 4"), lines.index("load Gameplay"))


if __name__ == "__main__":
    unittest.main()
