#!/usr/bin/env python3
"""Checks the direction of the #include lines under src/.

The folder order, lowest first, is read from the line of README.md that starts
with "Folder order:". A file may include its own folder and folders below it;
an include of a folder above, or of a folder that is not in the order, fails.
Usage: check_layers.py [ROOT]  (ROOT holds README.md and src/; default: the repo)
"""
import pathlib
import re
import sys


def folder_order(readme):
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("Folder order:"):
            return re.findall(r"`([a-z_]+)`", line)
    sys.exit(f"{readme}: no line starting with 'Folder order:'")


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    order = folder_order(root / "README.md")
    rank = {name: i for i, name in enumerate(order)}
    include = re.compile(r'^\s*#\s*include\s+"([^/"]+)/')
    problems = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == root / "src":
            continue
        here = path.relative_to(root / "src").parts[0]
        if here not in rank:
            problems.append(f"{path.relative_to(root)}: folder '{here}' is not in the folder order")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = include.match(line)
            if not m:
                continue
            target = m.group(1)
            if target not in rank:
                problems.append(f"{path.relative_to(root)}:{number}: includes unknown folder '{target}'")
            elif rank[target] > rank[here]:
                problems.append(
                    f"{path.relative_to(root)}:{number}: '{here}' includes '{target}', which lies above it")
    for p in problems:
        print(p)
    if problems:
        print(f"include direction: {len(problems)} upward include(s); order is {' < '.join(order)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
