"""The landforms levels are played on: each a scene with its own ground, light and props, and the
colours and roadside dressing of the roads its levels lay on it.

Landform props keep to |x| >= 30 m: level roads run within |x| <= 20 m of the centre line
(the level tool checks it), so nothing of a landform ever stands on a road."""
import math
from collections import namedtuple

from scene_parts import CITY_ROADS, RoadStyle, box_collider, box_mesh, building, ground, lamp, mesh, obj, sky, sun

Landform = namedtuple("Landform", "scene roads scenery roadside")


def _city():
    objs = [ground(400, "#7FAF5AFF"), sun(-30)]
    palette = ["#E8D8B8FF", "#D9A36BFF", "#B8C4D0FF", "#E0B8B0FF"]
    # Blocks of buildings well away from every level's roads.
    i = 0
    for side in (-1, 1):
        for z in range(-30, 150, 16):
            w, h, d = 10 + (i % 3) * 2, 8 + (i * 7) % 14, 12
            objs.append(building("Building%02d" % i, (side * (36 + (i % 2) * 4), 0, z), (w, h, d),
                                 palette[i % len(palette)], "#5A5A66FF"))
            i += 1
    return objs


def container(name, pos, yaw, color, tiers):
    size = (2.44, 2.6, 6.1)
    boxes = [obj("Box%d" % t, (0, 1.3 + 2.6 * t, 0), components=box_mesh(size, color if t % 2 == 0 else
                                                                           _shade(color)))
             for t in range(tiers)]
    return obj(name, pos, yaw, components=[box_collider((2.44, 2.6 * tiers, 6.1), (0, 1.3 * tiers, 0))],
               children=boxes)


def _shade(color):
    """The colour a little darker: stacked containers read as separate boxes."""
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X%s" % (int(r * 0.8), int(g * 0.8), int(b * 0.8), color[7:])


def crane(name, pos, yaw):
    """A quay crane: two portal frames, a boom over the water, a cab."""
    yellow, dark = "#E8B21EFF", "#3A3D44FF"
    legs = [obj("Leg%d" % i, (lx, 9, lz), components=box_mesh((0.8, 18, 0.8), yellow))
            for i, (lx, lz) in enumerate([(-5, -4), (5, -4), (-5, 4), (5, 4)])]
    return obj(name, pos, yaw, components=[box_collider((11, 18, 9), (0, 9, 0))], children=[
        *legs,
        obj("Beam", (0, 18, 0), components=box_mesh((12, 1.2, 9.6), yellow)),
        obj("Boom", (14, 20, 0), components=box_mesh((40, 1.0, 1.6), yellow)),
        obj("Cab", (6, 16.5, 0), components=box_mesh((2.4, 2.0, 2.4), dark)),
        obj("Tie", (-2, 24, 0), components=box_mesh((0.5, 8, 0.5), yellow))])


def _harbour():
    objs = [ground(400, "#8E9296FF"), sun(40, 45, "#FFF4E6FF", 1.05),
            obj("Water", (130, 0.03, 60), components=mesh("Plane", "#2E5E86FF", width=140, depth=400)),
            obj("QuayEdge", (60.2, 0.25, 60), components=box_mesh((0.6, 0.5, 400), "#D8D2C0FF"))]
    colors = ["#C0392BFF", "#2E6FA8FF", "#3F8E4EFF", "#E07B24FF", "#7A7F86FF", "#8E44ADFF"]
    i = 0
    for side in (-1, 1):
        for row in range(2):
            for z in range(-30, 160, 8):
                if (i * 5) % 7 == 0:  # gaps between the stacks
                    i += 1
                    continue
                x = side * (33 + row * 3.2)
                objs.append(container("Container%03d" % i, (x, 0, z), 0, colors[(i * 3) % len(colors)], 1 + (i % 3)))
                i += 1
    for k, z in enumerate((0, 60, 120)):
        objs.append(crane("Crane%d" % k, (52, 0, z), 0))
    return objs


