#!/usr/bin/env python3
"""Writes the stickman template and its body-part sprites from one skeleton.

The skeleton below is the single place where the character's proportions,
masses, joint ranges and damage settings live; this script turns it into
assets/templates/Stickman.json (body, pose skeleton, all fields) and the
capsule sprites under assets/sprites/stickman/ (the folder is the script's:
other sprites there are removed). Standard library only; the output is the
same on every run.

    scripts/make_stickman.py [--check]

Conventions of the skeleton:
- points are in template units with the soles at y = 0, facing +x;
- a segment runs from its joint with the parent to its far end; its object
  sits at the segment's middle, its local +y pointing up the standing body;
- joint ranges are in the engine's sign: positive when the part turns
  clockwise relative to its parent (a knee bending, a head nodding forward),
  measured from the straight standing pose with the arms hanging;
- drawing order: back arm -1100, back leg -900, torso -500, head -470,
  front leg -400, front arm -100, so an item in the front hand (-250) shows
  in front of the body and behind the fingers, and one in the back hand
  (-1350) behind everything.
"""

import json
import math
from pathlib import Path

import generated_files

ROOT = Path(__file__).resolve().parent.parent
SPRITES = ROOT / "assets" / "sprites" / "stickman"
TEMPLATE = ROOT / "assets" / "templates" / "Stickman.json"

SKIN = "#eef0f4"
OUTLINE = "#1c2028"
OUTLINE_WIDTH = 0.018
BACK_TINT = [0.72, 0.75, 0.81, 1]
PIXELS_PER_UNIT = 320
RIM_PIXELS = 3.5  # the clear edge the sprite loader leaves, with rounding to pixels
HUMAN_INITIAL_BLOOD = 5000  # the settings' default
NECK_FAULT = 75  # degrees past its limits before a neck breaks (bones: 45)
BREAK_SOUNDS = ["Gore/BoneBreak1", "Gore/BoneBreak2", "Gore/BoneBreak3"]


# --- the skeleton ------------------------------------------------------------

# name, parent, joint point, far point, radius, sprite, mass, joint range,
# tear-off multiplier, vital, breakable, widen-on-break, the drawing order of
# its limb (or the trunk) and its own order within it.
def skeleton():
    parts = []

    def part(name, parent, joint, far, radius, sprite, mass, limits=None, tear=1.0,
             vital=False, breakable=False, widen=False, group=0, order=0, shape="capsule"):
        parts.append(dict(name=name, parent=parent, joint=joint, far=far, radius=radius,
                          sprite=sprite, mass=mass, limits=limits, tear=tear, vital=vital,
                          breakable=breakable, widen=widen, group=group,
                          order=group + order, shape=shape))

    part("Hips", None, (0.0, 0.90), (0.0, 1.06), 0.078, "Hips", 4.5, group=-500)
    # Only the head is vital: a stickman that loses its trunk's lower half or a
    # limb lives on, bleeding, until its blood runs out.
    part("Navel", "Hips", (0.0, 1.06), (0.0, 1.22), 0.072, "Navel", 4.0, (-20, 35), tear=2.5,
         group=-500, order=5)
    part("Chest", "Navel", (0.0, 1.22), (0.0, 1.56), 0.08, "Chest", 6.0, (-20, 30), tear=3.0,
         group=-500, order=10)
    for side, group, elbow, wrist in (("Back", -1100, (-0.05, 1.2), (-0.065, 0.88)),
                                      ("Front", -100, (0.045, 1.2), (0.1, 0.895))):
        part(f"{side} Upper Arm", "Chest", (0.0, 1.52), elbow, 0.048, "UpperArm", 1.8,
             (-170, 60), tear=0.7, breakable=True, group=group)
        part(f"{side} Forearm", f"{side} Upper Arm", elbow, wrist, 0.046, "Forearm", 1.3,
             (-145, 3), tear=1.6, breakable=True, widen=True, group=group, order=5)
        # A round hand shows no twist, so its wrist is not worth breaking.
        part(f"{side} Hand", f"{side} Forearm", wrist, None, 0.058, "Hand", 0.9, (-60, 60),
             tear=2.2, group=group, order=10, shape="hand")
    part("Head", "Chest", (0.0, 1.60), None, 0.148, "Head", 2.5, (-45, 45), tear=1.5, vital=True,
         breakable=True, widen=True, group=-500, order=30, shape="head")
    for side, group, hip, knee, ankle in (
            ("Back", -900, (-0.015, 0.93), (-0.045, 0.51), (-0.065, 0.09)),
            ("Front", -400, (0.015, 0.93), (0.06, 0.515), (0.045, 0.09))):
        # Heavy legs: a part turns toward its pose with no more push than its own
        # inertia gives, and lighter legs fold under the trunk instead of holding it.
        part(f"{side} Thigh", "Hips", hip, knee, 0.054, "Thigh", 6.0, (-115, 30), tear=1.0,
             breakable=True, group=group)
        part(f"{side} Shin", f"{side} Thigh", knee, ankle, 0.05, "Shin", 6.0, (-3, 140),
             tear=1.6, breakable=True, widen=True, group=group, order=5)
        part(f"{side} Foot", f"{side} Shin", ankle, None, 0.046, "Foot", 2.0, (-35, 50), tear=2.2,
             breakable=True, widen=True, group=group, order=10, shape="foot")
    return parts


