#!/usr/bin/env python3
"""Writes the landform and level scenes (assets/Game/Scene/...) and the level table source
(tables/Level.json) from the level descriptions in tools/level_tool/levels.toml, in one low-poly
style. Run from the repository root; the output is committed.

  tools/level_tool/make_levels.py [--levels FILE] [--out DIR]

--out writes the same files under DIR instead of the repository (to compare them with the
committed ones). A description the tool cannot build stops it with the file, the level and the
problem, and nothing is written."""
import argparse
import json
import math
import os
import sys
import tomllib

import barriers
from landforms import LANDFORMS
from scene_parts import (IGNORE_RAY, ROAD_BEHIND_SPAWN, box_collider, crate_stack, direction, fixed_prop, obj,
                         parking, road, street_light, wall, waypoints)

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = "assets/Game/Scene"
TABLE = "tables/Level.json"
MAX_ROAD_X = 20  # metres off the centre line; landform props keep beyond 30
ROAD_Z = (-40, 165)
FIRST_LEVELS_WITH_EVERY_LANDFORM = 10


class DescriptionError(Exception):
    pass


def point(value, what):
    if (not isinstance(value, list) or len(value) != 2 or
            not all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value)):
        raise DescriptionError("%s: expected [x, z] in metres, got %r" % (what, value))
    return tuple(value)


def element(kind, name, e, style):
    """One element of a level's description as scene objects."""
    at = point(e.get("at"), name + ".at")
    fields = {k: v for k, v in e.items() if k not in ("kind", "at", "name", "yaw", "timed", "radius", "length", "side",
                                                      "size")}
    if kind in ("cone", "barrel"):
        return fixed_prop(name, at, kind)
    if kind == "crates":
        return crate_stack(name, at)
    if kind == "wall":
        return wall(name, at, e.get("length", 6), e.get("yaw", 0))
    if kind == "street_light":
        return street_light(name, (at[0], 0, at[1]), e.get("side", 1))
    if kind == "guide":
        w, d = e.get("size", [8, 3])
        return obj(name, (at[0], 0, at[1]), layer=IGNORE_RAY, tag="ReleaseGuideArea",
                   components=[box_collider((w, 3, d), (0, 1.5, 0), trigger=True)])
    if kind == "pole":
        return barriers.pole_across(name, at, e.get("yaw", 0), e.get("timed", True), **fields)
    if kind == "bollard":
        return barriers.bollard(name, at, **fields)
    if kind == "radar":
        return barriers.radar(name, at, e.get("radius"), **fields)
    raise DescriptionError("%s: unknown element kind %r" % (name, kind))


NAMES = {"cone": "Cone", "barrel": "Barrel", "crates": "Crates", "wall": "Wall", "street_light": "StreetLight",
         "guide": "ReleaseGuideArea", "pole": "Pole", "bollard": "Bollard", "radar": "Radar"}


def default_route(route, park):
    """The autopilot's way: the road's corners, then into the spot along its direction."""
    yaw = math.radians(park.get("yaw", 0))
    u = (math.sin(yaw), math.cos(yaw))
    centre = point(park["at"], "park.at")
    half = park["spot"][1] / 2
    entry = (centre[0] - u[0] * (half + 1), centre[1] - u[1] * (half + 1))
    end = (centre[0] + u[0] * (half - 2), centre[1] + u[1] * (half - 2))
    return [tuple(p) for p in route[1:-1]] + [tuple(round(v, 3) for v in entry), tuple(round(v, 3) for v in end)]


