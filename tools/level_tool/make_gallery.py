#!/usr/bin/env python3
"""Writes the level gallery: docs/levels.md with one picture of each level, every one from the
same camera at the same moment (the follow camera, a few seconds into the autopilot's drive),
taken by the screenshot tool
(tools/screenshots/shoot.py) from the shot list tools/level_tool/gallery.json, which this tool
writes from the level descriptions. Run from the repository root; the output is committed.

  tools/level_tool/make_gallery.py [--game BINARY] [--jobs N] [--list-only]

--list-only writes the shot list and the page without taking the pictures."""
import argparse
import json
import os
import subprocess
import sys
import tomllib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SHOT_LIST = os.path.join(HERE, "gallery.json")
PAGE = os.path.join(ROOT, "docs", "levels.md")
PICTURES = "levels"  # under docs/
SHAPE = "540x960"
FRAME = 400  # a few seconds of driving: the road ahead and the landform around it
LANDFORM_NAMES = {"city": "city streets", "harbour": "harbour", "desert": "desert road", "snow": "snowy town",
                  "farm": "farmland at dusk"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "release", "hitch"))
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--list-only", action="store_true")
    args = parser.parse_args()
    with open(os.path.join(HERE, "levels.toml"), "rb") as f:
        levels = tomllib.load(f)["level"]
    shots = {"shapes": [SHAPE], "output": PICTURES + "/level-{level}.png",
             "shots": [{"name": "level-%02d" % n, "level": n, "autopilot": "drive", "frame": FRAME}
                       for n in range(1, len(levels) + 1)]}
    with open(SHOT_LIST, "w", encoding="utf-8") as f:
        json.dump(shots, f, indent=2)
        f.write("\n")
    lines = ["# The levels", "",
             "Every level of the set a few seconds into the autopilot's drive, from the camera that follows the "
             "truck. Written by `tools/level_tool/make_gallery.py` from `tools/level_tool/levels.toml` with the "
             "screenshot tool (`tools/screenshots/shoot.py`); do not edit by hand.", ""]
    per_row = 3
    for start in range(0, len(levels), per_row):
        row = range(start, min(start + per_row, len(levels)))
        lines.append("| " + " | ".join("%d. %s (%s)" % (i + 1, levels[i]["title"], LANDFORM_NAMES[levels[i]["landform"]])
                                       for i in row) + " |")
        if start == 0:
            lines.append("|" + "---|" * len(row))
        lines.append("| " + " | ".join("![Level %d](%s/level-%d.png)" % (i + 1, PICTURES, i + 1) for i in row) + " |")
    # A Markdown table has one header row: the later caption rows are ordinary rows.
    with open(PAGE, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    if args.list_only:
        return 0
    return subprocess.call([sys.executable, os.path.join(ROOT, "tools", "screenshots", "shoot.py"), SHOT_LIST,
                            "--game", args.game, "--out", os.path.join(ROOT, "docs"), "--jobs", str(args.jobs)])


if __name__ == "__main__":
    sys.exit(main())
