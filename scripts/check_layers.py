#!/usr/bin/env python3
"""Checks the direction of the #include lines under src/.

The folder order, lowest first, is read from the line of README.md that starts
with "Folder order:". A file may include its own folder and folders below it;
an include of a folder above, or of a folder that is not in the order, fails.

Inside src/platform every file sits in a family folder; the line that starts
with "Platform families:" names each family with the families it may use in
brackets, e.g. `term` (`text` `ticks` `keys`). A family includes only itself
and those; a file directly in src/platform, or in a family not named, fails.

The folders on the line that starts with "Folders that neither draw nor read
keys:" return what the screen shows and leave drawing and key waits to the
folders above. Their code (comments and string literals aside) never names the
console or the keyboard: no `.Con` or `.Keys` member, no `Console` or
`Keyboard`; and they include no header of a module (a .h and its .cpp) that
draws or reads keys: one of platform/term or platform/keys, one whose code
names the console or the keyboard, or one that includes such a module. The
model only declares the context that holds them and never counts.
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


def no_draw_folders(readme):
    return set(re.findall(r"`([a-z_]+)`", readme_line(readme, "Folders that neither draw nor read keys:")))


# A console or keyboard member, and the two types.
SCREEN_OR_KEYS = re.compile(r"(?:\.|->)\s*(?:Con|Keys)\b|\b(?:Console|Keyboard)\b")
INCLUDE_PATH = re.compile(r'^\s*#\s*include\s+"([^"]+)\.h"')


def code_only(text):
    """The text with comments, string and character literals blanked; lines kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1  # a digit separator (1'000) is no literal
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Modules:
    """Which modules under src/ draw or read keys, directly or through their includes."""

    def __init__(self, src):
        self.src = src
        self.known = {}

    def texts(self, module):
        paths = (self.src / (module + suffix) for suffix in (".h", ".cpp"))
        return [p.read_text(encoding="utf-8") for p in paths if p.is_file()]

    def touches(self, module):
        if module in self.known:
            return self.known[module]
        if module.startswith("model/") or module.startswith("platform/"):
            return module.startswith(("platform/term/", "platform/keys/"))
        self.known[module] = False  # an include cycle adds nothing
        texts = self.texts(module)
        touched = any(SCREEN_OR_KEYS.search(code_only(t)) for t in texts) or any(
            self.touches(m.group(1))
            for t in texts for m in map(INCLUDE_PATH.match, t.splitlines()) if m)
        self.known[module] = touched
        return touched


def drawing_problems(rel, here, text, modules, quiet):
    """A module of these folders is refused where it draws, not where it is included."""
    problems = []
    for number, line in enumerate(code_only(text).splitlines(), 1):
        if m := SCREEN_OR_KEYS.search(line):
            problems.append(f"{rel}:{number}: '{here}' neither draws nor reads keys, "
                            f"but names the console or the keyboard ('{m.group(0).strip()}')")
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE_PATH.match(line)
        if m and m.group(1).split("/")[0] not in quiet and modules.touches(m.group(1)):
            problems.append(f"{rel}:{number}: '{here}' neither draws nor reads keys, "
                            f"but includes '{m.group(1)}.h', which does")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    readme = root / "README.md"
    order = folder_order(readme)
    families = platform_families(readme)
    rank = {name: i for i, name in enumerate(order)}
    quiet = no_draw_folders(readme)
    modules = Modules(root / "src")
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
        text = path.read_text(encoding="utf-8")
        if here in quiet:
            problems += drawing_problems(rel, here, text, modules, quiet)
        for number, line in enumerate(text.splitlines(), 1):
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
        print(f"layers: {len(problems)} problem(s); order is {' < '.join(order)}; "
              f"no drawing or key waits in {' '.join(sorted(quiet))}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
