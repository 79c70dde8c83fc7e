"""The low-poly pieces level and landform scenes are made of: objects, meshes, colliders, roads
with kerbs, the parking spot, props and the autopilot's route.

Layers: 6 ground and roads, 10 kerbs (contacts with both never cost health), 8 level-complete
triggers, 9 precise-parking areas, 2 triggers the wheels' rays ignore. Objects tagged "AutopilotWaypoint" and named
"AutopilotWaypoint_NN" under "Autopilot" are the route the autopilot follows; a name ending in "R" is a point
the autopilot backs the trailer to."""
import math
from collections import namedtuple

GROUND, KERB, COMPLETE, ACCURATE, IGNORE_RAY = 6, 10, 8, 9, 2

# The colours of a landform's roads.
RoadStyle = namedtuple("RoadStyle", "road kerb stripe")
CITY_ROADS = RoadStyle("#3C3F46FF", "#D8D8D0FF", "#F2E6A0FF")


def obj(name, pos=(0, 0, 0), yaw=0, components=(), children=(), layer=None, tag=None, id=None, scale=None,
        pitch=0):
    t = {"position": [round(v, 3) for v in pos]}
    if yaw or pitch:
        t["rotation"] = {"euler": [round(pitch, 3), round(yaw, 3), 0]}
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


def material(color, unlit=False):
    return {"shader": "Hitch/Unlit", "color": color} if unlit else {"color": color}


def box_mesh(size, color, unlit=False):
    return [{"type": "MeshFilter", "fields": {"mesh": {"primitive": "Box", "size": list(size)}}},
            {"type": "MeshRenderer", "fields": {"material": material(color, unlit)}}]


def mesh(primitive, color, unlit=False, **kw):
    return [{"type": "MeshFilter", "fields": {"mesh": dict(primitive=primitive, **kw)}},
            {"type": "MeshRenderer", "fields": {"material": material(color, unlit)}}]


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


def sun(yaw, pitch=50, color=None, intensity=1.0):
    fields = {"type": "Directional", "intensity": intensity, "shadows": "Soft"}
    if color:
        fields = {"type": "Directional", "color": color, "intensity": intensity, "shadows": "Soft"}
    o = obj("Sun", components=[{"type": "Light", "fields": fields}])
    o["transform"]["rotation"] = {"euler": [pitch, yaw, 0]}
    return o


def sky(bands, distance=195):
    """A backdrop of unlit colour bands standing round the ground at `distance`, for a sky the
    camera's clear colour does not give: (height in metres, colour) from the horizon up."""
    walls = []
    for side, (x, z, yaw) in enumerate([(0, distance, 0), (0, -distance, 0), (distance, 0, 90), (-distance, 0, 90)]):
        bottom = 0
        for k, (height, color) in enumerate(bands):
            walls.append(obj("Band%d_%d" % (side, k), (x, bottom + height / 2, z), yaw, components=[
                {"type": "MeshFilter", "fields": {"mesh": {"primitive": "Box", "size": [2 * distance, height, 1]}}},
                {"type": "MeshRenderer", "fields": {"material": material(color, True), "castShadows": False,
                                                    "receiveShadows": False}}]))
            bottom += height
    return obj("Sky", children=walls)


