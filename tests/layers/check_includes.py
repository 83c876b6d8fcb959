#!/usr/bin/env python3
"""The layers' include direction, read from every #include line of the sources. Each folder may
include itself and the folders listed for it, and nothing else of the project:

  model    nothing (the standard library only)
  numeric  model
  core     model, numeric (no Qt, no Boost)
  exact    model, numeric (Boost.Math)
  studies  model, numeric, core, exact
  charts   model, numeric, core
  ui, cli, python: the front ends, each the layers below, never another front end

tests/ and bench/ may include anything. Prints each offending file and line and fails.
Usage: check_includes.py [project root]
"""

import pathlib
import re
import sys

BELOW_FRONT_ENDS = {"model", "numeric", "core", "exact", "studies", "charts"}
ALLOWED = {
    "model": set(),
    "numeric": {"model"},
    "core": {"model", "numeric"},
    "exact": {"model", "numeric"},
    "studies": {"model", "numeric", "core", "exact"},
    "charts": {"model", "numeric", "core"},
    "ui": BELOW_FRONT_ENDS,
    "cli": BELOW_FRONT_ENDS,
    "python": BELOW_FRONT_ENDS,
}
# The folders free of Qt and Boost: everything the command line runs without loading charts.
PLAIN = {"model", "numeric", "core", "studies"}
PROJECT_FOLDERS = set(ALLOWED) | {"tests", "bench"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]*)[>"]')


def offence(layer: str, header: str) -> str | None:
    folder = header.split("/", 1)[0] if "/" in header else None
    if folder in PROJECT_FOLDERS:
        if folder == layer or folder in ALLOWED[layer]:
            return None
        return f"{layer}/ may not include {folder}/"
    if layer == "model" and folder is not None:
        return "model/ includes only model/ and the standard library"
    if layer in PLAIN and (header.startswith("Q") or folder == "boost"):
        return f"{layer}/ is free of Qt and Boost"
    return None


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    offences = []
    for layer in ALLOWED:
        for source in sorted((root / layer).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                why = match and offence(layer, match.group(1))
                if why:
                    offences.append(f"{source.relative_to(root)}:{number}: {line.strip()}: {why}")
    for text in offences:
        print(text)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
