#!/usr/bin/env python3
"""Writes the landform and level scenes (assets/Game/Scene/...) and the level table source
(tables/Level.json) in one low-poly style. Run from the repository root; the output is committed.

Layers: 6 ground and roads, 10 kerbs (contacts with both never cost health), 8 level-complete
triggers, 9 precise-parking areas, 2 triggers the wheels' rays ignore. Objects tagged "AutopilotWaypoint" and named
"AutopilotWaypoint_NN" under "Autopilot" are the route the autopilot follows."""
import json
import math
import os

import barriers

SCENES = "assets/Game/Scene"
GROUND, KERB, COMPLETE, ACCURATE, IGNORE_RAY = 6, 10, 8, 9, 2


def obj(name, pos=(0, 0, 0), yaw=0, components=(), children=(), layer=None, tag=None, id=None, scale=None):
    t = {"position": [round(v, 3) for v in pos]}
    if yaw:
        t["rotation"] = {"euler": [0, round(yaw, 3), 0]}
    if scale:
        t["scale"] = list(scale)
    if id:
        t["id"] = id
    o = {"name": name, "transform": t, "components": list(components)}
    if children:
        o["children"] = list(children)
    if layer is not None:
        o["layer"] = layer
    if tag:
        o["tag"] = tag
    return o


def box_mesh(size, color):
    return [{"type": "MeshFilter", "fields": {"mesh": {"primitive": "Box", "size": list(size)}}},
            {"type": "MeshRenderer", "fields": {"material": {"color": color}}}]


def mesh(primitive, color, **kw):
    return [{"type": "MeshFilter", "fields": {"mesh": dict(primitive=primitive, **kw)}},
            {"type": "MeshRenderer", "fields": {"material": {"color": color}}}]


def box_collider(size, center=(0, 0, 0), trigger=False, id=None):
    c = {"type": "BoxCollider", "fields": {"size": list(size), "center": list(center)}}
    if trigger:
        c["fields"]["isTrigger"] = True
    if id:
        c["id"] = id
    return c


def ground(size, color):
    h = size / 2
    return obj("Ground", layer=GROUND, components=[
        {"type": "MeshCollider", "fields": {"vertices": [-h, 0, -h, -h, 0, h, h, 0, h, h, 0, -h],
                                            "triangles": [0, 1, 2, 0, 2, 3]}},
        *mesh("Plane", color, width=size, depth=size)])