def mesa(name, pos, size, yaw):
    w, h, d = size
    return obj(name, pos, yaw, components=[box_collider(size, (0, h / 2, 0))], children=[
        obj("Base", (0, h * 0.3, 0), components=box_mesh((w, h * 0.6, d), "#B8643CFF")),
        obj("Band", (0, h * 0.65, 0), components=box_mesh((w * 0.86, h * 0.1, d * 0.86), "#E0A070FF")),
        obj("Top", (0, h * 0.85, 0), components=box_mesh((w * 0.8, h * 0.3, d * 0.8), "#C97B4AFF"))])


def cactus(name, pos, height):
    green = "#4F7A3AFF"
    return obj(name, pos, components=[box_collider((0.7, height, 0.7), (0, height / 2, 0))], children=[
        obj("Trunk", (0, height / 2, 0), components=mesh("Cylinder", green, radius=0.35, height=height, segments=8)),
        obj("ArmL", (-0.7, height * 0.6, 0), components=mesh("Cylinder", green, radius=0.22, height=height * 0.4,
                                                            segments=6)),
        obj("ArmR", (0.7, height * 0.45, 0), components=mesh("Cylinder", green, radius=0.22, height=height * 0.35,
                                                           segments=6))])


def _desert():
    objs = [ground(400, "#D9B77AFF"), sun(70, 58, "#FFE3B8FF", 1.2)]
    for i in range(8):
        side = -1 if i % 2 else 1
        z = -20 + i * 24
        objs.append(mesa("Mesa%d" % i, (side * (60 + (i * 13) % 30), 0, z), (24 + (i * 7) % 12, 14 + (i * 5) % 12,
                                                                            20 + (i * 3) % 10), (i * 23) % 60))
    for i in range(18):
        side = -1 if i % 3 else 1
        objs.append(cactus("Cactus%02d" % i, (side * (31 + (i * 7) % 12), 0, -30 + i * 10), 2.4 + (i % 4) * 0.6))
    for i in range(10):
        side = 1 if i % 2 else -1
        s = 1.5 + (i % 3)
        objs.append(obj("Rock%d" % i, (side * (34 + (i * 11) % 20), s / 3, -10 + i * 17), (i * 37) % 90,
                        components=[box_collider((s, s / 1.5, s * 1.2)), *box_mesh((s, s / 1.5, s * 1.2),
                                                                                    "#A8815AFF")]))
    return objs


def house(name, pos, body_color, width=8, height=5, depth=7, lit=False):
    """A house with a snow-heavy or tiled pitched roof: two sloping slabs over the body."""
    roof_color = "#F4F7FAFF"
    half = width / 2 + 0.5
    slope = 32
    slab_w = half / math.cos(math.radians(slope))
    rise = half * math.tan(math.radians(slope)) / 2
    window = "#FFD27AFF" if lit else "#8FB2CCFF"
    children = [obj("Body", (0, height / 2, 0), components=box_mesh((width, height, depth), body_color)),
                obj("RoofL", (-half / 2, height + rise, 0), components=box_mesh((slab_w, 0.4, depth + 0.8), roof_color),
                    yaw=0),
                obj("RoofR", (half / 2, height + rise, 0), components=box_mesh((slab_w, 0.4, depth + 0.8), roof_color)),
                obj("Door", (0, 1.1, -depth / 2 - 0.05), components=box_mesh((1.2, 2.2, 0.1), "#5A3A28FF")),
                obj("WindowL", (-width / 4 - 0.3, height * 0.55, -depth / 2 - 0.05),
                    components=box_mesh((1.4, 1.2, 0.1), window, lit)),
                obj("WindowR", (width / 4 + 0.3, height * 0.55, -depth / 2 - 0.05),
                    components=box_mesh((1.4, 1.2, 0.1), window, lit))]
    children[1]["transform"]["rotation"] = {"euler": [0, 0, slope]}
    children[2]["transform"]["rotation"] = {"euler": [0, 0, -slope]}
    if lit:
        children.append(lamp("Lamp", (0, 2.5, -depth / 2 - 1.5), "#FFC880FF", 1.1, 9, "BuildingLight", name))
    return obj(name, pos, components=[box_collider((width, height, depth), (0, height / 2, 0))], children=children)