def building(name, pos, size, color, roof, window="#9FC7E8FF", lit=False):
    """A block with a roof slab and a row of windows per storey on its road side; lit windows
    glow (unlit) and carry a building light."""
    w, h, d = size
    windows = [obj("Window%d" % i, (0, 2 + 3 * i, -d / 2 - 0.05), components=box_mesh((w * 0.7, 1.2, 0.1), window, lit))
               for i in range(int(h // 3))]
    children = [obj("Body", (0, h / 2, 0), components=box_mesh(size, color)),
                obj("Roof", (0, h + 0.25, 0), components=box_mesh((w + 0.4, 0.5, d + 0.4), roof)), *windows]
    if lit:
        children.append(lamp("Lamp", (0, 2.5, -d / 2 - 1.5), "#FFD9A0FF", 1.0, 9, "BuildingLight", name))
    return obj(name, pos, components=[box_collider(size, (0, h / 2, 0))], children=children)


def lamp(name, pos, color, intensity, reach, element, owner):
    """A point light switched by a street or building light element; `owner` makes its local id
    unique in the file."""
    glow = owner + name + "Glow"
    bulb = obj("Glow", components=[
        {"type": "Light", "fields": {"type": "Point", "color": color, "intensity": intensity, "range": reach}}])
    bulb["id"] = glow  # the element refers to the object, not its transform
    return obj(name, pos, components=[{"type": element, "fields": {"Lightobject": "#" + glow}}], children=[bulb])


ROAD_WIDTH = 9
KERB_WIDTH = 0.5
KERB_OFFSET = ROAD_WIDTH / 2 + KERB_WIDTH / 2  # road centre line to kerb centre line
ROAD_BEHIND_SPAWN = 20  # metres


def turn(u1, u2):
    """Signed turn from direction u1 to u2 in radians (negative: to the right)."""
    return math.atan2(u1[0] * u2[1] - u1[1] * u2[0], u1[0] * u2[0] + u1[1] * u2[1])


def direction(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz)
    return dx / n, dz / n


def kerb(name, x, length, z=0.0, color=CITY_ROADS.kerb):
    return obj(name, (x, 0.075, z), layer=KERB,
               components=[box_collider((KERB_WIDTH, 0.15, length)), *box_mesh((KERB_WIDTH, 0.15, length), color)])


def road_segment(name, a, b, trims, style):
    """A strip of road from a to b (x, z) with its two kerbs. `trims` shortens each kerb at
    the start and the end (metres), so that inner kerbs at a turn meet instead of crossing."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    mid = ((a[0] + b[0]) / 2, 0, (a[1] + b[1]) / 2)
    kerbs = []
    for s, sx in (("L", -1), ("R", 1)):
        start, end = trims[s]
        kerbs.append(kerb("Kerb%s" % s, sx * KERB_OFFSET, length - start - end, (start - end) / 2, style.kerb))
    stripe = obj("Stripe", (0, 0.025, 0), components=box_mesh((0.25, 0.01, length * 0.9), style.stripe))
    return obj(name, mid, yaw, layer=GROUND,
               components=box_mesh((ROAD_WIDTH, 0.04, length + 0.02), style.road), children=[stripe, *kerbs])


def road_joint(name, p, u1, u2, style):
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
                children=[kerb("Kerb", 0, gap, color=style.kerb)])
    disc = obj("Patch", (0, -0.002, 0), components=mesh("Cylinder", style.road, radius=ROAD_WIDTH / 2, height=0.04,
                                                         segments=24))
    return obj(name, (p[0], 0, p[1]), layer=GROUND, children=[disc, piece])


def road(route, style):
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
        joints.append(road_joint("RoadJoint%02d" % i, route[i], dirs[i - 1], dirs[i], style))
    strips = [road_segment("Road%02d" % i, route[i], route[i + 1], trims[i], style) for i in range(len(dirs))]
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

FIXED_PROPS = {"cone": ((0.6, 0.9, 0.6), "#FF7A1AFF", "Cone"),
               "barrel": ((0.8, 1.1, 0.8), "#2F7DD1FF", "Cylinder")}


def fixed_prop(name, pos, kind):
    size, color, prim = FIXED_PROPS[kind]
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


def parking(centre, yaw, area_size, spot_size, back_in=False):
    """The spot, `yaw` the way in. The truck wins in the level-complete trigger: at the far end
    of a spot driven into, near the mouth of one the trailer is backed into."""
    x, z = centre
    lines = [obj("Line%d" % i, (sx * spot_size[0] / 2, 0.05, 0), components=box_mesh((0.2, 0.02, spot_size[1]),
                                                                                     "#FFFFFFFF"))
             for i, sx in enumerate((-1, 1))]
    lines.append(obj("LineEnd", (0, 0.05, spot_size[1] / 2), components=box_mesh((spot_size[0], 0.02, 0.2),
                                                                                 "#FFFFFFFF")))
    return obj("Parking", (x, 0, z), yaw, children=[
        obj("PreciseArea", layer=ACCURATE, components=[box_collider((area_size[0], 3, area_size[1]), (0, 1.5, 0),
                                                                    trigger=True)]),
        obj("LevelComplete", (0, 0, -spot_size[1] / 2 + 3 if back_in else spot_size[1] / 2 - 1.5), layer=COMPLETE,
            components=[box_collider((spot_size[0] - 0.6, 2, 2), (0, 1, 0), trigger=True)]),
        obj("Pad", (0, 0.03, 0), components=box_mesh((spot_size[0], 0.02, spot_size[1]), "#2E6B45FF")),
        *lines])


def waypoints(points):
    """The autopilot's route: (x, z) points, or (x, z, "R") for one it backs the trailer to."""
    return obj("Autopilot", children=[
        obj("AutopilotWaypoint_%02d%s" % (i, "R" if len(p) > 2 and p[2] == "R" else ""), (p[0], 0, p[1]),
            tag="AutopilotWaypoint")
        for i, p in enumerate(points)])
