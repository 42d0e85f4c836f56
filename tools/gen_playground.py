#!/usr/bin/env python3
"""Writes assets/scenes/Playground.scene.json: a short straight track to try the hamster on.

Layout along +z (the lane is x = 0, tiles are 8 wide and 10 long, their tops at y = 0):
tiles to z = 40, a gap to z = 48 with a rope over its start; tiles to z = 108 with an
obstacle at z = 84 and a bar before it that a tween lifts over the obstacle; a second gap
to z = 118 crossed by a bar riding a spline; tiles on to z = 138 with the finish volume.
A bouncing prop stands beside the track and a reload volume lies under it all.
"""
import json
import os

GROUND, PLAYER, RAGDOLL, HOOKABLE = 8, 9, 10, 11


def box(size, trigger=False):
    return {"type": "BoxCollider", "fields": {"size": size, "isTrigger": trigger}}


BOX, SPHERE, CAPSULE, CYLINDER = 0, 1, 2, 3
GRASS = [(0.47, 0.72, 0.32), (0.43, 0.67, 0.30)]
DANGER, DANGER_STRIPE = (0.92, 0.16, 0.12), (1.0, 0.85, 0.15)


def look(shape, size, color, center=(0, 0, 0), rotation=(0, 0, 0), emission=0.0, shadows=True):
    """A ShapeRenderer: how the object is drawn."""
    r, g, b = color[:3]
    return {"type": "ShapeRenderer", "fields": {
        "shape": shape, "size": {"x": size[0], "y": size[1], "z": size[2]},
        "center": {"x": center[0], "y": center[1], "z": center[2]},
        "rotation": {"x": rotation[0], "y": rotation[1], "z": rotation[2]},
        "color": {"r": r, "g": g, "b": b, "a": color[3] if len(color) > 3 else 1},
        "emission": emission, "castShadows": shadows}}


def tile(i, z0):
    # A grass top on an earth slab, with a pale kerb along both edges.
    return {"id": f"tile{i}", "name": f"Tile {i}", "layer": GROUND, "position": [0, -0.5, z0 + 5],
            "components": [box([8, 1, 10]), {"type": "Tile", "fields": {"needDead": False}},
                           # The ground takes shadows and casts none.
                           look(BOX, [8, 0.2, 10], GRASS[i % 2], center=(0, 0.4, 0), shadows=False),
                           look(BOX, [8, 0.8, 10], (0.62, 0.45, 0.30), center=(0, -0.1, 0),
                                shadows=False),
                           look(BOX, [0.3, 0.24, 10], (0.95, 0.93, 0.86), center=(-3.85, 0.42, 0),
                                shadows=False),
                           look(BOX, [0.3, 0.24, 10], (0.95, 0.93, 0.86), center=(3.85, 0.42, 0),
                                shadows=False)]}


def swing(amplitude, seconds):
    # Out to the amplitude and back, easing at both ends.
    def curve(a, b):
        return {"keys": [{"time": 0, "value": a, "inTangent": 0, "outTangent": 0},
                         {"time": seconds, "value": b, "inTangent": 0, "outTangent": 0}]}
    return curve(0, amplitude), curve(amplitude, 0)


def rope(name, z, pivot_y, length, amplitude, seconds):
    to_end, to_start = swing(amplitude, seconds)
    pivot = {"id": name, "name": name, "position": [0, pivot_y, z],
             "components": [{"type": "RopeHoockableObject", "fields": {
                 "nameForAnalitycs": name, "parentForPlayer": f"{name}_body", "priority": 0,
                 "moveToEndCurve": to_end, "moveToStartCurve": to_start, "time": seconds,
                 "highlight": f"{name}_highlight"}}]}
    # The rope drawn as a chain of short segments in two colours, with a knot at the end.
    segments = 10
    seg = length / segments
    chain = [look(CYLINDER, [0.16, seg * 0.92, 0.16],
                  (0.80, 0.62, 0.38) if k % 2 == 0 else (0.66, 0.48, 0.28),
                  center=(0, length / 2 - seg * (k + 0.5), 0)) for k in range(segments)]
    chain.append(look(SPHERE, [0.3, 0.3, 0.3], (0.60, 0.42, 0.24), center=(0, -length / 2, 0)))
    body = {"id": f"{name}_body", "name": f"{name} Body", "parent": name, "layer": HOOKABLE,
            "position": [0, -length / 2, 0],
            "components": [{"type": "CapsuleCollider",
                            "fields": {"radius": 0.12, "height": length, "direction": 1}}] + chain}
    pivot["components"].append(look(CYLINDER, [0.5, 0.2, 0.5], (0.45, 0.45, 0.5)))
    return [pivot, body, highlight(f"{name}_body", CAPSULE, [0.3, length + 0.1, 0.3])]