# Where the parts without a far point sit, relative to their joint.
HAND_REACH = 0.045
HEAD_RISE = 0.145
FOOT_HEEL, FOOT_TOE = -0.04, 0.13


# --- geometry ----------------------------------------------------------------


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def rotate(v, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def r4(x):
    return round(x + 0.0, 4)


def placement(p):
    """World centre, rotation (degrees) and length of a part's shape."""
    joint = p["joint"]
    if p["shape"] == "capsule":
        far = p["far"]
        top, bottom = (joint, far) if joint[1] >= far[1] else (far, joint)
        up = sub(top, bottom)
        rotation = math.degrees(math.atan2(-up[0], up[1]))
        centre = ((top[0] + bottom[0]) / 2, (top[1] + bottom[1]) / 2)
        return centre, rotation, math.hypot(*up)
    if p["shape"] == "hand":
        return (joint[0], joint[1] - HAND_REACH), 0.0, 0.0
    if p["shape"] == "head":
        return (joint[0] + 0.012, joint[1] + HEAD_RISE), 0.0, 0.0
    # The foot: a flat capsule from heel to toe, its top at the ankle.
    centre = (joint[0] + (FOOT_HEEL + FOOT_TOE) / 2, p["radius"])
    return centre, 0.0, FOOT_TOE - FOOT_HEEL


def local(world_point, centre, rotation):
    return rotate(sub(world_point, centre), -rotation)


# --- sprites -----------------------------------------------------------------


def shape_of(p, length, grow=0.0, colour=SKIN):
    r = r4(p["radius"] + grow)
    if p["shape"] == "capsule":
        return [{"capsule": [[0, r4(-length / 2)], [0, r4(length / 2)]], "radius": r,
                 "fill": colour}]
    if p["shape"] == "foot":
        return [{"capsule": [[r4(-length / 2), 0], [r4(length / 2), 0]], "radius": r,
                 "fill": colour}]
    return [{"circle": [0, 0], "radius": r, "fill": colour}]


# The eyes are drawn round their middle, so that squashing them shuts them
# toward it.
EYES_AT = (0.09, 0.04)
EYE = {
    "pixelsPerUnit": PIXELS_PER_UNIT,
    "shapes": [
        {"rect": [-0.028, -0.01], "size": [0.032, 0.052], "radius": 0.016, "fill": OUTLINE},
        {"rect": [0.028, -0.01], "size": [0.028, 0.048], "radius": 0.014, "fill": OUTLINE},
        {"circle": [-0.022, 0.002], "radius": 0.006, "fill": "#ffffff"},
        {"circle": [0.032, 0.001], "radius": 0.005, "fill": "#ffffff"},
    ],
}
# Opening over blink time: open, open, shut, open (keys 0, 1 and 3 open), flat at
# each key so that it never opens wider than open.
BLINK_CURVE = [[0, 1, 0, 0], [0.08, 1, 0, 0], [0.14, 0.05, 0, 0], [0.2, 1, 0, 0]]
BLINK_PAUSE = 4  # seconds, the longest


# The overlays that impacts leave: a deep wound down to the flesh and the bone,
# a bruise, a faint mark.
WOUNDS = {"_discloseMask": "Effects/Wounds/Deep", "_discloseBruiseMask": "Effects/Wounds/Bruise",
          "_discloseNotMuchMask": "Effects/Wounds/Faint"}


# A part squeezed between two things this hard for this long bursts into gore:
# a heavy crate's weight on a limb does it, a hard landing (a blow onto one
# surface) does not.
CRUSHING = {"_possibleGibs": ["Effects/Gibs/Gib1", "Effects/Gibs/Gib2"],
            "_popBlood": "Effects/BloodBurst", "_popSound": "Gore/LimbTearOff",
            "PressureThreshold": 20, "SqueezeTime": 0.15, "OnlySqueezes": True}


# --- clothes -----------------------------------------------------------------

# Which garment each part wears and which layer of colour it takes: the front
# layers brightest, the back ones darker (the colours are picked per stickman).
CLOTHES = {
    "Chest": ("Shirt", "shirt"), "Navel": ("Shirt", "shirt"), "Hips": ("Trousers", "frontPants"),
    "Front Upper Arm": ("Sleeve", "frontShirt"), "Back Upper Arm": ("Sleeve", "backShirt"),
    "Front Thigh": ("Trousers", "frontPants"), "Front Shin": ("Trousers", "frontPants"),
    "Back Thigh": ("Trousers", "backPants"), "Back Shin": ("Trousers", "backPants"),
    "Front Foot": ("Boot", "frontBoot"), "Back Foot": ("Boot", "backBoot"),
}
CLOTH = "#ffffff"  # tinted per stickman
CLOTH_GROW = 0.006
SLEEVE_LENGTH = 0.6  # of the upper arm, from the shoulder
COLOUR_STEP = 0.12  # how much darker each farther layer of clothing is


def garment_shape(p, length, garment):
    r = r4(p["radius"] + CLOTH_GROW)
    if garment == "Sleeve":
        top = length / 2
        return [{"capsule": [[0, r4(top)], [0, r4(top - SLEEVE_LENGTH * length)]], "radius": r,
                 "fill": CLOTH}]
    if garment == "Boot":
        # The heel and the sole of the foot, and the ankle above them.
        return shape_of(p, length, CLOTH_GROW + 0.004, CLOTH)
    return shape_of(p, length, CLOTH_GROW, CLOTH)


def garment_sprite(p):
    return p["sprite"] + CLOTHES[p["name"]][0]


# Crosses for eyes once the stickman is dead.
DEAD_EYE = {
    "pixelsPerUnit": PIXELS_PER_UNIT,
    "shapes": [
        {"capsule": [[-0.042, -0.022], [-0.014, 0.026]], "radius": 0.006, "fill": OUTLINE},
        {"capsule": [[-0.042, 0.026], [-0.014, -0.022]], "radius": 0.006, "fill": OUTLINE},
        {"capsule": [[0.016, -0.022], [0.04, 0.022]], "radius": 0.006, "fill": OUTLINE},
        {"capsule": [[0.016, 0.022], [0.04, -0.022]], "radius": 0.006, "fill": OUTLINE},
    ],
}


def add_sprites(files, parts):
    """A fill and an outline per shape: the outlines of one limb lie under all of
    its fills, so a limb reads as one line with no seams at its joints. Clothes
    are white fills over the skin, tinted per stickman."""
    written = {"Eye": EYE, "DeadEye": DEAD_EYE}
    for p in parts:
        _, _, length = placement(p)
        if p["name"] in CLOTHES:
            written.setdefault(garment_sprite(p), {
                "pixelsPerUnit": PIXELS_PER_UNIT,
                "shapes": garment_shape(p, length, CLOTHES[p["name"]][0])})
        if p["sprite"] in written:
            continue
        written[p["sprite"]] = {"pixelsPerUnit": PIXELS_PER_UNIT, "shapes": shape_of(p, length)}
        written[p["sprite"] + "Outline"] = {
            "pixelsPerUnit": PIXELS_PER_UNIT,
            "shapes": shape_of(p, length, OUTLINE_WIDTH, OUTLINE)}
    files.own(SPRITES, "*.json")
    for name, drawing in written.items():
        files.add_text(SPRITES / f"{name}.json", dumps(drawing) + "\n")


# --- writing -------------------------------------------------------------------


def dumps(value, indent=0):
    """JSON with short lists and objects kept on one line, the rest indented."""
    flat = json.dumps(value)
    if not isinstance(value, (list, dict)) or len(flat) + indent <= 96:
        return flat
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(value, list):
        items = [inner + dumps(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [inner + json.dumps(k) + ": " + dumps(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


# --- the template ------------------------------------------------------------


def pose_path(parts, name):
    chain = []
    by_name = {p["name"]: p for p in parts}
    while name:
        chain.append(name)
        name = by_name[name]["parent"]
    return "~/Pose/" + "/".join(reversed(chain))


def body_path(parts, name):
    return pose_path(parts, name).replace("~/Pose/", "~/")


def subtree(parts, name):
    out = []
    for p in parts:
        if p["parent"] == name:
            out.append(p["name"])
            out.extend(subtree(parts, p["name"]))
    return out


def body_part_fields(parts, p):
    fields = {
        "RootBodyPartsTransform": "~",
        "IsVital": p["vital"],
        "IsBreakable": p["breakable"],
        "SetNewLimitsOnBreak": p["widen"],
        "_reference": pose_path(parts, p["name"]),
        "_losingInfluenceCurve": [[0, 0], [1, 1]],
        "_tearOffLimitOverrideMultiplier": p["tear"],
        "_limbTearOffSound": "Gore/LimbTearOff",
        "_rotationCopycatsToDisableOnTearOff": [body_path(parts, n)
                                                for n in subtree(parts, p["name"])],
        "_bodyPartsToMoveOutsideOfParentOnPressureDestroy": [
            body_path(parts, c["name"]) for c in parts if c["parent"] == p["name"]],
    }
    if p["breakable"]:
        fields["_boneBreakSounds"] = BREAK_SOUNDS
    if p["shape"] == "head":
        # A whipping head must not snap the neck on every hard throw.
        fields["_boneAngleFault"] = NECK_FAULT
    if p["name"] == "Hips":
        # The hips has no joint of its own: tearing it off takes the navel's.
        fields["_jointBreakerToTearOffOnTearOff"] = "~/Hips/Navel"
    return fields


def collider(p, length):
    common = {"friction": 0.6}
    if p["shape"] == "capsule":
        return {"type": "CapsuleCollider",
                "fields": dict(common, size=[r4(2 * p["radius"]), r4(length + 2 * p["radius"])])}
    if p["shape"] == "foot":
        return {"type": "CapsuleCollider",
                "fields": dict(common, size=[r4(length + 2 * p["radius"]), r4(2 * p["radius"])],
                               direction="Horizontal")}
    return {"type": "CircleCollider", "fields": dict(common, radius=p["radius"])}


# A part turns toward its pose no harder than its own inertia lets it, so a
# body made of plain limbs cannot hold itself leaning on a slope: each part
# resists turning this many times more than its shape alone would.
INERTIA_BOOST = 4


def inertia(p, length):
    if p["shape"] in ("hand", "head"):
        shape = p["radius"] ** 2 / 2
    else:
        long_side, short_side = length + 2 * p["radius"], 2 * p["radius"]
        shape = (long_side ** 2 + short_side ** 2) / 12
    return INERTIA_BOOST * p["mass"] * shape


def hinge(p, centre, rotation, length):
    anchor = local(p["joint"], centre, rotation)
    parent = [q for q in PARTS if q["name"] == p["parent"]][0]
    _, parent_rotation, _ = placement(parent)
    rest = rotation - parent_rotation  # the part's turn against its parent, CCW
    lower, upper = p["limits"]
    # Ranges are given from the straight pose; the joint counts from the template's.
    return {"type": "HingeJoint",
            "fields": {"connectedBody": "..", "anchor": [r4(anchor[0]), r4(anchor[1])],
                       "useLimits": True, "lowerAngle": r4(lower + rest),
                       "upperAngle": r4(upper + rest)}}


def node_for(p, parent_world):
    centre, rotation, length = placement(p)
    parent_centre, parent_rotation = parent_world
    position = local(centre, parent_centre, parent_rotation)
    components = [
        {"type": "RigidBody", "fields": {"mass": p["mass"], "angularDrag": 0.5,
                                         "inertia": r4(inertia(p, length))}},
        collider(p, length),
        {"type": "PhysicsProperties", "fields": {"MaterialProperties": "Flesh"}},
        {"type": "SoundOnCollision"},
        {"type": "SpriteRenderer",
         "fields": dict({"sprite": "stickman/" + p["sprite"], "sortingOrder": p["order"]},
                        **({"color": BACK_TINT} if p["name"].startswith("Back") else {}))},
    ]
    if p["parent"]:
        components.append(hinge(p, centre, rotation, length))
    components.append({"type": "BodyPart", "fields": body_part_fields(PARTS, p)})
    components.append({"type": "Splatter"})
    components.append({"type": "LayerDisclosure", "fields": WOUNDS})
    components.append({"type": "OnPressureDestroyer", "fields": CRUSHING})
    components.extend(limb_components(p))
    node = {"name": p["name"], "tag": "Stickman",
            "position": [r4(position[0]), r4(position[1])],
            "rotation": r4(rotation - parent_rotation), "components": components}
    children = [node_for(c, (centre, rotation)) for c in PARTS if c["parent"] == p["name"]]
    children.insert(0, {"name": "Outline", "components": [{"type": "SpriteRenderer", "fields": dict(
        {"sprite": "stickman/" + p["sprite"] + "Outline", "sortingOrder": p["group"] - 20},
        **({"color": BACK_TINT} if p["name"].startswith("Back") else {}))}]})
    children[1:1] = list(limb_children(p, centre, rotation))
    if p["name"] in CLOTHES:
        # Over the skin, under the stains (which lie nearer) and the wounds.
        children.insert(1, {"name": CLOTHES[p["name"]][0], "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "stickman/" + garment_sprite(p),
                                                  "sortingOrder": p["order"] + 1}}]})
    if p["shape"] == "head":
        children.insert(0, eye_node(p))
    if children:
        node["children"] = children
    return node


def eye_node(head):
    order = head["order"] + 1
    at = [EYES_AT[0], EYES_AT[1]]
    return {"name": "Eye", "components": [{"type": "Eye", "fields": {
        "BlinkEye": "Blink Eye", "DeadEye": "Dead Eye", "_headRenderer": "..",
        "_animationCurve": BLINK_CURVE, "_blinkFrequence": BLINK_PAUSE, "_blinkSpeed": 1}}],
        "children": [
            {"name": "Blink Eye", "position": at, "components": [{"type": "SpriteRenderer",
                "fields": {"sprite": "stickman/Eye", "sortingOrder": order}}]},
            {"name": "Dead Eye", "position": at, "active": False, "components": [
                {"type": "SpriteRenderer",
                 "fields": {"sprite": "stickman/DeadEye", "sortingOrder": order}}]}]}


def clothing_fields():
    """The renderers of each layer of clothing, for the colours picked per stickman."""
    layers = {}
    for p in PARTS:
        if p["name"] in CLOTHES:
            garment, layer = CLOTHES[p["name"]]
            layers.setdefault(layer, []).append(body_path(PARTS, p["name"]) + "/" + garment)
    fields = {"_difference": COLOUR_STEP}
    for layer in ("frontShirt", "shirt", "backShirt", "frontPants", "backPants"):
        fields[f"_{layer}SpriteRenderers"] = layers[layer]
    fields["_frontBootSpriteRenderer"] = layers["frontBoot"][0]
    fields["_backBootSpriteRenderer"] = layers["backBoot"][0]
    return fields


def bone_point(p):
    """Where a pose bone pivots: at its joint with the parent, so turning a bone
    swings the bones below it as the body's joint would; the hips at its middle."""
    return placement(p)[0] if p["parent"] is None else p["joint"]


def pose_node_for(p, parent_world):
    _, rotation, _ = placement(p)
    point = bone_point(p)
    parent_point, parent_rotation = parent_world
    position = local(point, parent_point, parent_rotation)
    node = {"name": p["name"], "position": [r4(position[0]), r4(position[1])],
            "rotation": r4(rotation - parent_rotation)}
    children = [pose_node_for(c, (point, rotation)) for c in PARTS if c["parent"] == p["name"]]
    if children:
        node["children"] = children
    return node


# The posimation handles: one two-bone solver per limb, its target at the
# wrist or ankle. Elbows bend backwards, knees forwards.
SOLVERS = [("Back Arm IK", "Back Hand", True), ("Front Arm IK", "Front Hand", True),
           ("Back Leg IK", "Back Foot", False), ("Front Leg IK", "Front Foot", False)]


def solver_nodes(hips_centre):
    by_name = {p["name"]: p for p in PARTS}
    nodes = []
    for name, effector, bends_back in SOLVERS:
        p = by_name[effector]
        _, rotation, _ = placement(p)
        position = sub(p["joint"], hips_centre)
        nodes.append({"name": name, "position": [r4(position[0]), r4(position[1])],
                      "rotation": r4(rotation), "components": [{"type": "LimbSolver2D", "fields": {
                          "effector": pose_path(PARTS, effector), "flip": bends_back}}]})
    return nodes


def pose_components():
    return [
        {"type": "Pose", "fields": {"Stickman": "~"}},
        {"type": "Animator", "fields": {"controller": "Stickman/Stickman"}},
        {"type": "AnimatorEvent"},
        {"type": "AnimationPlayer", "enabled": False, "fields": {"playAutomatically": False}},
        {"type": "IKManager2D", "enabled": False,
         "fields": {"solvers": [f"~/Pose/{name}" for name, _, _ in SOLVERS]}},
    ]


# Contact sensors on the feet and hands; the arms aim and throw, the hands hold.
SENSOR_RAY = 0.1


def limb_components(p):
    name = p["name"]
    side = name.split(" ")[0]
    other = "Front" if side == "Back" else "Back"
    if p["shape"] in ("foot", "hand"):
        yield {"type": "RotateToSurface", "fields": {"IsHand": p["shape"] == "hand",
                                                     "_rayDistance": SENSOR_RAY}}
    if p["shape"] == "hand":
        yield {"type": "Hand", "fields": {"_objectHoldPoint": "Hold Point"}}
    if name.endswith("Upper Arm"):
        yield {"type": "Arm", "fields": {
            "ShoulderPoint": "Shoulder", "IsBackArm": side == "Back",
            "Hand": body_path(PARTS, f"{side} Hand"),
            "OtherArm": body_path(PARTS, f"{other} Upper Arm")}}


def limb_children(p, centre, rotation):
    if p["shape"] == "hand":
        yield {"name": "Hold Point"}
    if p["name"].endswith("Upper Arm"):
        at = local(p["joint"], centre, rotation)
        yield {"name": "Shoulder", "position": [r4(at[0]), r4(at[1])]}


def limb(side, kind):
    names = {"Arm": ["Upper Arm", "Forearm", "Hand"], "Leg": ["Thigh", "Shin", "Foot"]}[kind]
    return [body_path(PARTS, f"{side} {n}") for n in names]


def template():
    hips = PARTS[0]
    hips_centre, _, _ = placement(hips)
    stickman = {
        "Head": "~/Hips/Navel/Chest/Head",
        "Eye": "~/Hips/Navel/Chest/Head/Eye",
        "_hipsJointBreaker": "~/Hips",
        "_navelJointBreaker": "~/Hips/Navel",
        "_chestJointBreaker": "~/Hips/Navel/Chest",
        "HipsRigidbody": "~/Hips",
        "BackArmParts": limb("Back", "Arm"),
        "FrontArmParts": limb("Front", "Arm"),
        "BackLegParts": limb("Back", "Leg"),
        "FrontLegParts": limb("Front", "Leg"),
        "_bleedingTemplate": "Effects/Bleeding",
        "_bloodBurstTemplate": "Effects/BloodBurst",
        "_pose": "~/Pose",
        # At most 50 degrees a frame toward the surface: fast enough to get up
        # from the floor, slow enough not to be flung over the top.
        "_rotationTowardsPoseCurve": [[0, 0], [1, 0.005]],
        "_stabilizerLayerMask": ["Default", "Environment"],
        "_frontFoot": body_path(PARTS, "Front Foot"),
        "_backFoot": body_path(PARTS, "Back Foot"),
        "_frontHand": body_path(PARTS, "Front Hand"),
        "_backHand": body_path(PARTS, "Back Hand"),
        "BackArm": body_path(PARTS, "Back Upper Arm"),
        "FrontArm": body_path(PARTS, "Front Upper Arm"),
        "_animator": "~/Pose",
        "_animation": "~/Pose",
        "_ikManager": "~/Pose",
        # Degrees a second: an aimed item swings round within a fraction of a second.
        "HandheldRotationSpeedWhenAiming": 720,
    }
    pose_hips = pose_node_for(hips, (hips_centre, 0))
    return {
        "name": "Stickman",
        "position": [0, 0.02],
        "components": [
            {"type": "Stickman", "fields": stickman},
            {"type": "RandomColor", "fields": clothing_fields()},
            {"type": "IgnoreCollisionBetweenChildren"},
            {"type": "SortingGroup"},
        ],
        "children": [
            {"name": "Pose", "position": [r4(hips_centre[0]), r4(hips_centre[1])],
             "components": pose_components(),
             "children": [pose_hips] + solver_nodes(hips_centre)},
            node_for(hips, ((0, 0), 0)),
        ],
    }


PARTS = skeleton()


def blood_estimate():
    """The blood the character gets at template scale: each part's share follows
    the world box of its fill sprite, rim pixels included."""
    rim = 2 * RIM_PIXELS / PIXELS_PER_UNIT
    total = 0.0
    for p in PARTS:
        _, rotation, length = placement(p)
        d = 2 * p["radius"]
        w, h = {"capsule": (d, length + d), "foot": (length + d, d)}.get(p["shape"], (d, d))
        w, h = w + rim, h + rim
        c, s = abs(math.cos(math.radians(rotation))), abs(math.sin(math.radians(rotation)))
        total += (w * c + h * s) * (w * s + h * c)
    return HUMAN_INITIAL_BLOOD * 16 * total / len(PARTS)


def main():
    args = generated_files.parser(__doc__.splitlines()[0]).parse_args()
    files = generated_files.Files()
    add_sprites(files, PARTS)
    files.add_text(TEMPLATE, dumps(template()) + "\n")
    generated_files.settle(files, args.check)
    print(f"{TEMPLATE.relative_to(ROOT)}: {len(PARTS)} body parts, "
          f"{sum(p['mass'] for p in PARTS):.1f} mass, about {blood_estimate():.0f} blood")


if __name__ == "__main__":
    main()
