#!/usr/bin/env python3
"""The layers' include direction, read from every #include line of the sources:

  model   the standard library only
  core    model and core (no Qt, no Boost); only its real-magnet studies (REAL_MAGNET_STUDIES,
          the library tovirel_magnet_studies) also exact
  exact   model and exact (Boost.Math)
  charts  model, core and charts: beside the front ends, none of them
  ui, cli, python: the front ends, each model, core, exact, charts and itself, never another

tests/ and bench/ may include anything. Prints each offending file and line and fails.
Usage: check_includes.py [project root]
"""

import pathlib
import re
import sys

ALLOWED = {
    "model": {"model"},
    "core": {"model", "core"},
    "exact": {"model", "exact"},
    "charts": {"model", "core", "charts"},
    "ui": {"model", "core", "exact", "charts", "ui"},
    "cli": {"model", "core", "exact", "charts", "cli"},
    "python": {"model", "core", "exact", "charts", "python"},
}
# The core's studies of real magnets, measured with the exact physics of ideal ones.
REAL_MAGNET_STUDIES = {"core/demagnetisation_check.h", "core/demagnetisation_check.cpp",
                       "core/magnet_tolerance.h", "core/magnet_tolerance.cpp"}
PROJECT_FOLDERS = set(ALLOWED) | {"tests", "bench"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]*)[>"]')


def offence(layer: str, source: str, header: str) -> str | None:
    folder = header.split("/", 1)[0] if "/" in header else None
    if folder == "exact" and source in REAL_MAGNET_STUDIES:
        return None
    if folder in PROJECT_FOLDERS:
        return None if folder in ALLOWED[layer] else f"{layer}/ may not include {folder}/"
    if layer == "model" and folder is not None:
        return "model/ includes only model/ and the standard library"
    if layer in ("model", "core") and (header.startswith("Q") or folder == "boost"):
        return f"{layer}/ is free of Qt and Boost"
    return None


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    offences = []
    for layer in ALLOWED:
        for source in sorted((root / layer).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            name = source.relative_to(root).as_posix()
            for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                why = match and offence(layer, name, match.group(1))
                if why:
                    offences.append(f"{source.relative_to(root)}:{number}: {line.strip()}: {why}")
    for text in offences:
        print(text)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
