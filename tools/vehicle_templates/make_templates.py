#!/usr/bin/env python3
"""Writes the truck and trailer templates and their settings assets.

The vehicles are low-poly models made of primitive meshes; every number that shapes their
handling sits here, so tuning means editing this file and running it again:
    python3 tools/vehicle_templates/make_templates.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Game")
VISUALS = os.environ.get("HITCH_VEHICLE_VISUALS", "1") == "1"

VEHICLE_LAYER = 7
PROBE_LAYER = 11
# Wheel rays skip "Ignore Raycast" (2), the vehicles (7), area triggers (8, 9) and the probe (11).
WHEEL_RAY_MASK = ~((1 << 2) | (1 << 7) | (1 << 8) | (1 << 9) | (1 << 11))
SETTING = "Assets/Game/Setting/"

WHEEL_RADIUS = 0.42
# The springs hang fully extended when a wheel is made, so a truck placed with its origin on
# the road must just touch it then, or its first step would kick it upwards. At rest it sinks
# about 15 cm below the placed height.
SPRING_MAX_LENGTH = 0.35
MOUNT_HEIGHT = WHEEL_RADIUS + SPRING_MAX_LENGTH - 0.01
LIFT = 0.12  # body geometry above the origin compared with a truck that sat on it

PAINT = {"cab": "#D8412FFF", "trim": "#2B2B30FF", "glass": "#9CC9E8FF", "tyre": "#1C1C1EFF",
         "hub": "#C9CCD1FF", "bed": "#E9E4D8FF", "trailer": "#3A76C4FF", "light": "#FFE7A0FF",
         "rear": "#C0201AFF"}


# Exhaust: soft grey puffs that fade in, swell and thin out (alpha blended, the default soft
# round sprite).
SMOKE = {"duration": 1.0, "looping": True, "playOnAwake": False, "startLifetime": [0.8, 1.4],
         "startSpeed": [0.8, 1.4], "startSize": [0.35, 0.6], "startColor": [0.35, 0.35, 0.38, 0.55],
         "gravityModifier": -0.05, "drag": 0.8, "simulationSpace": "World", "maxParticles": 48,
         "rateOverTime": 14.0, "shape": "Cone", "shapeAngle": 12.0, "shapeRadius": 0.05,
         "sizeOverLifetime": [[0, 0.5, 0, 0], [1, 2.2, 0, 0]],
         "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 0]}, {"time": 0.15, "color": [1, 1, 1, 1]},
                               {"time": 1, "color": [1.4, 1.4, 1.4, 0]}],
         "material": {"color": [1, 1, 1, 1], "blend": "Alpha"}}
# Fireworks: additive sparks, white-hot at first, that shrink and fade to their own colour.
FIREWORK = {"duration": 2.0, "looping": False, "playOnAwake": False, "startLifetime": [1.0, 1.6],
            "startSpeed": [5.0, 9.0], "startSize": [0.25, 0.5], "startColor": [1.0, 0.35, 0.2, 1],
            "startColorMax": [0.3, 0.8, 1.0, 1], "gravityModifier": 0.6, "drag": 0.4,
            "simulationSpace": "World", "maxParticles": 160, "rateOverTime": 0.0,
            "bursts": [{"time": 0.0, "count": 70}, {"time": 0.6, "count": 50}],
            "shape": "Sphere", "shapeRadius": 0.2,
            "sizeOverLifetime": [[0, 1.0, 0, 0], [1, 0.25, 0, 0]],
            "colorOverLifetime": [{"time": 0, "color": [1.6, 1.6, 1.6, 1]}, {"time": 0.35, "color": [1, 1, 1, 1]},
                                  {"time": 1, "color": [1, 1, 1, 0]}],
            "material": {"color": [1, 1, 1, 1], "blend": "Additive"}}


def mesh(name, shape, size, position, color, rotation=None, layer=VEHICLE_LAYER):
    """A child object showing one primitive."""
    if shape == "Cylinder":
        spec = {"primitive": "Cylinder", "radius": size[0] / 2, "height": size[1], "segments": 14}
    elif shape == "RoundedBox":
        spec = {"primitive": "RoundedBox", "size": size, "radius": 0.12, "segments": 2}
    else:
        spec = {"primitive": shape, "size": size}
    obj = {"name": name, "layer": layer,
           "transform": {"position": position},
           "components": [{"type": "MeshFilter", "fields": {"mesh": spec}},
                          {"type": "MeshRenderer", "fields": {"material": {"color": PAINT[color]}}}]}
    if rotation:
        obj["transform"]["rotation"] = {"euler": rotation}
    return obj


def box_collider(name, size, position):
    return {"name": name, "layer": VEHICLE_LAYER, "transform": {"position": position},
            "components": [{"type": "BoxCollider", "fields": {"size": size}}]}


def wheel(name, x, z):
    view_children = []
    if VISUALS:
        d = WHEEL_RADIUS * 2
        # Tyre and hub stand upright in their meshes; lay them on their side along x.
        view_children = [mesh("Tyre", "Cylinder", [d, 0.32, d], [0, 0, 0], "tyre", [0, 0, 90]),
                         mesh("Hub", "Cylinder", [0.42, 0.34, 0.42], [0, 0, 0], "hub", [0, 0, 90]),
                         mesh("Spoke", "Box", [0.36, 0.5, 0.08], [0, 0, 0], "trim")]
    view = {"name": "View", "id": name + "_view", "layer": VEHICLE_LAYER,
            "transform": {"id": name + "_viewT"}, "children": view_children}
    return {"name": name, "layer": VEHICLE_LAYER,
            "transform": {"position": [x, MOUNT_HEIGHT, z]},
            "components": [{"type": "WheelController", "id": name + "_wc", "fields": {
                "parentRigidbody": "#body",
                "wheel": {"mass": 50, "radius": WHEEL_RADIUS, "raycastCount": 25,
                          "raycastSkinLength": 0.02, "raycastLayerMask": WHEEL_RAY_MASK},
                "suspension": {"suspensionSetting": SETTING + "WheelSuspensionSetting.asset"}}}],
            "children": [view]}


def wheel_info(name, kind):
    return {"controller": "#" + name + "_wc", "view": "#" + name + "_viewT", "type": kind}


def truck():
    wheels = [("FL", -0.85, 1.55, "FrontLeft"), ("FR", 0.85, 1.55, "FrontRight"),
              ("ML", -0.85, -0.95, "NormalFixed"), ("MR", 0.85, -0.95, "NormalFixed"),
              ("RL", -0.85, -1.85, "NormalFixed"), ("RR", 0.85, -1.85, "NormalFixed")]
    children = [box_collider("ChassisCollider", [1.9, 0.5, 4.8], [0, 0.9 + LIFT, -0.3]),
                box_collider("CabCollider", [1.9, 1.1, 1.7], [0, 1.7 + LIFT, 1.35])]
    children += [wheel(n, x, z) for n, x, z, _ in wheels]
    children.append({"name": "Hitch", "id": "hitch", "layer": VEHICLE_LAYER,
                     "transform": {"id": "hitchT", "position": [0, 0.75 + LIFT, -2.55]}})
    children.append({"name": "CameraShake", "transform": {"position": [0, 1.5 + LIFT, 0]},
                     "components": [{"type": "ImpulseSource", "id": "shake", "fields": {
                         "defaultVelocity": [0.15, -0.35, 0.1],
                         "impulseDefinition": {"shape": "Bump", "duration": 0.35,
                                               "dissipationDistance": 100.0}}}]})
    children.append({"name": "EngineSmoke", "transform": {"position": [0.8, 2.6 + LIFT, 0.45],
                                                         "rotation": {"euler": [-90, 0, 0]}},
                     "components": [{"type": "ParticleSystem", "id": "smoke", "fields": SMOKE}]})
    for i, x in enumerate((-3.0, 3.0)):
        children.append({"name": "Firework%d" % (i + 1), "transform": {"position": [x, 6.0, 0.0]},
                         "components": [{"type": "ParticleSystem", "id": "firework%d" % (i + 1),
                                         "fields": FIREWORK}]})
    children.append({"name": "AccurateAreaTrigger", "layer": PROBE_LAYER,
                     "transform": {"position": [0, 1.0 + LIFT, 0]},
                     "components": [{"type": "SphereCollider", "id": "accurate",
                                     "fields": {"radius": 6.0, "isTrigger": True}}]})
    if VISUALS:
        children += [mesh("Cab", "RoundedBox", [1.9, 1.15, 1.7], [0, 1.72 + LIFT, 1.35], "cab"),
                     mesh("Windscreen", "Box", [1.7, 0.5, 0.05], [0, 1.95 + LIFT, 2.21], "glass"),
                     mesh("SideWindowL", "Box", [0.05, 0.45, 1.0], [-0.96, 1.95 + LIFT, 1.45], "glass"),
                     mesh("SideWindowR", "Box", [0.05, 0.45, 1.0], [0.96, 1.95 + LIFT, 1.45], "glass"),
                     mesh("Chassis", "Box", [1.8, 0.35, 4.8], [0, 0.82 + LIFT, -0.3], "trim"),
                     mesh("Bed", "Box", [1.9, 0.5, 2.9], [0, 1.25 + LIFT, -1.25], "bed"),
                     mesh("Bumper", "Box", [2.0, 0.25, 0.2], [0, 0.8 + LIFT, 2.25], "trim"),
                     mesh("HeadlightL", "Box", [0.3, 0.18, 0.05], [-0.7, 1.3 + LIFT, 2.21], "light"),
                     mesh("HeadlightR", "Box", [0.3, 0.18, 0.05], [0.7, 1.3 + LIFT, 2.21], "light"),
                     mesh("TaillightL", "Box", [0.25, 0.15, 0.05], [-0.75, 1.25 + LIFT, -2.71], "rear"),
                     mesh("TaillightR", "Box", [0.25, 0.15, 0.05], [0.75, 1.25 + LIFT, -2.71], "rear"),
                     mesh("Exhaust", "Cylinder", [0.12, 0.9, 0.12], [0.8, 2.1 + LIFT, 0.45], "hub")]
    # The truck's centre of mass is its origin, a third of the way from the rear axles to the
    # front one (so every wheel carries the same load), at road height. Pinning a parked truck
    # holds the origin; with the centre of mass elsewhere the hitch's corrections would turn
    # into a creeping rotation. The low centre also keeps the body from rocking.
    balance = -1.4 + (1.55 + 1.4) / 3
    model = {"name": "Model", "layer": VEHICLE_LAYER, "transform": {"position": [0, 0, -balance]},
             "children": [c for c in children if c["name"] not in ("Hitch",)]}
    hitch = next(c for c in children if c["name"] == "Hitch")
    hitch["transform"]["position"][2] -= balance
    solids = [([1.9, 0.5, 4.8], [0, 0.9 + LIFT, -0.3]), ([1.9, 1.1, 1.7], [0, 1.7 + LIFT, 1.35])]
    volume = sum(sz[0] * sz[1] * sz[2] for sz, _ in solids)
    auto = [sum(sz[0] * sz[1] * sz[2] * pos[i] for sz, pos in solids) / volume for i in range(3)]
    auto[2] -= balance
    root = {"name": "Truck_01", "layer": VEHICLE_LAYER,
            "components": [
                {"type": "Rigidbody", "id": "body", "fields": {
                    "mass": 2000.0, "drag": 0.05, "angularDrag": 0.1,
                    "interpolation": "Interpolate", "collisionDetectionMode": "ContinuousDynamic"}},
                {"type": "CarEntity", "fields": {
                    "rigidbody": "#body",
                    "centerOfMassOffset": [round(-a, 4) for a in auto],
                    "carSetting": SETTING + "TruckSetting.asset",
                    "wheelSetting": SETTING + "WheelSetting.asset",
                    "allWheelInfos": [wheel_info(n, k) for n, _, _, k in wheels],
                    "jointAnchor": "#hitchT",
                    "accurateAreaDetectTrigger": "#accurate",
                    "cameraShakeSource": "#shake",
                    "fireworkFx": ["#firework1", "#firework2"],
                    "engineSmokeFx": ["#smoke"]}}],
            "children": [model, hitch]}
    return {"root": root}


def trailer():
    wheels = [("FL", -0.85, -0.3), ("FR", 0.85, -0.3), ("RL", -0.85, -1.1), ("RR", 0.85, -1.1)]
    children = [box_collider("BoxCollider", [2.0, 1.6, 4.0], [0, 1.55 + LIFT, 0]),
                box_collider("TongueCollider", [0.3, 0.2, 1.1], [0, 0.8 + LIFT, 2.45])]
    children += [wheel(n, x, z) for n, x, z in wheels]
    if VISUALS:
        children += [mesh("Box", "RoundedBox", [2.0, 1.6, 4.0], [0, 1.55 + LIFT, 0], "trailer"),
                     mesh("Floor", "Box", [2.04, 0.18, 4.04], [0, 0.78 + LIFT, 0], "trim"),
                     mesh("Tongue", "Box", [0.2, 0.15, 1.1], [0, 0.78 + LIFT, 2.45], "trim"),
                     mesh("Coupler", "Cylinder", [0.25, 0.12, 0.25], [0, 0.75 + LIFT, 2.9], "hub"),
                     mesh("TaillightL", "Box", [0.3, 0.15, 0.05], [-0.8, 1.0 + LIFT, -2.01], "rear"),
                     mesh("TaillightR", "Box", [0.3, 0.15, 0.05], [0.8, 1.0 + LIFT, -2.01], "rear")]
    # The trailer's origin sits at its centre of mass: pinning a parked trailer holds the origin,
    # and with the origin elsewhere the hitch's corrections would turn into a creeping rotation.
    com = [0, 1.1, -0.7]
    model = {"name": "Model", "layer": VEHICLE_LAYER,
             "transform": {"position": [-com[0], -com[1], -com[2]]}, "children": children}
    hitch = {"name": "Hitch", "layer": VEHICLE_LAYER,
             "transform": {"id": "hitchT", "position": [0, 0.75 + LIFT - com[1], 2.9 - com[2]]}}
    # Centre of mass the colliders give (by volume), in the root's frame.
    solids = [([2.0, 1.6, 4.0], [0, 1.55 + LIFT, 0]), ([0.3, 0.2, 1.1], [0, 0.8 + LIFT, 2.45])]
    volume = sum(sz[0] * sz[1] * sz[2] for sz, _ in solids)
    auto = [sum(sz[0] * sz[1] * sz[2] * pos[i] for sz, pos in solids) / volume - com[i] for i in range(3)]
    root = {"name": "Trailer_02", "layer": VEHICLE_LAYER,
            "components": [
                {"type": "Rigidbody", "id": "body", "fields": {
                    "mass": 900.0, "drag": 0.05, "angularDrag": 0.1,
                    "interpolation": "Interpolate", "collisionDetectionMode": "ContinuousDynamic"}},
                # Yaw is the joint's x axis (about up), so it gets the wide asymmetric range;
                # roll (about forward) and pitch (about right) stay small. Never breaks.
                {"type": "ConfigurableJoint", "fields": {
                    "axis": [0, 1, 0], "secondaryAxis": [0, 0, 1],
                    "autoConfigureConnectedAnchor": False, "enableCollision": False,
                    "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
                    "angularXMotion": "Limited", "angularYMotion": "Limited", "angularZMotion": "Limited",
                    "lowAngularXLimit": {"limit": -80.0}, "highAngularXLimit": {"limit": 80.0},
                    "angularYLimit": {"limit": 12.0}, "angularZLimit": {"limit": 30.0}}},
                {"type": "TrailerEntity", "fields": {
                    "rigidbody": "#body",
                    "centerOfMassOffset": [round(-a, 4) for a in auto],
                    "wheelSetting": SETTING + "WheelSetting.asset",
                    "allWheelInfos": [wheel_info(n, "NormalFixed") for n, _, _ in wheels],
                    "jointAnchor": "#hitchT"}}],
            "children": [model, hitch]}
    return {"root": root}


def curve(*keys):
    return [list(k) for k in keys]


SETTINGS = {
    "TruckSetting.asset": {
        "$type": "TruckSetting",
        "engineParameter": {"maxForwardSpeed": 8.0, "engineMaxForce": 9000.0,
                            "engineForceReachMaxDuration": 0.5,
                            "engineForceCurve": curve((0, 1, 0, 0), (0.6, 0.85, -0.6, -0.6), (1, 0, -3.5, -3.5))},
        "wheelParameters": {"wheelMaxSteerAngle": 30.0, "steerRadius": 6.0},
        "collisionParameter": {"initialHP": 3, "decreaseHealthMinCollisionSpeed": 2.0,
                               "collisionDamageInterval": 1.0},
    },
    "WheelSetting.asset": {
        "$type": "WheelSetting",
        "wheelFrictionParameter": {
            "maxForwardBrakeForce": 6000.0, "maxForwardBrakeForceCorrespondSpeed": 1.0,
            "forwardBrakeForceCurve": curve((0, 0, 1, 1), (1, 1, 1, 1)),
            "maxSideFriction": 12000.0, "maxSideFrictionCorrespondSpeed": 1.5,
            "sideFrictionForceCurve": curve((0, 0, 1, 1), (1, 1, 1, 1)),
            "fixedPositionMaxSpeed": 0.03},
        "wheelParameters": {"maxWheelRotateSpeed": 1080.0},
    },
    "WheelSuspensionSetting.asset": {
        "$type": "WheelSuspensionSetting",
        "springMaxLength": SPRING_MAX_LENGTH, "springMaxForce": 8000.0,
        "springForceCurve": curve((0, 0, 1, 1), (1, 1, 1, 1)),
        "damperBumpForce": 90000.0, "damperReboundForce": 90000.0,
        "damperBumpForceCurve": curve((0, 0, 1, 1), (1, 1, 1, 1)),
        "damperReboundForceCurve": curve((0, 0, 1, 1), (1, 1, 1, 1)),
        "recoilMaxSpeed": 1.0, "recoilDamp": 5.0,
    },
}


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("Entity/Car/Truck_01.prefab", truck())
    write("Entity/Trailer/Trailer_02.prefab", trailer())
    for name, doc in SETTINGS.items():
        write("Setting/" + name, doc)
