#!/usr/bin/env python3
"""The include check passes a small clean tree and names each kind of bad include or link."""

import json
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
CHECK = HERE.parent.parent / "scripts" / "check_include_graph.py"
FIXTURE = HERE / "include_graph_fixture"


class IncludeGraphCheck(unittest.TestCase):
    def run_check(self, append_line=None, extra_link=None):
        """Runs the check on a copy of the fixture with one include line appended to a file
        (path, line), or one more link given to a module (module, link)."""
        with tempfile.TemporaryDirectory() as tmp:
            tree = Path(tmp) / "tree"
            shutil.copytree(FIXTURE, tree)
            graph = json.loads((tree / "graph.json").read_text())
            graph["source_root"] = str(tree)
            if extra_link:
                module, link = extra_link
                graph["modules"][module]["links"].append(link)
            (tree / "graph.json").write_text(json.dumps(graph))
            if append_line:
                path, line = append_line
                (tree / path).parent.mkdir(parents=True, exist_ok=True)
                with open(tree / path, "a") as file:
                    file.write(line + "\n")
            result = subprocess.run([sys.executable, str(CHECK), str(tree / "graph.json")], capture_output=True,
                                    text=True)
            return result.returncode, result.stdout + result.stderr

    def test_clean_tree_passes(self):
        status, output = self.run_check()
        self.assertEqual(status, 0, output)
        self.assertIn("includes match the module graph (4 modules, 1 programs)", output)

    def test_each_fault_is_named(self):
        cases = [
            ("engine file, game header", ("src/platform/core/Object.cpp", '#include "frame/Wallet.h"'), None,
             'src/platform/core/Object.cpp:2: the engine layer includes the game header "frame/Wallet.h"'),
            ("engine header, relative path", ("src/platform/ui/Button.h", '#include "../../level/Timer.h"'), None,
             'src/platform/ui/Button.h:3: the engine layer includes the game header "../../level/Timer.h"'),
            ("engine file, angle brackets", ("src/platform/core/Object.h", "#include <level/Timer.h>"), None,
             'src/platform/core/Object.h:6: the engine layer includes the game header "level/Timer.h"'),
            ("engine file, folder not written yet", ("src/platform/core/Object.cpp", '#include "garage/Shop.h"'),
             None, 'src/platform/core/Object.cpp:2: the engine layer includes the game header "garage/Shop.h"'),
            ("module includes a module it does not link", ("src/frame/Wallet.h", '#include "level/Timer.h"'), None,
             'src/frame/Wallet.h:5: zunk_frame includes "level/Timer.h" of zunk_level but does not link it'),
            ("folder of no module", ("src/garage/Shop.h", '#include "frame/Wallet.h"'), None,
             "src/garage/Shop.h:1: belongs to no module"),
            ("module links what it does not include", None, ("zunk_level", "engine_ui"),
             "src/level: zunk_level links engine_ui but includes none of its headers"),
            ("test includes a module it does not link", ("tests/frame/WalletTest.cpp", '#include "level/Timer.h"'),
             None, 'tests/frame/WalletTest.cpp:4: test_frame includes "level/Timer.h" of zunk_level but does not link it'),
            ("test's own header includes it", ("tests/frame/FrameFixture.h", '#include "level/Timer.h"'), None,
             'tests/frame/FrameFixture.h:3: test_frame includes "level/Timer.h" of zunk_level but does not link it'),
        ]
        for name, append_line, extra_link, expected in cases:
            with self.subTest(name):
                status, output = self.run_check(append_line, extra_link)
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output.splitlines())

    def test_unreadable_graph_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            graph = Path(tmp) / "graph.json"
            graph.write_text("{ not json")
            result = subprocess.run([sys.executable, str(CHECK), str(graph)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("cannot read the module graph", result.stderr)


if __name__ == "__main__":
    unittest.main()