def pine(name, pos, height):
    dark, snow = "#2F5A3EFF", "#F1F5F8FF"
    tiers = [obj("Tier%d" % t, (0, height * (0.35 + 0.22 * t), 0),
                 components=mesh("Cone", dark if t < 2 else snow, radius=height * (0.32 - 0.08 * t),
                                 height=height * 0.45, segments=8)) for t in range(3)]
    return obj(name, pos, components=[box_collider((0.8, height, 0.8), (0, height / 2, 0))], children=[
        obj("Trunk", (0, height * 0.12, 0), components=mesh("Cylinder", "#6A4A32FF", radius=0.25,
                                                            height=height * 0.25, segments=6)), *tiers])


def _snow():
    objs = [ground(400, "#E9EEF3FF"), sun(-50, 35, "#DCE6FFFF", 0.95),
            sky([(30, "#DDE3EAFF"), (50, "#C4CDD8FF"), (160, "#AEB8C6FF")])]
    colors = ["#B8433AFF", "#3D6EA5FF", "#D9A441FF", "#5E8C61FF", "#8A5A9EFF"]
    i = 0
    for side in (-1, 1):
        for z in range(-30, 160, 14):
            objs.append(house("House%02d" % i, (side * (35 + (i % 2) * 3), 0, z), colors[i % len(colors)],
                              lit=i % 3 == 0))
            i += 1
    for k in range(24):
        side = -1 if k % 2 else 1
        objs.append(pine("Pine%02d" % k, (side * (46 + (k * 7) % 16), 0, -36 + k * 8), 6 + (k % 3) * 2))
    return objs


def barn(name, pos, yaw):
    return obj(name, pos, yaw, components=[box_collider((10, 7, 14), (0, 3.5, 0))], children=[
        obj("Body", (0, 3.5, 0), components=box_mesh((10, 7, 14), "#8E2F25FF")),
        obj("Roof", (0, 7.6, 0), components=box_mesh((11, 1.2, 15), "#3B3230FF")),
        obj("Door", (0, 2.2, -7.05), components=box_mesh((4, 4.4, 0.1), "#E8DCC8FF")),
        obj("Light", (0, 5.2, -7.1), components=box_mesh((0.8, 0.5, 0.1), "#FFE09AFF", True)),
        lamp("Lamp", (0, 5, -8.5), "#FFC070FF", 1.3, 10, "BuildingLight", name)])


def silo(name, pos):
    return obj(name, pos, components=[box_collider((4, 12, 4), (0, 6, 0))], children=[
        obj("Tank", (0, 6, 0), components=mesh("Cylinder", "#B9BEC4FF", radius=2, height=12, segments=12)),
        obj("Cap", (0, 12.4, 0), components=mesh("Cone", "#8D949CFF", radius=2.1, height=1.2, segments=12))])