def building(name, pos, size, color, roof):
    w, h, d = size
    return obj(name, pos, components=[box_collider(size, (0, h / 2, 0))], children=[
        obj("Body", (0, h / 2, 0), components=box_mesh(size, color)),
        obj("Roof", (0, h + 0.25, 0), components=box_mesh((w + 0.4, 0.5, d + 0.4), roof)),
        *[obj("Window%d" % i, (0, 2 + 3 * i, -d / 2 - 0.05), components=box_mesh((w * 0.7, 1.2, 0.1), "#9FC7E8FF"))
          for i in range(int(h // 3))]])


def landform(name, ground_color, palette, sun_yaw):
    objs = [ground(400, ground_color),
            obj("Sun", components=[{"type": "Light", "fields": {"type": "Directional", "intensity": 1.0,
                                                                 "shadows": "Soft"}}])]
    objs[1]["transform"]["rotation"] = {"euler": [50, sun_yaw, 0]}
    # Blocks of buildings well away from every level's roads (|x| <= 26).
    i = 0
    for side in (-1, 1):
        for z in range(-30, 150, 16):
            w, h, d = 10 + (i % 3) * 2, 8 + (i * 7) % 14, 12
            objs.append(building("Building%02d" % i, (side * (36 + (i % 2) * 4), 0, z), (w, h, d),
                                 palette[i % len(palette)], "#5A5A66FF"))
            i += 1
    return {"objects": objs}


ROAD_WIDTH = 9
KERB_WIDTH = 0.5
KERB_OFFSET = ROAD_WIDTH / 2 + KERB_WIDTH / 2  # road centre line to kerb centre line
ROAD_BEHIND_SPAWN = 20  # metres
ROAD_COLOR, KERB_COLOR = "#3C3F46FF", "#D8D8D0FF"


def turn(u1, u2):
    """Signed turn from direction u1 to u2 in radians (negative: to the right)."""
    return math.atan2(u1[0] * u2[1] - u1[1] * u2[0], u1[0] * u2[0] + u1[1] * u2[1])


def direction(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz)
    return dx / n, dz / n


def kerb(name, x, length, z=0.0):
    return obj(name, (x, 0.075, z), layer=KERB,
               components=[box_collider((KERB_WIDTH, 0.15, length)), *box_mesh((KERB_WIDTH, 0.15, length), KERB_COLOR)])


def road_segment(name, a, b, trims):
    """A strip of road from a to b (x, z) with its two kerbs. `trims` shortens each kerb at
    the start and the end (metres), so that inner kerbs at a turn meet instead of crossing."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    mid = ((a[0] + b[0]) / 2, 0, (a[1] + b[1]) / 2)
    kerbs = []
    for s, sx in (("L", -1), ("R", 1)):
        start, end = trims[s]
        kerbs.append(kerb("Kerb%s" % s, sx * KERB_OFFSET, length - start - end, (start - end) / 2))
    stripe = obj("Stripe", (0, 0.025, 0), components=box_mesh((0.25, 0.01, length * 0.9), "#F2E6A0FF"))
    return obj(name, mid, yaw, layer=GROUND,
               components=box_mesh((ROAD_WIDTH, 0.04, length + 0.02), ROAD_COLOR), children=[stripe, *kerbs])


def road_joint(name, p, u1, u2):
    """Fills a turn: a disc of road over the wedge between the two strips, and a kerb piece
    closing the gap the outer kerbs leave."""
    angle = turn(u1, u2)
    outer = 1 if angle > 0 else -1  # local x of the outer side: left turns have it on the right
    n1 = (outer * u1[1], -outer * u1[0])  # outer normal of each strip (local +x is (uz, -ux))
    n2 = (outer * u2[1], -outer * u2[0])
    e1 = (p[0] + KERB_OFFSET * n1[0], p[1] + KERB_OFFSET * n1[1])
    e2 = (p[0] + KERB_OFFSET * n2[0], p[1] + KERB_OFFSET * n2[1])
    gap = math.hypot(e2[0] - e1[0], e2[1] - e1[1]) + KERB_WIDTH
    piece_yaw = math.degrees(math.atan2(e2[0] - e1[0], e2[1] - e1[1]))
    piece = obj("KerbCorner", (((e1[0] + e2[0]) / 2) - p[0], 0, ((e1[1] + e2[1]) / 2) - p[1]), piece_yaw,
                children=[kerb("Kerb", 0, gap)])
    disc = obj("Patch", (0, -0.002, 0), components=mesh("Cylinder", ROAD_COLOR, radius=ROAD_WIDTH / 2, height=0.04,
                                                         segments=24))
    return obj(name, (p[0], 0, p[1]), layer=GROUND, children=[disc, piece])


def road(route):
    """The strips and the joints of a route of (x, z) points."""
    dirs = [direction(route[i], route[i + 1]) for i in range(len(route) - 1)]
    trims = [{"L": [0.0, 0.0], "R": [0.0, 0.0]} for _ in dirs]
    joints = []
    for i in range(1, len(dirs)):
        angle = turn(dirs[i - 1], dirs[i])
        if abs(angle) < 1e-6:
            continue
        inner = "L" if angle > 0 else "R"
        # The inner kerb lines cross this far before the joint.
        cut = KERB_OFFSET * math.tan(abs(angle) / 2)
        trims[i - 1][inner][1] = cut
        trims[i][inner][0] = cut
        joints.append(road_joint("RoadJoint%02d" % i, route[i], dirs[i - 1], dirs[i]))
    strips = [road_segment("Road%02d" % i, route[i], route[i + 1], trims[i]) for i in range(len(dirs))]
    return strips + joints


def street_light(name, pos, side):
    return obj(name, pos, components=[{"type": "StreetLight", "fields": {}}], children=[
        obj("Pole", (0, 2.5, 0), components=mesh("Cylinder", "#4A4A52FF", radius=0.12, height=5, segments=8)),
        obj("Arm", (side * -0.6, 5, 0), components=box_mesh((1.3, 0.12, 0.12), "#4A4A52FF")),
        obj("Bulb", (side * -1.2, 4.9, 0), components=[
            {"type": "Light", "fields": {"type": "Point", "color": "#FFE2A8FF", "intensity": 1.2, "range": 8}},
            *mesh("Sphere", "#FFF4D0FF", radius=0.2, segments=8, rings=6)])])


# Triggers of props stand this far off the ground, so the ground never sits in them.
PROP_TRIGGER_LIFT = 0.02


def fixed_prop(name, pos, kind):
    size, color, prim = {"cone": ((0.6, 0.9, 0.6), "#FF7A1AFF", "Cone"),
                         "barrel": ((0.8, 1.1, 0.8), "#2F7DD1FF", "Cylinder")}[kind]
    body, col = name + "Body", name + "Col"
    visual = (mesh("Cone", color, radius=0.3, height=0.9, segments=10) if prim == "Cone"
              else mesh("Cylinder", color, radius=0.4, height=1.1, segments=10))
    return obj(name, (pos[0], 0.0, pos[1]), components=[
        {"type": "Rigidbody", "id": body, "fields": {"mass": 8}},
        box_collider((size[0], size[1] - PROP_TRIGGER_LIFT, size[2]), (0, (size[1] + PROP_TRIGGER_LIFT) / 2, 0),
                     id=col),
        {"type": "ElementInteractiveItem", "fields": {"initialFixed": True, "itemRigidbody": "#" + body,
                                                      "itemColliders": ["#" + col]}}],
        children=[obj("View", (0, size[1] / 2, 0), components=visual)])


def crate_stack(name, pos):
    parts = []
    for i, (x, y) in enumerate([(-0.55, 0.5), (0.55, 0.5), (0, 1.5)]):
        parts.append(obj("Crate%d" % i, (x, y, 0), components=[
            {"type": "Rigidbody", "id": "%s_b%d" % (name, i), "fields": {"mass": 6}},
            box_collider((1, 1, 1), id="%s_c%d" % (name, i)), *box_mesh((1, 1, 1), "#B07A3CFF")]))
    return obj(name, (pos[0], 0, pos[1]), components=[
        box_collider((3, 2.5 - PROP_TRIGGER_LIFT, 2), (0, (2.5 + PROP_TRIGGER_LIFT) / 2, 0), trigger=True),
        {"type": "ElementInteractiveItemGroup", "fields": {
            "breakablePartsColliders": ["#%s_c%d" % (name, i) for i in range(3)],
            "breakablePartsRigidbodies": ["#%s_b%d" % (name, i) for i in range(3)]}}], children=parts)


def wall(name, pos, length, yaw=0):
    return obj(name, (pos[0], 0, pos[1]), yaw, components=[box_collider((length, 2, 0.6), (0, 1, 0))],
               children=[obj("View", (0, 1, 0), components=box_mesh((length, 2, 0.6), "#9A4A3AFF")),
                         obj("Cap", (0, 2.05, 0), components=box_mesh((length + 0.1, 0.1, 0.7), "#C9C2B5FF"))])


def parking(centre, yaw, area_size, spot_size):
    x, z = centre
    lines = [obj("Line%d" % i, (sx * spot_size[0] / 2, 0.05, 0), components=box_mesh((0.2, 0.02, spot_size[1]),
                                                                                     "#FFFFFFFF"))
             for i, sx in enumerate((-1, 1))]
    lines.append(obj("LineEnd", (0, 0.05, spot_size[1] / 2), components=box_mesh((spot_size[0], 0.02, 0.2),
                                                                                 "#FFFFFFFF")))
    return obj("Parking", (x, 0, z), yaw, children=[
        obj("PreciseArea", layer=ACCURATE, components=[box_collider((area_size[0], 3, area_size[1]), (0, 1.5, 0),
                                                                    trigger=True)]),
        obj("LevelComplete", (0, 0, spot_size[1] / 2 - 1.5), layer=COMPLETE,
            components=[box_collider((spot_size[0] - 0.6, 2, 2), (0, 1, 0), trigger=True)]),
        obj("Pad", (0, 0.03, 0), components=box_mesh((spot_size[0], 0.02, spot_size[1]), "#2E6B45FF")),
        *lines])


def waypoints(points):
    return obj("Autopilot", children=[obj("AutopilotWaypoint_%02d" % i, (x, 0, z), tag="AutopilotWaypoint")
                                     for i, (x, z) in enumerate(points)])


def level(route, extra, park, spawn_yaw=0):
    objs = [obj("SceneParameters", components=[{"type": "SceneParametersLevel", "fields": {"spawnPoint": "#spawn"}}],
                children=[obj("SpawnPoint", (route[0][0], 0.5, route[0][1]), spawn_yaw, id="spawn")])]
    # The road reaches back behind the spawn point, under the trailer.
    u = direction(route[0], route[1])
    start = (route[0][0] - ROAD_BEHIND_SPAWN * u[0], route[0][1] - ROAD_BEHIND_SPAWN * u[1])
    objs += road([start, *route[1:]])
    objs += extra
    objs.append(park)
    return objs


def main():
    os.makedirs(SCENES + "/Landform", exist_ok=True)
    os.makedirs(SCENES + "/LevelScene", exist_ok=True)
    town = landform("Landform_01", "#7FAF5AFF", ["#E8D8B8FF", "#D9A36BFF", "#B8C4D0FF", "#E0B8B0FF"], -30)
    harbour = landform("Landform_02", "#C9B48AFF", ["#7A8FA6FF", "#A67A5AFF", "#8AA67AFF"], 40)

    # Level 1 teaches: a straight road with a gentle turn, the release guide half way.
    r1 = [(0, -14), (0, 40), (8, 64), (8, 96)]
    l1 = level(r1, [
        obj("ReleaseGuideArea", (0, 0, 22), layer=IGNORE_RAY, tag="ReleaseGuideArea",
            components=[box_collider((8, 3, 3), (0, 1.5, 0), trigger=True)]),
        street_light("StreetLight0", (-6, 0, 10), -1), street_light("StreetLight1", (6, 0, 34), 1),
        street_light("StreetLight2", (14, 0, 80), 1),
        fixed_prop("Cone0", (-3.6, 50), "cone"), fixed_prop("Barrel0", (12, 72), "barrel"),
        # Opens once the release guide is done: the truck waits for it, as it was just taught.
        barriers.pole_across("GuidePole", (0, 36), timed=False),
        waypoints([(0, 40), (8, 64), (8, 86), (8, 95)])],
        parking((8, 92), 0, (9, 14), (4.6, 10)))

    # Level 2: props on the road, a breakable crate stack, walls narrowing the way.
    r2 = [(0, -14), (0, 30), (-10, 56), (-10, 100)]
    l2 = level(r2, [
        fixed_prop("Cone0", (2.5, 12), "cone"), fixed_prop("Cone1", (-2.5, 20), "cone"),
        fixed_prop("Barrel0", (-12.5, 70), "barrel"), crate_stack("Crates0", (-7.5, 80)),
        wall("Wall0", (-14.5, 88), 6, 90), wall("Wall1", (-5.5, 88), 6, 90),
        street_light("StreetLight0", (6, 0, 4), 1), street_light("StreetLight1", (-16, 0, 66), -1),
        waypoints([(0, 30), (-10, 56), (-10, 72), (-10, 90), (-10, 97)])],
        parking((-10, 95), 0, (8, 12), (4.0, 9)))

    # Level 3, on the harbour: a longer drive, walls on both sides, the tightest spot.
    r3 = [(0, -14), (0, 20), (12, 44), (12, 74), (2, 100), (2, 124)]
    l3 = level(r3, [
        wall("Wall0", (6.2, 4), 10, 90), wall("Wall1", (-6.2, 4), 10, 90),
        fixed_prop("Cone0", (15.2, 52), "cone"), fixed_prop("Cone1", (15.4, 60), "cone"),
        crate_stack("Crates0", (15.5, 68)), fixed_prop("Barrel0", (0, 112), "barrel"),
        wall("Wall2", (-2.3, 120), 8, 90), wall("Wall3", (6.3, 120), 8, 90),
        street_light("StreetLight0", (-6, 0, 30), -1), street_light("StreetLight1", (18, 0, 56), 1),
        waypoints([(0, 20), (12, 44), (12, 74), (2, 100), (2, 114), (2, 122)])],
        parking((2, 120), 0, (7, 11), (3.6, 8)))

    # Level 4: the moving hazards. A timed pole, a row of bollards under a radar, a wall with
    # a radar at the turn, a second pole before the spot.
    r4 = [(0, -14), (0, 40), (10, 62), (10, 104)]
    bollard_times = dict(stayDownTime=4.0, stayUpTime=3.0, moveTime=1.5)
    pole_times = dict(stayDownTime=3.0, stayUpTime=5.0, moveTime=2.5)
    l4 = level(r4, [
        barriers.pole_across("Pole0", (0, 12), **pole_times),
        *[barriers.bollard("Bollard%d" % i, (x, 28), **bollard_times) for i, x in enumerate((-2.6, 0, 2.6))],
        barriers.radar("Radar0", (0, 28)),
        wall("Wall0", (-2.3, 49.5), 6, -65.6),
        barriers.radar("Radar1", (-2.3, 49.5), radius=8, showWarningDistanceFromCenter=1.5),
        barriers.pole_across("Pole1", (10, 80), **pole_times),
        street_light("StreetLight0", (-6, 0, 4), -1), street_light("StreetLight1", (16, 0, 70), 1),
        waypoints([(0, 40), (10, 62), (10, 90), (10, 101)])],
        parking((10, 99), 0, (9, 14), (4.6, 10)))

    scenes = {"Landform/Landform_01": town, "Landform/Landform_02": harbour,
              "LevelScene/1": {"objects": l1}, "LevelScene/2": {"objects": l2}, "LevelScene/3": {"objects": l3},
              "LevelScene/4": {"objects": l4}}
    for name, data in scenes.items():
        with open("%s/%s.scene" % (SCENES, name), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    table = {"rows": [{"Id": 1, "LandformName": "Landform/Landform_01"},
                      {"Id": 2, "LandformName": "Landform/Landform_01"},
                      {"Id": 3, "LandformName": "Landform/Landform_02"},
                      {"Id": 4, "LandformName": "Landform/Landform_01"}]}
    with open("tables/Level.json", "w", encoding="utf-8") as f:
        json.dump(table, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
