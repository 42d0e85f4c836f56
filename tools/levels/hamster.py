"""The hamster's prefab (assets/prefabs/Hamster.prefab.json): a character (capsule, animator,
animated skeleton) and an active ragdoll of eleven bodies that follows the skeleton, with the
looks drawn on those bodies, so the drawn hamster moves exactly as the simulated one.

Each table below is one kind of thing: BONES the skeleton, PARTS the ragdoll's bodies and
joints, LOOKS the primitives on each body. A new look is a new row of LOOKS."""
from .common import PLAYER, RAGDOLL, write
from .looks import CAPSULE, SPHERE

PREFAB = "prefabs/Hamster.prefab.json"
GROUND_MASK = (1 << 8) | 1  # the ground layer and the default one

FUR, FUR_DARK = (0.93, 0.60, 0.28), (0.78, 0.46, 0.20)
CREAM, PINK = (1.0, 0.92, 0.78), (0.98, 0.62, 0.66)
EYE, SHINE = (0.07, 0.05, 0.05), (1, 1, 1)
BLUSH = (1.0, 0.45, 0.52)

# The ears: each on its own object on the head's body (at the ear's root), flicking back and
# forth on an endless rotation tween so they bounce as the hamster moves. Name, root in the head
# body's axes, tilt (z degrees), flick (z degrees either way), half a flick's seconds.
EARS = [
    ("Ear_L", (-0.12, 0.13, -0.02), 20, 14, 0.23),
    ("Ear_R", (0.12, 0.13, -0.02), -20, 14, 0.27),
]

# The squash on a hard landing (the looks only): from a fall of about twice its height (7.5 units
# per second downward; the short hops of a run land at 5 to 6.5), flattened by SQUASH at that
# speed and SQUASH_PER_SPEED more per unit/s faster, at most MAX_SQUASH. Its course: (seconds
# after the landing, share of the full squash; below 0 it is stretched), at rest from the
# last key.
HARD_LANDING = 7.5
SQUASH, SQUASH_PER_SPEED, MAX_SQUASH = 0.2, 0.05, 0.4
SQUASH_COURSE = [(0, 1), (0.06, 1), (0.16, -0.35), (0.26, 0.12), (0.34, 0)]

# The animated skeleton at rest: name, parent (None: the character), pivot from the parent.
BONES = [
    ("Pelvis", None, (0, 0.50, 0)),
    ("Spine", "Pelvis", (0, 0.12, 0)),
    ("Head", "Spine", (0, 0.36, 0)),
    ("UpperArm_L", "Spine", (-0.22, 0.28, 0)),
    ("LowerArm_L", "UpperArm_L", (-0.02, -0.20, 0)),
    ("Hand_L", "LowerArm_L", (0, -0.12, 0)),
    ("UpperArm_R", "Spine", (0.22, 0.28, 0)),
    ("LowerArm_R", "UpperArm_R", (0.02, -0.20, 0)),
    ("Hand_R", "LowerArm_R", (0, -0.12, 0)),
    ("UpperLeg_L", "Pelvis", (-0.11, -0.08, 0)),
    ("LowerLeg_L", "UpperLeg_L", (0, -0.24, 0)),
    ("Foot_L", "LowerLeg_L", (0, -0.22, 0)),
    ("UpperLeg_R", "Pelvis", (0.11, -0.08, 0)),
    ("LowerLeg_R", "UpperLeg_R", (0, -0.24, 0)),
    ("Foot_R", "LowerLeg_R", (0, -0.22, 0)),
]

