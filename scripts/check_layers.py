#!/usr/bin/env python3
"""Checks the direction of the #include lines under src/.

The folder order, lowest first, is read from the line of README.md that starts
with "Folder order:". A file may include its own folder and folders below it;
an include of a folder above, or of a folder that is not in the order, fails.

Inside src/platform every file sits in a family folder; the line that starts
with "Platform families:" names each family with the families it may use in
brackets, e.g. `term` (`text` `ticks` `keys`). A family includes only itself
and those; a file directly in src/platform, or in a family not named, fails.
Usage: check_layers.py [ROOT]  (ROOT holds README.md and src/; default: the repo)
"""
import pathlib
import re
import sys


def readme_line(readme, prefix):
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith(prefix):
            return line
    sys.exit(f"{readme}: no line starting with '{prefix}'")


def folder_order(readme):
    return re.findall(r"`([a-z_]+)`", readme_line(readme, "Folder order:"))


def platform_families(readme):
    """{family: set of families it may include, itself included}"""
    line = readme_line(readme, "Platform families:")
    families = {}
    for m in re.finditer(r"`([a-z_]+)`(?:\s*\(([^)]*)\))?", line.split(":", 1)[1]):
        uses = set(re.findall(r"`([a-z_]+)`", m.group(2) or ""))
        families[m.group(1)] = uses | {m.group(1)}
    return families


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    readme = root / "README.md"
    order = folder_order(readme)
    families = platform_families(readme)
    rank = {name: i for i, name in enumerate(order)}
    include = re.compile(r'^\s*#\s*include\s+"([^/"]+)/(?:([^/"]+)/)?')
    problems = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == root / "src":
            continue
        rel = path.relative_to(root)
        parts = path.relative_to(root / "src").parts
        here = parts[0]
        if here not in rank:
            problems.append(f"{rel}: folder '{here}' is not in the folder order")
            continue
        family = None
        if here == "platform":
            family = parts[1] if len(parts) > 2 else None
            if family not in families:
                problems.append(f"{rel}: not in a platform family ({' '.join(families)})")
                continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = include.match(line)
            if not m:
                continue
            target, target_family = m.group(1), m.group(2)
            if target not in rank:
                problems.append(f"{rel}:{number}: includes unknown folder '{target}'")
            elif rank[target] > rank[here]:
                problems.append(f"{rel}:{number}: '{here}' includes '{target}', which lies above it")
            elif target == "platform" and family is not None and target_family not in families[family]:
                allowed = " ".join(sorted(families[family]))
                problems.append(f"{rel}:{number}: platform family '{family}' includes "
                                f"'{target_family}'; it may use only {allowed}")
    for p in problems:
        print(p)
    if problems:
        print(f"include direction: {len(problems)} problem(s); order is {' < '.join(order)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