def highlight(parent, shape, size, rotation=(0, 0, 0)):
    """The glow shown while a press would grab the hookable: a bright shell a little larger
    than the part the hands take, off until then."""
    return {"id": f"{parent.split('_body')[0]}_highlight", "name": "Highlight", "parent": parent,
            "active": False, "components": [look(shape, size, (1.0, 0.86, 0.25), rotation=rotation,
                                                  emission=1.0, shadows=False)]}


def main():
    objects = [
        {"id": "settings", "name": "Physics Settings", "components": [{"type": "PhysicsSettings", "fields": {
            "gravity": [0, -9.81, 0],
            "ignoredLayerPairs": [{"a": PLAYER, "b": RAGDOLL}, {"a": PLAYER, "b": HOOKABLE},
                                  {"a": RAGDOLL, "b": HOOKABLE}]}}]},
        {"id": "gameover", "name": "Game Over Listener", "components": [{"type": "GameOverListener"}]},
        {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "fields": {
            "referenceResolution": {"x": 1080, "y": 1920}, "matchWidthOrHeight": 0}}]},
        # The whole screen takes the presses; an invisible image makes it hit by the pointer.
        {"id": "input", "name": "Play Area", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": {"x": 0, "y": 0},
                                                 "anchorMax": {"x": 1, "y": 1},
                                                 "sizeDelta": {"x": 0, "y": 0}}},
            {"type": "Image", "fields": {"color": {"r": 1, "g": 1, "b": 1, "a": 0},
                                         "raycastTarget": True}},
            {"type": "PlayerInput"}]},
        {"id": "hamster", "prefab": "prefabs/Hamster.prefab.json", "position": [0, 0.08, 2],
         "components": [
             {"type": "PlayerMovement", "fields": {
                 "data": "data/Characteristic Data.asset.json", "gameOverListener": "gameover",
                 "master": "hamster/Ragdoll", "puppet": "hamster/Ragdoll",
                 "controller": "hamster", "anim": "hamster",
                 "pelvis": "hamster/Ragdoll/Pelvis Body", "leftHand": "hamster/Ragdoll/Hand_L Body",
                 "rightHand": "hamster/Ragdoll/Hand_R Body", "grabEffect": "grabEffect"}},
             {"type": "TileTrigger", "fields": {"movement": "hamster"}}]},
        *[{"object": f"hamster/Ragdoll/{part} Body",
           "components": [{"type": "ObstaclesCollision", "fields": {"movement": "hamster"}}]}
          for part in ["Pelvis", "Spine", "Head", "Arm_L", "Hand_L", "Arm_R", "Hand_R",
                       "Leg_L", "Shin_L", "Leg_R", "Shin_R"]],
        {"id": "grabEffect", "name": "Grab Effect", "parent": "hamster",
         "position": [0, 1.0, 0],
         "components": [{"type": "ParticleEffect", "fields": {"burstCount": 12, "lifetime": 0.4,
                                                              "startSpeed": 3, "spread": 60}}]},
        {"id": "camera", "name": "Camera Controller",
         "components": [{"type": "CameraController", "fields": {"player": "hamster"}},
                        {"type": "CameraControllerInstaller", "fields": {"controller": "camera"}}]},
        {"id": "starter", "name": "Playground Starter",
         "components": [{"type": "PlaygroundStarter", "fields": {"movement": "hamster"}}]},
        {"id": "track", "name": "Track"},
    ]
    tiles = [tile(i, z) for i, z in enumerate([0, 10, 20, 30, 48, 58, 68, 78, 88, 98, 118, 128])]
    for t in tiles:
        t["parent"] = "track"
    objects += tiles
    objects += rope("Rope 1", 38.5, 6.5, 5.2, -55, 1.0)
    objects += [
        # Before the obstacle: a bar that a tween lifts up and over it once grabbed.
        {"id": "lift", "name": "Lift Bar", "layer": HOOKABLE, "position": [0, 1.7, 76.5],
         "components": [box([2, 0.15, 0.15]),
                        look(CYLINDER, [0.16, 2.0, 0.16], (0.25, 0.55, 0.95), rotation=(0, 0, 90)),
                        {"type": "MoveTween", "fields": {
                            "duration": 1.2, "useLocalSpace": False,
                            "startPosition": [0, 1.7, 76.5], "endPosition": [0, 3.5, 81]}},
                        {"type": "TweenHoockableObject", "fields": {
                            "nameForAnalitycs": "Lift Bar", "parentForPlayer": "lift",
                            "priority": 0, "tween": "lift", "highlight": "lift_highlight"}}]},
        highlight("lift", CYLINDER, [0.3, 2.12, 0.3], rotation=(0, 0, 90)),
        # Over the second gap: a bar that rides a spline across once grabbed.
        {"id": "rideSpline", "name": "Ride Spline",
         "components": [{"type": "Spline", "fields": {
             "points": [[0, 1.7, 104], [0, 4.0, 110], [0, 3.2, 118]], "closed": False}}]},
        {"id": "ride", "name": "Ride Bar", "layer": HOOKABLE, "position": [0, 1.7, 104],
         "components": [box([2, 0.15, 0.15]),
                        look(CYLINDER, [0.16, 2.0, 0.16], (0.25, 0.55, 0.95), rotation=(0, 0, 90)),
                        {"type": "SplineFollower", "fields": {
                            "spline": "rideSpline", "follow": False, "speed": 9,
                            "orient": False}},
                        {"type": "SplineFollowerHoockableObject", "fields": {
                            "nameForAnalitycs": "Ride Bar", "parentForPlayer": "ride",
                            "priority": 0, "follower": "ride", "tweens": [],
                            "highlight": "ride_highlight"}}]},
        highlight("ride", CYLINDER, [0.3, 2.12, 0.3], rotation=(0, 0, 90)),
    ]
    objects += [
        {"id": "obstacle", "name": "Obstacle", "tag": "Obstacle", "layer": GROUND,
         "position": [0, 0.75, 84], "components": [
             box([8, 1.5, 0.6]), look(BOX, [8, 1.5, 0.6], DANGER),
             *[look(BOX, [0.5, 1.52, 0.62], DANGER_STRIPE, center=(-3.5 + 1.0 * k, 0, 0),
                    rotation=(0, 0, 0)) for k in range(0, 8, 2)]]},
        {"id": "prop", "name": "Bouncing Prop", "position": [-6.0, 0.5, 22],
         "components": [box([1, 1, 1]), look(BOX, [1, 1, 1], (0.80, 0.55, 0.30)),
                        look(BOX, [1.02, 0.12, 1.02], (0.55, 0.36, 0.18)),
                        {"type": "Rigidbody", "fields": {"mass": 50}},
                        {"type": "CollisionBounce", "fields": {"force": 12000}}]},
        {"id": "propFloor", "name": "Prop Floor", "layer": GROUND, "position": [-6.0, -0.5, 22],
         "components": [box([2, 1, 2]), look(BOX, [2, 1, 2], (0.7, 0.7, 0.72))]},
        {"id": "reload", "name": "Reload Volume", "tag": "ReloadLevel", "position": [0, -8, 70],
         "components": [box([30, 2, 200], True)]},
        {"id": "finish", "name": "Finish", "position": [0, 1, 132],
         "components": [box([4, 2, 1], True), {"type": "WinnableTile", "fields": {"cam": None}},
                        # A gate: two posts and a glowing chequered banner.
                        look(CYLINDER, [0.3, 3.2, 0.3], (0.95, 0.95, 0.95), center=(-2.2, 0.6, 0)),
                        look(CYLINDER, [0.3, 3.2, 0.3], (0.95, 0.95, 0.95), center=(2.2, 0.6, 0)),
                        *[look(BOX, [0.55, 0.5, 0.12],
                               (1, 1, 1) if (k % 2 == 0) else (0.1, 0.1, 0.1),
                               center=(-1.925 + 0.55 * k, 2.0, 0), emission=0.4)
                          for k in range(8)]]},
    ]
    root = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes", "Playground.scene.json")
    with open(root, "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
