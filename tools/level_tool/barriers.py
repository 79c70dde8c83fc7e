"""Places the templates of the moving barriers and the danger radar (assets/Game/Prop, written by
tools/prop_templates/make_props.py) in level scenes."""

PROPS = "Assets/Game/Prop/"
PEDESTAL_OFFSET = 5.3  # road centre line to a pedestal, clear of the kerb


def _place(template, name, pos, yaw, fields=None, element=None):
    o = {"prefab": PROPS + template + ".prefab", "name": name,
         "transform": {"position": [round(v, 3) for v in pos]}}
    if yaw:
        o["transform"]["rotation"] = {"euler": [0, round(yaw, 3), 0]}
    if fields:
        o["overrides"] = [{"type": element, "fields": fields}]
    return o


def pole_across(name, centre, yaw=0, timed=True, **fields):
    """A pole whose pedestal stands right of a road through `centre` (x, z) heading `yaw`
    degrees, the arm reaching across the road when closed."""
    import math
    a = math.radians(yaw)
    # The road's right (local +x) is (cos yaw, -sin yaw) in x, z.
    x = centre[0] + PEDESTAL_OFFSET * math.cos(a)
    z = centre[1] - PEDESTAL_OFFSET * math.sin(a)
    template, element = (("LiftingPole", "SceneElementLiftingPole") if timed
                         else ("LiftingPoleByTrigger", "SceneElementLiftingPoleByTrigger"))
    return _place(template, name, (x, 0, z), yaw, fields, element)


def bollard(name, pos, **fields):
    return _place("LiftableBollard", name, (pos[0], 0, pos[1]), 0, fields, "SceneElementLiftableBollard")


def radar(name, pos, radius=None, **fields):
    """A danger radar centred at `pos`; `radius` (metres) overrides the template's zone."""
    o = _place("DangerRadar", name, (pos[0], 0, pos[1]), 0, fields, "ElementDangerDistanceDetector")
    if radius is not None:
        o.setdefault("overrides", []).append({"type": "SphereCollider", "fields": {"radius": radius}})
    return o
