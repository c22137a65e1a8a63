#!/usr/bin/env python3
"""Writes the stickman's named poses: one clip per pose under
assets/animations/Stickman/ and the controller that lists them.

A pose gives, per bone of the pose skeleton, the world angle the bone takes
in a character facing right: 0 is the bone standing as in an upright body
(its local +y up the body), positive turns counter-clockwise, so a thigh or
an arm at +90 points forward and an arm at 180 points up. Bones a pose does
not name keep their resting angle. A pose with several keys moves between
them; "loop" makes it repeat. Events call the animator-event operations.
A pose that turns the hips away from upright keeps the skeleton from being
turned with the hips (StopRotatingPoseToHips), or the pose would chase its
own hips round and round.

The resting skeleton is read from assets/templates/Stickman.json, so the
clips follow the template. Standard library only; the output is the same on
every run. The folder is the script's: other clips there are removed.

    scripts/make_poses.py [--check]
"""

import json
from pathlib import Path

import generated_files

ROOT = Path(__file__).resolve().parent.parent
TEMPLATE = ROOT / "assets" / "templates" / "Stickman.json"
OUT = ROOT / "assets" / "animations" / "Stickman"
CONTROLLER = OUT / "Stickman.controller.json"


def arms(back_upper, back_fore, front_upper, front_fore, back_hand=None, front_hand=None):
    return {
        "Back Upper Arm": back_upper, "Back Forearm": back_fore,
        "Back Hand": back_fore if back_hand is None else back_hand,
        "Front Upper Arm": front_upper, "Front Forearm": front_fore,
        "Front Hand": front_fore if front_hand is None else front_hand,
    }


def legs(back_thigh, back_shin, front_thigh, front_shin, back_foot=0, front_foot=0):
    return {
        "Back Thigh": back_thigh, "Back Shin": back_shin, "Back Foot": back_foot,
        "Front Thigh": front_thigh, "Front Shin": front_shin, "Front Foot": front_foot,
    }


def trunk(hips=0, navel=0, chest=0, head=0):
    return {"Hips": hips, "Navel": navel, "Chest": chest, "Head": head}


def pose(*parts):
    out = {}
    for p in parts:
        out.update(p)
    return out


STAND = pose(trunk(), arms(2, 3, -2, 3), legs(-2, -1, 2, -1))

# name -> {"keys": [(time, angles)], "loop": bool, "events": [...]}
POSES = [
    ("001 Stand", {"keys": [(0, STAND)]}),
    ("002 Relaxed", {"keys": [(0, pose(
        trunk(hips=2, navel=-1, chest=-2, head=-4),
        arms(9, 32, -6, 18),
        legs(-6, -3, 10, -8)))]}),
    ("003 Walk In Place", {"loop": True, "keys": [
        (0.0, pose(trunk(chest=-3), arms(-22, 10, 22, 35), legs(-4, -6, 32, -40, 0, -20))),
        (0.45, pose(trunk(chest=-3), arms(22, 35, -22, 10), legs(32, -40, -4, -6, -20, 0))),
        (0.9, pose(trunk(chest=-3), arms(-22, 10, 22, 35), legs(-4, -6, 32, -40, 0, -20))),
    ]}),
    ("004 Crouch", {"keys": [(0, pose(
        trunk(hips=-30, navel=-34, chest=-40, head=-2),
        arms(74, 100, 84, 108),
        legs(76, -22, 82, -20)))]}),
    ("005 Sit Down", {"keys": [(0, pose(
        trunk(hips=-8, navel=-6, chest=-4, head=-6),
        arms(-28, -12, -22, -6),
        legs(86, 88, 90, 92, 60, 60)))]}),
    ("006 Kneel", {"keys": [(0, pose(
        trunk(hips=0, navel=0, chest=-2, head=-6),
        arms(6, 12, 34, 92),
        legs(-8, -96, 88, 2, -72, 0)))]}),
    ("007 Lie Down", {"keys": [(0, pose(
        trunk(hips=90, navel=90, chest=90, head=84),
        arms(88, 90, 92, 94),
        legs(92, 90, 88, 90, 90, 90)))]}),
    ("008 Arms Raised", {"keys": [(0, pose(
        trunk(chest=2, head=6),
        arms(164, 170, 168, 174),
        legs(-3, -1, 3, -1)))]}),
    ("009 Fighting Stance", {"keys": [(0, pose(
        trunk(hips=-2, navel=-4, chest=-8, head=-6),
        arms(34, 138, 58, 150),
        legs(-20, -18, 22, -6)))]}),
    ("010 Point", {"keys": [(0, pose(
        trunk(chest=2, head=2),
        arms(4, 8, 90, 92, front_hand=90),
        legs(-3, -1, 4, -1)))]}),
    ("011 Dance", {"loop": True, "keys": [
        (0.0, pose(trunk(hips=6, chest=-4, head=-6), arms(-10, 40, 140, 146),
                   legs(-6, -14, 14, -22))),
        (0.4, pose(trunk(hips=-6, chest=4, head=6), arms(30, 70, 20, 24),
                   legs(10, -20, -6, -12))),
        (0.8, pose(trunk(hips=6, chest=-4, head=-6), arms(-10, 40, 140, 146),
                   legs(-6, -14, 14, -22))),
    ]}),
    ("012 Jump", {
        "keys": [
            (0.0, pose(trunk(hips=-24, navel=-26, chest=-30), arms(-24, -10, -20, -6),
                       legs(60, -22, 66, -20))),
            (0.3, pose(trunk(hips=-24, navel=-26, chest=-30), arms(-24, -10, -20, -6),
                       legs(60, -22, 66, -20))),
            (0.36, pose(trunk(chest=2, head=4), arms(130, 140, 136, 146), legs(-4, -2, 4, -2))),
        ],
        "events": [{"time": 0.34, "function": "PushY", "float": 9}],
    }),
    ("013 Faint", {
        "keys": [
            (0.0, pose(trunk(chest=-4, head=-14), arms(4, 10, -4, 10), legs(-2, -6, 4, -8))),
            (0.5, pose(trunk(hips=4, chest=6, head=20), arms(10, 20, 0, 16), legs(-4, -10, 6, -14))),
        ],
        "events": [{"time": 0.5, "function": "Knockout", "float": 3}],
    }),
    ("014 Lunge", {
        "keys": [(0, pose(trunk(hips=-10, navel=-14, chest=-20, head=4), arms(-40, -20, 84, 88),
                          legs(-26, -22, 58, -22)))],
        "events": [{"time": 0.05, "function": "PushX", "float": 5}],
    }),
]