# The ragdoll's bodies, pelvis first (the balance behaviour reads muscle 0 as the pelvis):
# name, the bone its muscle follows, the body its joint hangs on (None for the pelvis), centre
# at rest from the feet, shape, radius, height, mass, joint pivot in the body's frame, x limits
# (low, high), y and z limits, and whether x turns freely.
PARTS = [
    ("Pelvis", "Pelvis", None, (0, 0.50, 0), SPHERE, 0.20, 0, 3.0, (0, 0, 0), 0, 0, 0, 0, False),
    ("Spine", "Spine", "Pelvis", (0, 0.80, 0), SPHERE, 0.21, 0, 2.5, (0, -0.18, 0), -30, 30, 25, 25, False),
    ("Head", "Head", "Spine", (0, 1.12, 0), SPHERE, 0.17, 0, 1.2, (0, -0.14, 0), -40, 40, 45, 30, False),
    ("Arm_L", "UpperArm_L", "Spine", (-0.23, 0.80, 0), CAPSULE, 0.055, 0.26, 0.4, (0.01, 0.10, 0), 0, 0, 70, 90, True),
    ("Hand_L", "LowerArm_L", "Arm_L", (-0.24, 0.50, 0), SPHERE, 0.07, 0, 0.25, (0, 0.20, 0), -140, 10, 20, 20, False),
    ("Arm_R", "UpperArm_R", "Spine", (0.23, 0.80, 0), CAPSULE, 0.055, 0.26, 0.4, (-0.01, 0.10, 0), 0, 0, 70, 90, True),
    ("Hand_R", "LowerArm_R", "Arm_R", (0.24, 0.50, 0), SPHERE, 0.07, 0, 0.25, (0, 0.20, 0), -140, 10, 20, 20, False),
    ("Leg_L", "UpperLeg_L", "Pelvis", (-0.11, 0.30, 0), CAPSULE, 0.075, 0.26, 0.6, (0, 0.12, 0), -100, 40, 25, 35, False),
    ("Shin_L", "LowerLeg_L", "Leg_L", (-0.11, 0.09, 0), CAPSULE, 0.065, 0.26, 0.45, (0, 0.09, 0), -5, 140, 5, 5, False),
    ("Leg_R", "UpperLeg_R", "Pelvis", (0.11, 0.30, 0), CAPSULE, 0.075, 0.26, 0.6, (0, 0.12, 0), -100, 40, 25, 35, False),
    ("Shin_R", "LowerLeg_R", "Leg_R", (0.11, 0.09, 0), CAPSULE, 0.065, 0.26, 0.45, (0, 0.09, 0), -5, 140, 5, 5, False),
]

