#!/usr/bin/env python3
"""Proves every level winnable: the game's autopilot (pointer events only) plays each level from
a fresh start, headless, on each seed, several games at once, and must win with at least one
heart left. Prints a line per play and a table per level (frames to win, hearts lost, share of
the time spent reversing); fails naming the level, the seed and how the play failed.

  tools/level_tool/prove_levels.py [--game BINARY] [--assets DIR] [--levels 1-30] [--seeds 1,2,3]
                                   [--jobs 2] [--frames N] [--table FILE] [--work DIR]

A level other than the first starts from a save that holds it (the editor's plain-text save),
so it is played as a player who has reached it plays it. After the last level the next level
loaded must be the first again."""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEARTS = 3
SUMMARY = re.compile(r"autopilot: (?P<how>[a-z ]+) after (?P<frames>\d+) frames \((?P<reversing>\d+) reversing, "
                     r"(?P<backoffs>\d+) back-offs\) at waypoint (?P<waypoint>\d+) of (?P<waypoints>\d+), "
                     r"x (?P<x>-?[\d.]+) z (?P<z>-?[\d.]+)")
STUCK_BACK_OFFS = 4  # a play that ran out of time after this many back-offs was stuck


def levels_in_table():
    with open(os.path.join(ROOT, "tables", "Level.json"), encoding="utf-8") as f:
        return [row["Id"] for row in json.load(f)["rows"]]


def number_list(text, what):
    out = []
    try:
        for part in text.split(","):
            lo, _, hi = part.partition("-")
            out += range(int(lo), int(hi or lo) + 1)
    except ValueError:
        raise SystemExit("prove_levels: %s: expected numbers like 1-5,8, got %r" % (what, text))
    return out


def events(path):
    """The analytics events the game wrote, in order."""
    out = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    out.append(json.loads(line))
                except json.JSONDecodeError:
                    pass  # a line being written
    except FileNotFoundError:
        pass
    return out


def name_of(e):
    return e.get("event") or e.get("name") or ""


def params(e):
    return e.get("parameters") or e.get("params") or {}


def summary_in(log_path):
    with open(log_path, encoding="utf-8", errors="replace") as f:
        return SUMMARY.search(f.read()) is not None