def level_scene(d, landform):
    route = [point(p, "route[%d]" % i) for i, p in enumerate(d.get("route", []))]
    if len(route) < 2:
        raise DescriptionError("route: at least a spawn point and one more point")
    for i, (x, z) in enumerate(route):
        if abs(x) > MAX_ROAD_X or not ROAD_Z[0] <= z <= ROAD_Z[1]:
            raise DescriptionError("route[%d] = [%g, %g]: roads stay within |x| <= %d and %d <= z <= %d, clear of "
                                   "the landform's props" % (i, x, z, MAX_ROAD_X, *ROAD_Z))
    for i in range(len(route) - 1):
        if route[i] == route[i + 1]:
            raise DescriptionError("route[%d] and route[%d] are the same point" % (i, i + 1))
    park = d.get("park")
    if not isinstance(park, dict) or "at" not in park or "area" not in park or "spot" not in park:
        raise DescriptionError("park: expected {at = [x, z], yaw = degrees, area = [w, d], spot = [w, d]}")
    style = landform.roads
    u = direction(route[0], route[1])
    spawn_yaw = math.degrees(math.atan2(u[0], u[1]))
    objs = [obj("SceneParameters", components=[{"type": "SceneParametersLevel", "fields": {"spawnPoint": "#spawn"}}],
                children=[obj("SpawnPoint", (route[0][0], 0.5, route[0][1]), spawn_yaw, id="spawn")])]
    # The road reaches back behind the spawn point, under the trailer.
    start = (route[0][0] - ROAD_BEHIND_SPAWN * u[0], route[0][1] - ROAD_BEHIND_SPAWN * u[1])
    full = [start, *route[1:]]
    objs += road(full, style)
    objs += landform.roadside(full)
    counts = {}
    for i, e in enumerate(d.get("elements", [])):
        kind = e.get("kind")
        if kind not in NAMES:
            raise DescriptionError("elements[%d]: unknown element kind %r (one of %s)" % (i, kind, ", ".join(NAMES)))
        n = counts.get(kind, 0)
        counts[kind] = n + 1
        name = e.get("name", NAMES[kind] + ("" if kind == "guide" else str(n)))
        objs.append(element(kind, name, e, style))
    points = d.get("waypoints")
    points = ([point(p[:2], "waypoints[%d]" % i) + tuple(p[2:]) for i, p in enumerate(points)] if points
              else default_route(route, park))
    objs.append(waypoints(points))
    objs.append(parking(point(park["at"], "park.at"), park.get("yaw", 0), tuple(park["area"]), tuple(park["spot"]),
                        park.get("back_in", False)))
    return {"objects": objs}


def feel(d):
    return d["landform"], tuple(sorted({e.get("kind") for e in d.get("elements", [])} - {"street_light"}))


def build(levels_file):
    """Every file the tool writes, by path relative to the repository root."""
    with open(levels_file, "rb") as f:
        try:
            levels = tomllib.load(f).get("level", [])
        except tomllib.TOMLDecodeError as e:
            raise DescriptionError("%s: %s" % (levels_file, e)) from None
    if not levels:
        raise DescriptionError("%s: no [[level]] descriptions" % levels_file)
    files = {}
    for key, landform in LANDFORMS.items():
        files["%s/%s.scene" % (SCENES, landform.scene)] = {"objects": landform.scenery()}
    rows = []
    for i, d in enumerate(levels):
        number = i + 1
        try:
            if d.get("landform") not in LANDFORMS:
                raise DescriptionError("landform %r is not one of %s" % (d.get("landform"), ", ".join(LANDFORMS)))
            landform = LANDFORMS[d["landform"]]
            files["%s/LevelScene/%d.scene" % (SCENES, number)] = level_scene(d, landform)
            if i > 0 and feel(d) == feel(levels[i - 1]):
                raise DescriptionError("plays like level %d: same landform and the same kinds of elements" % i)
        except (DescriptionError, KeyError, TypeError, ValueError) as e:
            raise DescriptionError("%s: level %d (%s): %s" % (levels_file, number, d.get("title", "untitled"), e)) \
                from None
        rows.append({"Id": number, "LandformName": landform.scene})
    early = {d["landform"] for d in levels[:FIRST_LEVELS_WITH_EVERY_LANDFORM]}
    if len(levels) >= FIRST_LEVELS_WITH_EVERY_LANDFORM and early != set(LANDFORMS):
        raise DescriptionError("%s: the first %d levels never visit %s" % (
            levels_file, FIRST_LEVELS_WITH_EVERY_LANDFORM, ", ".join(sorted(set(LANDFORMS) - early))))
    files[TABLE] = {"rows": rows}
    return files


def write(files, out):
    for path, data in files.items():
        target = os.path.join(out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=2 if path == TABLE else 1)
            f.write("\n")
    # Level scenes beyond the last description are gone from the set.
    folder = os.path.join(out, SCENES, "LevelScene")
    for name in os.listdir(folder):
        if name.endswith(".scene") and "%s/LevelScene/%s" % (SCENES, name) not in files:
            os.remove(os.path.join(folder, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--levels", default=os.path.join(HERE, "levels.toml"))
    parser.add_argument("--out", default=".")
    args = parser.parse_args()
    try:
        files = build(args.levels)
    except DescriptionError as e:
        print("make_levels: %s" % e, file=sys.stderr)
        return 1
    write(files, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