# The looks: body, shape, size (diameters; capsules: diameter and full height), centre in the
# body's axes (+z the way the hamster faces), rotation in degrees, colour, emission. Drawn in
# this order on each body.
LOOKS = [
    ("Pelvis", SPHERE, (0.50, 0.46, 0.50), (0, 0, 0), (0, 0, 0), FUR, 0),
    ("Pelvis", SPHERE, (0.36, 0.32, 0.22), (0, 0.01, 0.16), (0, 0, 0), CREAM, 0),
    ("Pelvis", SPHERE, (0.09, 0.09, 0.09), (0, 0.02, -0.25), (0, 0, 0), FUR_DARK, 0),  # tail
    ("Spine", SPHERE, (0.50, 0.48, 0.47), (0, 0, 0), (0, 0, 0), FUR, 0),
    ("Spine", SPHERE, (0.34, 0.34, 0.20), (0, -0.02, 0.16), (0, 0, 0), CREAM, 0),
    ("Head", SPHERE, (0.44, 0.39, 0.40), (0, 0, 0), (0, 0, 0), FUR, 0),
    ("Head", SPHERE, (0.20, 0.17, 0.17), (-0.11, -0.06, 0.11), (0, 0, 0), CREAM, 0),  # cheeks
    ("Head", SPHERE, (0.20, 0.17, 0.17), (0.11, -0.06, 0.11), (0, 0, 0), CREAM, 0),
    ("Head", SPHERE, (0.075, 0.05, 0.02), (-0.15, -0.035, 0.165), (0, -40, 0), BLUSH, 0),
    ("Head", SPHERE, (0.075, 0.05, 0.02), (0.15, -0.035, 0.165), (0, 40, 0), BLUSH, 0),
    ("Head", SPHERE, (0.14, 0.11, 0.12), (0, -0.03, 0.17), (0, 0, 0), CREAM, 0),  # snout
    ("Head", SPHERE, (0.07, 0.055, 0.05), (0, 0.0, 0.235), (0, 0, 0), PINK, 0),  # nose
    ("Head", SPHERE, (0.035, 0.012, 0.02), (-0.018, -0.058, 0.222), (0, 0, 25), EYE, 0),  # mouth
    ("Head", SPHERE, (0.035, 0.012, 0.02), (0.018, -0.058, 0.222), (0, 0, -25), EYE, 0),
    # Big round eyes, each with two catch lights, set a little to the sides so they read from
    # three-quarters behind too.
    ("Head", SPHERE, (0.09, 0.10, 0.06), (-0.085, 0.05, 0.165), (0, -20, 0), EYE, 0),
    ("Head", SPHERE, (0.09, 0.10, 0.06), (0.085, 0.05, 0.165), (0, 20, 0), EYE, 0),
    ("Head", SPHERE, (0.034, 0.034, 0.02), (-0.07, 0.072, 0.194), (0, 0, 0), SHINE, 1),
    ("Head", SPHERE, (0.034, 0.034, 0.02), (0.10, 0.072, 0.188), (0, 0, 0), SHINE, 1),
    ("Head", SPHERE, (0.016, 0.016, 0.01), (-0.095, 0.032, 0.19), (0, 0, 0), SHINE, 1),
    ("Head", SPHERE, (0.016, 0.016, 0.01), (0.075, 0.032, 0.196), (0, 0, 0), SHINE, 1),
    ("Arm_L", CAPSULE, (0.11, 0.26, 0.11), (0, 0, 0), (0, 0, 0), FUR, 0),
    ("Arm_R", CAPSULE, (0.11, 0.26, 0.11), (0, 0, 0), (0, 0, 0), FUR, 0),
    ("Hand_L", SPHERE, (0.13, 0.13, 0.13), (0, 0, 0), (0, 0, 0), PINK, 0),
    ("Hand_R", SPHERE, (0.13, 0.13, 0.13), (0, 0, 0), (0, 0, 0), PINK, 0),
    ("Leg_L", CAPSULE, (0.15, 0.26, 0.15), (0, 0, 0), (0, 0, 0), FUR, 0),
    ("Leg_R", CAPSULE, (0.15, 0.26, 0.15), (0, 0, 0), (0, 0, 0), FUR, 0),
    ("Shin_L", CAPSULE, (0.13, 0.26, 0.13), (0, 0, 0), (0, 0, 0), FUR, 0),
    ("Shin_R", CAPSULE, (0.13, 0.26, 0.13), (0, 0, 0), (0, 0, 0), FUR, 0),
    ("Shin_L", SPHERE, (0.14, 0.07, 0.20), (0, -0.12, 0.04), (0, 0, 0), PINK, 0),  # feet
    ("Shin_R", SPHERE, (0.14, 0.07, 0.20), (0, -0.12, 0.04), (0, 0, 0), PINK, 0),
]


def vec(v):
    return {"x": float(v[0]), "y": float(v[1]), "z": float(v[2])}


def body_id(part):
    return part + "_Body"


def squash_curve():
    return {"keys": [{"time": float(t), "value": float(v), "inTangent": 0.0, "outTangent": 0.0}
                     for t, v in SQUASH_COURSE]}


def character():
    return {"id": "Hamster", "name": "Hamster", "layer": PLAYER, "components": [
        {"type": "CharacterController", "fields": {
            "center": vec((0, 0.6, 0)), "height": 1.2, "radius": 0.3, "skinWidth": 0.08,
            "slopeLimit": 45.0}},
        {"type": "Animator", "fields": {
            "builtinController": "Hamster", "controller": None, "keepStateOnDisable": False,
            "speed": 1.0, "updateMode": 0}},
        {"type": "LandingSquash", "fields": {
            "looks": "Ragdoll", "pelvis": body_id("Pelvis"),
            "hardLandingSpeed": HARD_LANDING, "squash": SQUASH,
            "squashPerSpeed": SQUASH_PER_SPEED, "maxSquash": MAX_SQUASH,
            "curve": squash_curve()}}]}


def bone(name, parent, local):
    return {"id": name, "name": name, "parent": parent or "Hamster",
            "position": [float(c) for c in local]}