def play(game, assets, level, seed, frames, last_level, work):
    """One play of `level` on `seed`: a result record."""
    data = os.path.join(work, "level%02d-seed%d" % (level, seed))
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if level > 1:
        with open(os.path.join(data, "save.dat"), "w", encoding="utf-8") as f:
            json.dump({"dataVersion": 1, "level": level, "virtualLevel": level}, f)
    log_path = os.path.join(data, "stderr.log")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="0")
    cmd = [game, "--headless", "--editor", "--autopilot", "--seed", str(seed), "--frames", str(frames),
           "--assets", assets, "--data-dir", data]
    analytics = os.path.join(data, "analytics_attribution.jsonl")
    result = {"level": level, "seed": seed}
    with open(log_path, "w", encoding="utf-8") as log:
        proc = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, env=env)
        outcome = None
        while proc.poll() is None:
            time.sleep(0.05)
            seen = events(analytics)
            names = [name_of(e) for e in seen]
            if "zuf_pub_progress_result" in names:
                ended = names.index("zuf_pub_progress_result")
                state = params(seen[ended]).get("level_state")
                # The last level is watched on until the next one loads: it must be the first.
                if state != "victory" or level != last_level or names.count("zuf_pub_progress_levelloading") >= 2:
                    outcome = seen
                    # The autopilot's line on the attempt follows once the controls have gone.
                    deadline = time.monotonic() + 5
                    while proc.poll() is None and time.monotonic() < deadline and not summary_in(log_path):
                        time.sleep(0.05)
                    break
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    with open(log_path, encoding="utf-8", errors="replace") as f:
        log_text = f.read()
    summaries = [m.groupdict() for m in SUMMARY.finditer(log_text)]
    seen = outcome if outcome is not None else events(analytics)
    names = [name_of(e) for e in seen]
    ended = names.index("zuf_pub_progress_result") if "zuf_pub_progress_result" in names else None
    hits = names[:ended].count("zuf_pri_progress_hit") if ended is not None else names.count("zuf_pri_progress_hit")
    result["hearts_lost"] = hits
    first = summaries[0] if summaries else None
    if first:
        result["frames"] = int(first["frames"])
        result["reversing"] = int(first["reversing"]) / max(1, int(first["frames"]))
    if ended is None:
        if proc.returncode not in (0, None, -signal.SIGTERM):
            errors = [line for line in log_text.splitlines() if line.startswith("[error]")]
            result["failure"] = "the game exited with status %s: %s" % (proc.returncode,
                                                                       errors[-1] if errors else log_path)
        elif first and int(first["backoffs"]) >= STUCK_BACK_OFFS:
            result["failure"] = ("stuck: %s back-offs, at waypoint %s of %s (x %s, z %s)" %
                                 (first["backoffs"], first["waypoint"], first["waypoints"], first["x"], first["z"]))
        else:
            where = (" at waypoint %s of %s (x %s, z %s)" % (first["waypoint"], first["waypoints"], first["x"],
                                                           first["z"])) if first else ""
            result["failure"] = "time: no result within %d frames%s" % (frames, where)
        return result
    p = params(seen[ended])
    if p.get("level_state") != "victory":
        reason = p.get("fail_reason", "crash")
        result["failure"] = ("hearts lost: all %d" % HEARTS if reason == "crash" else
                             "flipped" if reason == "flipped" else reason.replace("_", " "))
        if first:
            result["failure"] += " at waypoint %s of %s (x %s, z %s)" % (first["waypoint"], first["waypoints"],
                                                                        first["x"], first["z"])
        return result
    if not first:
        result["failure"] = "won, but the autopilot said nothing of the attempt (%s)" % log_path
        return result
    if hits >= HEARTS:
        result["failure"] = "hearts lost: %d, yet the level was won" % hits
        return result
    if level == last_level:
        with open(os.path.join(data, "save.dat"), encoding="utf-8") as f:
            saved = json.load(f)
        if saved.get("level") != 1:
            result["failure"] = "after the last level the game went on to level %s, not 1" % saved.get("level")
            return result
    shutil.rmtree(data, ignore_errors=True)
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_game = os.path.join(ROOT, "build", "package", "hitch")
    if not os.path.exists(default_game):
        default_game = os.path.join(ROOT, "build", "dev", "hitch")
    parser.add_argument("--game", default=default_game)
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"),
                        help="the assets the game plays (default: this tree's, with the table the build wrote)")
    parser.add_argument("--levels", default=None, help="default: every level of tables/Level.json")
    parser.add_argument("--seeds", default="1,2,3")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--frames", type=int, default=9000, help="frames one play may take, loading included")
    parser.add_argument("--table", help="also write the per-level table (Markdown) to this file")
    parser.add_argument("--work", help="folder for the plays' data folders (default: a new temporary one)")
    args = parser.parse_args()
    table_levels = levels_in_table()
    levels = number_list(args.levels, "--levels") if args.levels else table_levels
    seeds = number_list(args.seeds, "--seeds")
    unknown = sorted(set(levels) - set(table_levels))
    if unknown:
        raise SystemExit("prove_levels: the level table has no level %s" % ", ".join(map(str, unknown)))
    if not os.access(args.game, os.X_OK):
        raise SystemExit("prove_levels: %s: no game binary there (build it, or name one with --game)" % args.game)
    if args.work:
        os.makedirs(args.work, exist_ok=True)
    work = args.work or tempfile.mkdtemp(prefix="hitch-prove-levels-")
    plays = [(level, seed) for level in levels for seed in seeds]
    results = []
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(play, args.game, args.assets, level, seed, args.frames, max(table_levels), work)
                   for level, seed in plays]
        for future in concurrent.futures.as_completed(futures):
            r = future.result()
            results.append(r)
            status = "FAILED: " + r["failure"] if "failure" in r else "won"
            print("level %2d seed %d: %s (%s frames, %d hearts lost)" % (
                r["level"], r["seed"], status, r.get("frames", "?"), r["hearts_lost"]), flush=True)
    results.sort(key=lambda r: (r["level"], r["seed"]))
    lines = ["| level | seeds won | frames to win (mean) | hearts lost (most) | reversing |",
             "|---:|---:|---:|---:|---:|"]
    for level in levels:
        rs = [r for r in results if r["level"] == level]
        won = [r for r in rs if "failure" not in r]
        frames = sum(r["frames"] for r in won) / len(won) if won else 0
        lost = max(r["hearts_lost"] for r in rs)
        reversing = sum(r["reversing"] for r in won) / len(won) if won else 0
        lines.append("| %d | %d/%d | %.0f | %d | %.1f%% |" % (level, len(won), len(rs), frames, lost, reversing * 100))
    table = "\n".join(lines)
    print(table)
    if args.table:
        with open(args.table, "w", encoding="utf-8") as f:
            f.write(table + "\n")
    failed = [r for r in results if "failure" in r]
    print("prove_levels: %d plays in %.0f s, %d failed" % (len(results), time.monotonic() - started, len(failed)))
    for r in failed:
        print("prove_levels: level %d, seed %d: %s" % (r["level"], r["seed"], r["failure"]), file=sys.stderr)
    if not failed:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)
    else:
        print("prove_levels: the failed plays' data folders are in %s" % work, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
