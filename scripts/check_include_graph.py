#!/usr/bin/env python3
"""Checks the source tree's includes against the module graph CMake configured.

    check_include_graph.py BUILD_DIR/include_graph.json

The graph file (written at configure time, see CMakeLists.txt) names each module's folder and the
modules it links, and each program's sources, include folders and linked modules. It fails (status
1, one line per problem) when
  - a file under src/platform includes a header of a game folder,
  - a module's file includes a header of a module it does not link, directly or further down,
  - a module links a module none of its files include (the links say what the code uses),
  - a program's file, or a header of its own it includes, includes a module it does not link,
  - a file under src belongs to no module (its includes would go unchecked).
"""

import json
import re
import sys
from pathlib import Path

ENGINE_DIR = "src/platform"
# The game's folders; the engine layer knows none of them, whether the folder exists yet or not.
GAME_DIRS = ("src/frame", "src/level", "src/derby", "src/garage", "src/rewards", "src/ads", "src/menus",
             "src/presentation", "src/game")
SOURCE_SUFFIXES = {".h", ".hpp", ".inl", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def includes_of(path):
    """(line number, quoted?, name) of each include line of a file."""
    found = []
    text = path.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            found.append((number, match.group(1) == '"', match.group(2)))
    return found


class Tree:
    def __init__(self, graph):
        self.root = Path(graph["source_root"])
        self.include_root = graph["include_root"]
        self.modules = graph["modules"]
        self.programs = graph.get("programs", {})
        self.problems = []

    def rel(self, path):
        return path.resolve().relative_to(self.root.resolve()).as_posix()

    def resolve(self, including, quoted, name, include_dirs=()):
        """The tree-relative path an include names, or None when it lies outside the tree."""
        candidates = []
        if quoted:
            candidates.append(including.parent / name)
        candidates += [self.root / d / name for d in include_dirs]
        candidates.append(self.root / self.include_root / name)
        for candidate in candidates:
            if candidate.is_file():
                try:
                    return self.rel(candidate)
                except ValueError:
                    return None
        # A header of ours that does not exist yet still tells which folder it would come from.
        return (Path(self.include_root) / name).as_posix() if quoted and "/" in name else None

    def module_of(self, rel_path):
        best = None
        for name, module in self.modules.items():
            folder = module["dir"]
            if rel_path.startswith(folder + "/") and (best is None or len(folder) > len(self.modules[best]["dir"])):
                best = name
        return best

    def closure(self, module):
        seen, todo = [], [module]
        while todo:
            current = todo.pop()
            if current in seen:
                continue
            seen.append(current)
            todo += self.modules.get(current, {}).get("links", [])
        return set(seen)

    def files_under(self, folder):
        base = self.root / folder
        if not base.is_dir():
            return []
        return sorted(p for p in base.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES)

    def report(self, path, number, text):
        self.problems.append(f"{self.rel(path)}:{number}: {text}")

    def check_engine_layer(self):
        for path in self.files_under(ENGINE_DIR):
            for number, quoted, name in includes_of(path):
                target = self.resolve(path, quoted, name)
                if target and any(target.startswith(d + "/") for d in GAME_DIRS):
                    self.report(path, number, f'the engine layer includes the game header "{name}"')

    def check_every_file_has_a_module(self):
        for path in self.files_under(self.include_root):
            if self.module_of(self.rel(path)) is None:
                self.report(path, 1, "belongs to no module")

    def check_modules(self):
        for module, info in sorted(self.modules.items()):
            reachable = self.closure(module)
            used = set()
            for path in self.files_under(info["dir"]):
                if self.module_of(self.rel(path)) != module:
                    continue  # a nested folder of another module
                for number, quoted, name in includes_of(path):
                    target = self.resolve(path, quoted, name)
                    owner = self.module_of(target) if target else None
                    if owner is None or owner == module:
                        continue
                    used.add(owner)
                    if owner not in reachable:
                        self.report(path, number, f'{module} includes "{name}" of {owner} but does not link it')
            for link in info.get("links", []):
                if link not in used:
                    self.problems.append(f"{info['dir']}: {module} links {link} but includes none of its headers")

    def check_programs(self):
        for program, info in sorted(self.programs.items()):
            linked = set(info.get("modules", []))
            include_dirs = info.get("include_dirs", [])
            todo = [self.root / s for s in info.get("sources", [])]
            seen = set()
            while todo:
                path = todo.pop()
                if path in seen or not path.is_file():
                    continue
                seen.add(path)
                for number, quoted, name in includes_of(path):
                    target = self.resolve(path, quoted, name, include_dirs)
                    if target is None:
                        continue
                    owner = self.module_of(target)
                    if owner is None:
                        todo.append(self.root / target)  # the program's own header: its includes count too
                    elif owner not in linked:
                        self.report(path, number, f'{program} includes "{name}" of {owner} but does not link it')


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        graph = json.loads(Path(argv[1]).read_text(encoding="utf-8"))
        tree = Tree(graph)
    except (OSError, ValueError, KeyError) as error:
        print(f"{argv[1]}: cannot read the module graph: {error}", file=sys.stderr)
        return 2
    tree.check_engine_layer()
    tree.check_every_file_has_a_module()
    tree.check_modules()
    tree.check_programs()
    for problem in tree.problems:
        print(problem)
    if tree.problems:
        print(f"{len(tree.problems)} include problem(s)")
        return 1
    print(f"includes match the module graph ({len(tree.modules)} modules, {len(tree.programs)} programs)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