def ragdoll():
    muscles = [{"muscleWeight": 1.0, "pinWeight": 1.0, "rigidbody": body_id(p[0]), "target": p[1]}
               for p in PARTS]
    return {"id": "Ragdoll", "name": "Ragdoll", "parent": "Hamster", "position": [0.0, 0.0, 0.0],
            "components": [
                {"type": "RagdollMaster", "fields": {
                    "deadMuscleWeight": 0.01, "internalCollisions": False, "limpPoseSpring": 25.0,
                    "maxAngularAcceleration": 400.0, "maxPinAcceleration": 1000.0, "mode": 0,
                    "muscleDamping": 0.8, "muscleSpring": 100.0, "muscleWeight": 1.0,
                    "muscles": muscles, "pinSpring": 400.0, "pinWeight": 1.0, "state": 0,
                    "stateBlendTime": 0.2, "targetRoot": "Hamster"}},
                {"type": "BalanceBehaviour", "fields": {
                    "getUpTime": 0.5, "groundClearance": 0.08, "groundLayers": GROUND_MASK,
                    "knockOutDistance": 1.0, "master": "Ragdoll", "maxGetUpVelocity": 0.4,
                    "minUnpinnedTime": 0.6, "pelvisHeight": 0.55, "unpinnedMuscleWeight": 0.3}},
                # The landing squash draws every body's looks through it.
                {"type": "LooksDeform", "fields": {"targets": [body_id(p[0]) for p in PARTS]}}]}


def look(shape, size, center, rotation, color, emission):
    return {"type": "ShapeRenderer", "fields": {
        "castShadows": True, "center": vec(center),
        "color": {"a": 1.0, "b": float(color[2]), "g": float(color[1]), "r": float(color[0])},
        "emission": float(emission), "rotation": vec(rotation), "shape": shape, "size": vec(size),
        "sprite": ""}}


def body(part):
    name, _, parent, center, shape, radius, height, mass, anchor, low_x, high_x, lim_y, lim_z, \
        free_x = part
    if shape == SPHERE:
        collider = {"type": "SphereCollider", "fields": {
            "center": vec((0, 0, 0)), "isTrigger": False, "radius": radius}}
    else:
        collider = {"type": "CapsuleCollider", "fields": {
            "center": vec((0, 0, 0)), "direction": 1, "height": height, "isTrigger": False,
            "radius": radius}}
    components = [collider, {"type": "Rigidbody", "fields": {
        "angularDrag": 1.0, "constraints": 0, "drag": 0.05, "isKinematic": False,
        "mass": float(mass), "useGravity": True}}]
    if parent:
        limited, free = 1, 2
        components.append({"type": "ConfigurableJoint", "fields": {
            "anchor": vec(anchor), "angularXMotion": free if free_x else limited,
            "angularYLimit": float(lim_y), "angularYMotion": limited,
            "angularZLimit": float(lim_z), "angularZMotion": limited, "axis": vec((1, 0, 0)),
            "connectedBody": body_id(parent), "enableCollision": False,
            "highAngularXLimit": float(high_x), "linearLimit": 0.0,
            "lowAngularXLimit": float(low_x), "secondaryAxis": vec((0, 1, 0)), "xMotion": 0,
            "yMotion": 0, "zMotion": 0}})
    components += [look(*l[1:]) for l in LOOKS if l[0] == name]
    return {"id": body_id(name), "name": name + " Body", "parent": "Ragdoll", "tag": "Ragdoll",
            "layer": RAGDOLL, "position": [float(c) for c in center], "components": components}


def ear(name, root, tilt, flick, half):
    side = -1 if root[0] < 0 else 1
    looks = [look(SPHERE, (0.13, 0.14, 0.05), (0.01 * side, 0.03, 0), (0, 0, 0), FUR, 0),
             look(SPHERE, (0.08, 0.09, 0.02), (0.01 * side, 0.03, 0.025), (0, 0, 0), PINK, 0)]
    # The tween turns the whole ear about its root: start and end tilt either side of `tilt`.
    wiggle = {"type": "RotationTween", "fields": {
        "duration": half, "easeType": 4, "loopCount": -1, "loopType": 1, "executeOnEnable": True,
        "startRotation": [0.0, 0.0, float(tilt - flick)],
        "endRotation": [-12.0, 0.0, float(tilt + flick)]}}
    return {"id": name, "name": name.replace("_", " "), "parent": body_id("Head"),
            "position": [float(c) for c in root], "components": looks + [wiggle]}


def write_hamster():
    objects = [character()] + [bone(*b) for b in BONES] + [ragdoll()] + [body(p) for p in PARTS]
    objects += [ear(*e) for e in EARS]
    write(PREFAB, {"objects": objects}, sort_keys=True)
