#!/usr/bin/env python3
"""The soak's verdict: growth after the warm-up and stalled frames fail a run; warm-up, noise and a
passing spike do not."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent.parent / "scripts" / "soak"))
import soak  # noqa: E402


def run(rss_mib, fds=None, slowest=None):
    fds = fds or [13] * len(rss_mib)
    slowest = slowest or [8.0] * len(rss_mib)
    return [dict(minute=i + 1, rss=int(r * 1024), fds=f, slowest=s)
            for i, (r, f, s) in enumerate(zip(rss_mib, fds, slowest))]


class SoakJudgement(unittest.TestCase):
    def test_a_steady_run_passes_whatever_its_warm_up(self):
        cases = {
            "flat": [33.0] * 15,
            # Every level built once in the first minutes, then the same level of memory.
            "warm-up climb": [12, 20, 28, 33, 36, 36.5, 36.2, 36.4, 36.1, 36.6, 36.3, 36.5, 36.2, 36.4, 36.3],
            # A heavy scene loaded at some samples and not others.
            "noise": [40, 41, 44, 40.5, 43.8, 40.2, 44.1, 40.4, 43.9, 40.1, 44.2, 40.3, 44.0, 40.6, 43.7],
        }
        for name, rss in cases.items():
            with self.subTest(name):
                self.assertEqual(soak.judge(run(rss), 250.0), [])

    def test_memory_that_keeps_growing_fails(self):
        leak = [33 + 1.5 * i for i in range(15)]  # 1.5 MiB a minute
        problems = soak.judge(run(leak), 250.0)
        self.assertEqual(len(problems), 1)
        self.assertIn("resident memory kept growing", problems[0])

    def test_a_leak_hidden_under_noise_still_fails(self):
        leak = [40 + 0.8 * i + (3.5 if i % 2 else 0) for i in range(20)]
        self.assertIn("resident memory kept growing", " ".join(soak.judge(run(leak), 250.0)))

    def test_open_files_that_keep_growing_fail_and_one_spike_does_not(self):
        rss = [33.0] * 15
        leaking = [13 + i // 3 for i in range(15)]  # one more file every third minute
        self.assertIn("open files kept growing", " ".join(soak.judge(run(rss, leaking), 250.0)))
        spike = [13] * 15
        spike[9] = 16  # a request on its way at one sample
        self.assertEqual(soak.judge(run(rss, spike), 250.0), [])
        # Files opened in the warm-up (the log, the store's WAL) are no trend.
        warm = [9, 11, 13] + [13] * 12
        self.assertEqual(soak.judge(run(rss, warm), 250.0), [])

    def test_a_stalled_frame_fails_wherever_it_is(self):
        rss = [33.0] * 6
        slow = [8.0] * 6
        slow[4] = 300.0
        problems = soak.judge(run(rss, slowest=slow), 250.0)
        self.assertEqual(problems, ["a frame stalled at minute 5.0: 300.0 ms (limit 250 ms)"])
        self.assertEqual(soak.judge(run(rss), 250.0, last_slowest=251.0),
                         ["a frame stalled in the last minute: 251.0 ms (limit 250 ms)"])
        self.assertEqual(soak.judge(run(rss), 250.0, last_slowest=250.0), [])

    def test_a_run_too_short_for_a_trend_judges_only_its_frames(self):
        self.assertEqual(soak.judge(run([20, 30, 40, 50]), 250.0), [])


if __name__ == "__main__":
    unittest.main()
