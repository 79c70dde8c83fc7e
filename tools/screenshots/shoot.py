#!/usr/bin/env python3
"""Renders chosen moments of headless play-throughs to PNG files, at chosen screen shapes.

    tools/screenshots/shoot.py [options] SHOTLIST.json [SHOT_NAME ...]

A shot list is JSON (see tools/screenshots/README.md for the whole format):

    {
      "shapes": ["1080x1920", "1080x2400+120", "768x1024", "960x540"],
      "output": "{name}-{shape}.png",
      "shots": [
        {"name": "first-screen", "level": 1, "autopilot": "drive", "frame": 40},
        {"name": "fail", "level": 2, "autopilot": "crash", "seed": 3, "frame": 1500,
         "shapes": ["1080x1920"]}
      ]
    }

Shots that share level, autopilot, seed and shape are taken in one run of the game, each run in
a fresh data folder, so a picture depends only on its shot (same binary, same picture).
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
PIXEL_SCALE = 2  # a headless screen has two pixels per logical point
SHAPE = re.compile(r"^(\d+)x(\d+)(?:\+(\d+)(?:,(\d+))?)?$")
NAME = re.compile(r"^[A-Za-z0-9_.-]+$")
AUTOPILOT = ("drive", "crash", "off")
SHOT_KEYS = {"name", "frame", "level", "autopilot", "seed", "shapes", "output"}


class ShotListError(Exception):
    pass


class Shape:
    """WIDTHxHEIGHT[+TOP[,BOTTOM]]: screen pixels, and the pixels a notch and a home bar cover."""

    def __init__(self, text):
        m = SHAPE.match(text)
        if not m:
            raise ShotListError(f"shape '{text}' is not WIDTHxHEIGHT[+TOP[,BOTTOM]]")
        self.text = text
        self.width, self.height = int(m[1]), int(m[2])
        self.top, self.bottom = int(m[3] or 0), int(m[4] or 0)
        if self.width <= 0 or self.height <= 0 or self.width % PIXEL_SCALE or self.height % PIXEL_SCALE:
            raise ShotListError(f"shape '{text}': width and height must be even and above 0")
        if self.top + self.bottom >= self.height:
            raise ShotListError(f"shape '{text}': the inset leaves nothing of the screen")

    def label(self):
        """For file names: 1080x2400-inset120 (a comma does not travel well in a name)."""
        if not self.top and not self.bottom:
            return f"{self.width}x{self.height}"
        return f"{self.width}x{self.height}-inset{self.top}" + (f"-{self.bottom}" if self.bottom else "")

    def arguments(self):
        args = ["--size", f"{self.width // PIXEL_SCALE}x{self.height // PIXEL_SCALE}"]
        if self.top or self.bottom:
            args += ["--safe-area-inset", f"{self.top},{self.bottom}"]
        return args


def load_shot_list(path, only, shapes_override=None):
    try:
        doc = json.loads(Path(path).read_text(encoding="utf-8"))
    except (OSError, json.JSONDecodeError) as e:
        raise ShotListError(f"{path}: {e}")
    if not isinstance(doc, dict) or not isinstance(doc.get("shots"), list) or not doc["shots"]:
        raise ShotListError(f"{path}: expected an object with a non-empty list \"shots\"")
    default_shapes = doc.get("shapes", ["1080x1920"])
    default_output = doc.get("output", "{name}-{shape}.png")
    shots, seen = [], set()
    for i, raw in enumerate(doc["shots"]):
        where = f"{path}: shot {i + 1}"
        if not isinstance(raw, dict):
            raise ShotListError(f"{where}: expected an object")
        unknown = set(raw) - SHOT_KEYS
        if unknown:
            raise ShotListError(f"{where}: unknown field(s) {', '.join(sorted(unknown))}")
        name = raw.get("name")
        if not isinstance(name, str) or not NAME.match(name):
            raise ShotListError(f"{where}: \"name\" must be letters, digits, '-', '_' or '.'")
        where = f"{path}: shot '{name}'"
        if name in seen:
            raise ShotListError(f"{where}: the name is used twice")
        seen.add(name)
        frame = raw.get("frame")
        level = raw.get("level")
        seed = raw.get("seed", 1)
        autopilot = raw.get("autopilot", "drive")
        if not isinstance(frame, int) or isinstance(frame, bool) or frame < 0:
            raise ShotListError(f"{where}: \"frame\" must be a whole number, 0 or more")
        if level is not None and (not isinstance(level, int) or isinstance(level, bool) or level < 1):
            raise ShotListError(f"{where}: \"level\" must be a level number, 1 or more")
        if not isinstance(seed, int) or isinstance(seed, bool) or seed < 0:
            raise ShotListError(f"{where}: \"seed\" must be a whole number, 0 or more")
        if autopilot not in AUTOPILOT:
            raise ShotListError(f"{where}: \"autopilot\" must be one of {', '.join(AUTOPILOT)}")
        shapes = shapes_override or raw.get("shapes", default_shapes)
        if not isinstance(shapes, list) or not shapes:
            raise ShotListError(f"{where}: \"shapes\" must be a non-empty list")
        try:
            shapes = [Shape(s) for s in shapes]
        except ShotListError as e:
            raise ShotListError(f"{where}: {e}")
        output = raw.get("output", default_output)
        if only and name not in only:
            continue
        for shape in shapes:
            try:
                out = output.format(name=name, shape=shape.label(), level=level or "", frame=frame)
            except (KeyError, IndexError) as e:
                raise ShotListError(f"{where}: output pattern '{output}' names an unknown field {e}")
            shots.append({"name": name, "frame": frame, "level": level, "seed": seed,
                          "autopilot": autopilot, "shape": shape, "output": out})
    missing = set(only) - seen
    if missing:
        raise ShotListError(f"{path}: no shot named {', '.join(sorted(missing))}")
    return shots


def group_into_runs(shots):
    runs = {}
    for s in shots:
        key = (s["level"], s["autopilot"], s["seed"], s["shape"].text)
        runs.setdefault(key, []).append(s)
    return list(runs.values())


def take_run(game, out_dir, work_dir, shots, threads, verbose):
    first = shots[0]
    shape = first["shape"]
    data_dir = Path(tempfile.mkdtemp(prefix="run-", dir=work_dir))
    args = [str(game), "--headless", "--quiet", "--data-dir", str(data_dir), "--seed", str(first["seed"]),
            "--frames", str(max(s["frame"] for s in shots) + 1)] + shape.arguments()
    if first["level"] is not None:
        args += ["--level", str(first["level"])]
    if first["autopilot"] != "off":
        args += ["--autopilot", first["autopilot"]]
    for s in shots:
        path = out_dir / s["output"]
        path.parent.mkdir(parents=True, exist_ok=True)
        args += ["--screenshot", str(path), "--screenshot-frame", str(s["frame"])]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS=str(threads))
    if verbose:
        print(" ".join(args), file=sys.stderr)
    result = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    shutil.rmtree(data_dir, ignore_errors=True)
    problems = []
    if result.returncode != 0:
        problems.append(f"the game exited with status {result.returncode}:\n{result.stdout.strip()}")
    for s in shots:
        if not (out_dir / s["output"]).is_file():
            problems.append(f"shot '{s['name']}' at {shape.text} was not written")
    return [out_dir / s["output"] for s in shots], problems


def main(argv):
    parser = argparse.ArgumentParser(description="Render moments of headless play-throughs to PNG.")
    parser.add_argument("shot_list", help="the JSON shot list")
    parser.add_argument("names", nargs="*", help="take only these shots (default: all)")
    parser.add_argument("--game", default=str(REPO / "build" / "release" / "hitch"),
                        help="the game executable (default: build/release/hitch)")
    parser.add_argument("--out", default="screenshots", help="folder the output paths are relative to")
    parser.add_argument("--shapes", help="shapes 'A B C' (space-separated) for every shot, instead of the list's")
    parser.add_argument("--jobs", type=int, default=1, help="game runs at the same time (default 1)")
    parser.add_argument("--threads", type=int, default=2, help="software GL threads per run (default 2)")
    parser.add_argument("--work", help="folder for the runs' data folders (default: a new temporary one)")
    parser.add_argument("--verbose", action="store_true", help="print each game command line")
    args = parser.parse_args(argv)

    game = Path(args.game)
    if not game.is_file() or not os.access(game, os.X_OK):
        print(f"shoot.py: no game executable at {game} (build it, or pass --game)", file=sys.stderr)
        return 2
    try:
        shots = load_shot_list(args.shot_list, set(args.names), args.shapes.split() if args.shapes else None)
    except ShotListError as e:
        print(f"shoot.py: {e}", file=sys.stderr)
        return 2

    out_dir = Path(args.out)
    out_dir.mkdir(parents=True, exist_ok=True)
    outputs = [out_dir / s["output"] for s in shots]
    if len(set(outputs)) != len(outputs):
        print("shoot.py: two shots would write the same file; put {name} and {shape} in the output pattern",
              file=sys.stderr)
        return 2
    for path in outputs:
        path.unlink(missing_ok=True)  # a stale picture must not pass for a new one
    work = Path(args.work) if args.work else Path(tempfile.mkdtemp(prefix="hitch-screenshots-"))
    work.mkdir(parents=True, exist_ok=True)
    failed = False
    try:
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            jobs = [pool.submit(take_run, game, out_dir, work, run, args.threads, args.verbose)
                    for run in group_into_runs(shots)]
            for job in jobs:
                written, problems = job.result()
                for p in problems:
                    print(f"shoot.py: {p}", file=sys.stderr)
                    failed = True
                for path in written:
                    if path.is_file():
                        print(path)
    finally:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