def _farm():
    objs = [ground(400, "#55602FFF"), sun(200, 12, "#FF9A5AFF", 0.6),
            sky([(18, "#F2924EFF"), (22, "#C86A6AFF"), (40, "#7A4E78FF"), (160, "#3A3560FF")])]
    for i, (x, z, w, d, color) in enumerate([(-70, 20, 70, 60, "#6B4A2EFF"), (70, 10, 70, 80, "#A88F45FF"),
                                             (-70, 110, 70, 70, "#A88F45FF"), (70, 120, 70, 60, "#6B4A2EFF")]):
        objs.append(obj("Field%d" % i, (x, 0.02, z), components=mesh("Plane", color, width=w, depth=d)))
        for r in range(0, d, 6):  # furrows
            objs.append(obj("Furrow%d_%02d" % (i, r), (x, 0.05, z - d / 2 + r + 3),
                            components=box_mesh((w * 0.95, 0.06, 0.5), _shade(color))))
    for k, (x, z) in enumerate([(-40, -10), (42, 50), (-44, 90), (40, 140)]):
        objs.append(barn("Barn%d" % k, (x, 0, z), 90 if x < 0 else -90))
        objs.append(silo("Silo%d" % k, (x + (8 if x < 0 else -8) * -1, 0, z + 12)))
    for k in range(6):
        side = -1 if k % 2 else 1
        objs.append(house("Farmhouse%d" % k, (side * 34, 0, 10 + k * 26), "#D8C7A6FF", 9, 5, 8, lit=True))
    for k in range(12):
        side = 1 if k % 2 else -1
        objs.append(obj("Bale%02d" % k, (side * (48 + (k * 5) % 14), 0.75, -20 + k * 14), (k * 29) % 90,
                        components=[box_collider((1.5, 1.5, 1.6)),
                                    *mesh("Cylinder", "#D9B85AFF", radius=0.75, height=1.6, segments=10)]))
        objs[-1]["transform"]["rotation"] = {"euler": [0, (k * 29) % 90, 90]}
    return objs


def _no_dressing(route):
    return []


def _posts_along(route, make, spacing, offset):
    """Dressing at both sides of a route, `offset` metres off its centre line, every `spacing`."""
    out = []
    n = 0
    for (ax, az), (bx, bz) in zip(route, route[1:]):
        length = math.hypot(bx - ax, bz - az)
        ux, uz = (bx - ax) / length, (bz - az) / length
        s = spacing / 2
        while s < length - 2:
            for side in (-1, 1):
                # Right of the heading is (uz, -ux).
                out.append(make("Dressing%03d" % n, (ax + ux * s + side * offset * uz, az + uz * s - side * offset * ux),
                                math.degrees(math.atan2(ux, uz)), n))
                n += 1
            s += spacing
    return out


def _snowbanks(route):
    return _posts_along(route, lambda name, p, yaw, n: obj(
        name, (p[0], 0.3, p[1]), yaw, components=box_mesh((1.6, 0.6 + 0.2 * (n % 3), 3.5), "#F6F8FBFF")), 6, 6.4)


def _desert_scrub(route):
    return _posts_along(route, lambda name, p, yaw, n: obj(
        name, (p[0], 0.25, p[1]), yaw + n * 40, components=mesh("Sphere", "#8A8A4AFF" if n % 2 else "#B08A5AFF",
                                                                radius=0.5 + 0.15 * (n % 3), segments=6, rings=4)),
        9, 7.0)


def _bollards(route):
    return _posts_along(route, lambda name, p, yaw, n: obj(
        name, (p[0], 0.4, p[1]), yaw, components=mesh("Cylinder", "#E8B21EFF" if n % 2 else "#2A2C31FF",
                                                      radius=0.22, height=0.8, segments=8)), 5, 6.2)


def _fence(route):
    def post(name, p, yaw, n):
        return obj(name, (p[0], 0.5, p[1]), yaw, children=[
            obj("Post", components=box_mesh((0.15, 1.0, 0.15), "#7A5A3CFF")),
            obj("Rail", (0, 0.2, 0), components=box_mesh((0.08, 0.1, 4.0), "#8E6A46FF"))])
    return _posts_along(route, post, 4, 6.5)


LANDFORMS = {
    "city": Landform("Landform/Landform_01", CITY_ROADS, _city, _no_dressing),
    "harbour": Landform("Landform/Landform_02", RoadStyle("#4A4D52FF", "#E8C23AFF", "#F4F4F0FF"), _harbour, _bollards),
    "desert": Landform("Landform/Landform_03", RoadStyle("#6E625AFF", "#CDB89AFF", "#F2F0E6FF"), _desert,
                       _desert_scrub),
    "snow": Landform("Landform/Landform_04", RoadStyle("#55595FFF", "#F4F6F8FF", "#E6D07AFF"), _snow, _snowbanks),
    "farm": Landform("Landform/Landform_05", RoadStyle("#3A3A3CFF", "#9C9488FF", "#E8D490FF"), _farm, _fence),
}
