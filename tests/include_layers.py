"""No include of the game's sources runs back up a layer or closes a circle. Each folder of src/
includes only itself and the folders below it in LAYERS, and include/ (shared by every layer)
includes only include/. Run with the checkout's root; prints each fault and exits 1."""

import os
import re
import sys

# From the floor up, as HACKING.md draws them.
LAYERS = ["platform", "state", "board", "config", "view", "frame", "dialogs", "game", "input",
          "program"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_ENDINGS = (".cpp", ".h")


def sources(root):
    """Every source file of src/ and include/, by its path from the root."""
    for top in ("src", "include"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(folder, name), root)


def included(root, path):
    """The files of src/ and include/ that `path` includes, as the build's include folders (src
    and include) find them; what the build makes (the icon) is no source of ours."""
    with open(os.path.join(root, path)) as f:
        for name in INCLUDE.findall(f.read()):
            for top in ("src", "include"):
                if os.path.isfile(os.path.join(root, top, name)):
                    yield os.path.join(top, name)
                    break


def layer(path):
    """A file's layer: its index in LAYERS, or -1 for include/, below them all."""
    parts = path.split(os.sep)
    return -1 if parts[0] == "include" else LAYERS.index(parts[1])


def faults(root):
    graph = {path: list(included(root, path)) for path in sources(root)}
    unplaced = ["%s stands in a folder of no layer" % path for path in graph
                if path.split(os.sep)[0] == "src" and path.split(os.sep)[1] not in LAYERS]
    if unplaced:
        return unplaced
    found = []
    for path, targets in graph.items():
        for target in targets:
            if layer(target) > layer(path) or (layer(path) == -1 and layer(target) != -1):
                found.append("%s includes %s, a layer above it" % (path, target))
    # A circle is an include reached again while its own includes are still being walked.
    walking, done = [], set()

    def walk(path):
        walking.append(path)
        for target in graph[path]:
            if target in walking:
                circle = walking[walking.index(target):] + [target]
                found.append("a circle of includes: " + " -> ".join(circle))
            elif target not in done:
                walk(target)
        walking.pop()
        done.add(path)
    for path in graph:
        if path not in done:
            walk(path)
    return found


if __name__ == "__main__":
    problems = faults(sys.argv[1])
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)
