#!/usr/bin/env python3
"""Writes the templates (assets/Game/Prop/*.prefab) of the moving barriers and the danger radar
that level scenes place. Run from the repository root; the output is committed. The meshes and
textures they name are written at build time by tools/prop_tool.

Moving parts (bollard posts, pole arms) are kinematic bodies on layer 10, the layer whose
contacts never cost health: they give way when they touch the vehicle, and a truck held back
by one is stopped like at a kerb. They carry the tag "AutopilotBarrier", so the autopilot waits
while one stands in its way. The radar's trigger sits on layer 2, which the wheels' rays ignore."""
import json
import os

PROPS = "assets/Game/Prop"
MOVING_LAYER, IGNORE_RAY = 10, 2
BARRIER_TAG = "AutopilotBarrier"
ARM_LENGTH = 9.6   # metres, as the arm mesh: across a road and its kerbs from a pedestal at its side
ARM_HEIGHT = 0.92  # the hinge above the ground
POST_HEIGHT, POST_SINK = 0.9, 0.86


def mesh(name, material):
    return [{"type": "MeshFilter", "fields": {"mesh": "Assets/Game/Prop/%s.mesh" % name}},
            {"type": "MeshRenderer", "fields": {"material": material}}]


def node(name, pos=(0, 0, 0), components=(), children=(), layer=None, tag=None, id=None):
    o = {"name": name, "transform": {"position": list(pos)}, "components": list(components)}
    if id:
        o["transform"]["id"] = id
    if children:
        o["children"] = list(children)
    if layer is not None:
        o["layer"] = layer
    if tag:
        o["tag"] = tag
    return o


def kinematic_body():
    return {"type": "Rigidbody", "fields": {"mass": 50, "isKinematic": True, "useGravity": False}}


def bollard():
    post = node("Post", (0, 0, 0), layer=MOVING_LAYER, tag=BARRIER_TAG, id="post", components=[
        kinematic_body(),
        {"type": "BoxCollider", "fields": {"size": [0.32, POST_HEIGHT, 0.32], "center": [0, POST_HEIGHT / 2, 0]}},
        *mesh("BollardPost", {"color": "#FFFFFFFF"})])
    sleeve = node("Sleeve", (0, 0.03, 0), components=[
        {"type": "MeshFilter", "fields": {"mesh": {"primitive": "Cylinder", "radius": 0.26, "height": 0.02,
                                                   "segments": 8}}},
        {"type": "MeshRenderer", "fields": {"material": {"color": "#2A2C31FF"}}}])
    return node("LiftableBollard", components=[
        {"type": "SceneElementLiftableBollard", "fields": {"liftableBollard": "#post", "moveToPoint": "#down"}}],
        children=[post, node("MoveToPoint", (0, -POST_SINK, 0), id="down"), sleeve])


def pole(element_type, timed):
    fields = {"liftingPole": "#arm", "pedestal": "#pedestal"}
    pedestal = node("Pedestal", id="pedestal", components=[
        {"type": "BoxCollider", "fields": {"size": [0.5, 1.05, 0.5], "center": [0, 0.525, 0]}},
        *mesh("PolePedestal", {"color": "#FFFFFFFF"})])
    arm = node("Arm", (0, ARM_HEIGHT, 0), layer=MOVING_LAYER, tag=BARRIER_TAG, id="arm", components=[
        kinematic_body(),
        {"type": "BoxCollider", "fields": {"size": [ARM_LENGTH, 0.14, 0.14], "center": [-ARM_LENGTH / 2, 0, 0]}},
        *mesh("PoleArm", {"color": "#FFFFFFFF"})])
    return node("LiftingPoleByTrigger" if not timed else "LiftingPole",
                components=[{"type": element_type, "fields": fields}], children=[pedestal, arm])


def radar():
    marker = node("Marker", id="marker", components=[
        {"type": "MeshFilter", "fields": {"mesh": "Assets/Game/Prop/RadarArrow.mesh"}},
        {"type": "MeshRenderer", "id": "markerRenderer", "fields": {
            "material": {"shader": "Hitch/Unlit", "cull": "Off", "color": "#FFFFFFFF",
                         "baseMap": "Assets/Game/Prop/RadarWarning1.png"},
            "castShadows": False}}])
    marker["transform"]["scale"] = [2, 2, 2]
    return node("DangerRadar", layer=IGNORE_RAY, components=[
        {"type": "SphereCollider", "id": "zone", "fields": {"radius": 5, "center": [0, 0.15, 0], "isTrigger": True}},
        {"type": "ElementDangerDistanceDetector", "fields": {
            "showWarningDistanceFromCenter": 1.2,
            "warningLevelRange": {"min": 0.4, "max": 0.75},
            "detectCollider": "#zone",
            "radar": {"radarTransform": "#marker", "renderer": "#markerRenderer",
                      "warningTextures": ["Assets/Game/Prop/RadarWarning%d.png" % i for i in (1, 2, 3)]}}}],
        children=[marker])


def main():
    os.makedirs(PROPS, exist_ok=True)
    templates = {"LiftableBollard": bollard(), "LiftingPole": pole("SceneElementLiftingPole", True),
                 "LiftingPoleByTrigger": pole("SceneElementLiftingPoleByTrigger", False), "DangerRadar": radar()}
    for name, root in templates.items():
        with open("%s/%s.prefab" % (PROPS, name), "w", encoding="utf-8") as f:
            json.dump({"root": root}, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