def skeleton():
    """Bone name -> (parent name or None, resting local angle), in tree order."""
    template = json.loads(TEMPLATE.read_text(encoding="utf-8"))
    root = next(c for c in template["children"] if c["name"] == "Pose")
    bones = {}

    def walk(node, parent, path):
        for child in node.get("children", []):
            name = child["name"]
            child_path = f"{path}/{name}" if path else name
            bones[name] = (parent, child.get("rotation", 0.0), child_path)
            walk(child, name, child_path)

    walk(root, None, "")
    return bones


def world_rest(bones):
    world = {}
    for name, (parent, local, _) in bones.items():
        world[name] = local + (world[parent] if parent else 0.0)
    return world


def local_angles(bones, rest, angles):
    world = {name: angles.get(name, rest[name]) for name in bones}
    out = {}
    for name, (parent, _, _) in bones.items():
        out[name] = round(world[name] - (world[parent] if parent else 0.0), 3)
    return out


HIPS_TURN = 5  # degrees of hips turn past which the skeleton stops following the hips


def events_of(entry):
    events = list(entry.get("events", []))
    if any(abs(a.get("Hips", 0)) > HIPS_TURN for _, a in entry["keys"]):
        events.insert(0, {"time": 0, "function": "StopRotatingPoseToHips"})
    return events


def clip(bones, rest, name, entry):
    keyed = [(t, local_angles(bones, rest, a)) for t, a in entry["keys"]]
    curves = []
    for bone, (_, _, path) in bones.items():
        if bone not in STAND and bone not in dict(entry["keys"][0][1]):
            continue
        curves.append({"path": path, "property": "localEulerAngles.z",
                       "keys": [[t, angles[bone]] for t, angles in keyed]})
    out = {"name": name, "wrapMode": "Loop" if entry.get("loop") else "ClampForever",
           "curves": curves}
    if events_of(entry):
        out["events"] = events_of(entry)
    return out


def lines_of(data):
    """One curve, event or state per line, so poses diff line by line."""
    lines = ["{"]
    items = list(data.items())
    for i, (key, value) in enumerate(items):
        comma = "," if i + 1 < len(items) else ""
        if isinstance(value, list):
            inner = ",\n".join("    " + json.dumps(v) for v in value)
            lines.append(f'  "{key}": [\n{inner}\n  ]{comma}')
        else:
            lines.append(f'  "{key}": {json.dumps(value)}{comma}')
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    args = generated_files.parser(__doc__.splitlines()[0]).parse_args()
    bones = skeleton()
    bones = {n: b for n, b in bones.items() if n in STAND}
    rest = world_rest(bones)
    files = generated_files.Files()
    files.own(OUT, "*.json")
    states = [{"name": "Empty"}]
    for name, entry in POSES:
        files.add_text(OUT / f"{name}.json", lines_of(clip(bones, rest, name, entry)))
        states.append({"clip": f"Stickman/{name}"})
    files.add_text(CONTROLLER, lines_of({"defaultState": "Empty", "states": states}))
    generated_files.settle(files, args.check)


if __name__ == "__main__":
    main()
