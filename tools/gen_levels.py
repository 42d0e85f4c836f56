#!/usr/bin/env python3
"""Writes the game's content: the track tile templates (assets/prefabs/tiles/), the level
screens (assets/prefabs/windows/, assets/data/windows/), the boot, tutorial and level scenes
(assets/scenes/) and the build list (assets/build.json).

Tiles are 8 wide with their tops at y = 0 and run along +z from their start marker (z = 0)
to their end marker (z = length). Each level scene holds a TilesManager whose start tiles are
the level's own mix, ending with the finish tile, and whose main tiles are plain runs drawn at
random for the track beyond the finish. Levels grow longer and harder with their key: more
hookable sections, fewer plain runs between them, and the harder kinds from the middle on.

Run it from anywhere: python3 tools/gen_levels.py
"""
import json
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
GROUND, PLAYER, RAGDOLL, HOOKABLE = 8, 9, 10, 11
NUT_PREFAB = "prefabs/pickups/Nut.prefab.json"
DANCES_WINDOW = "data/windows/Dances Window.asset.json"
DANCES_CONTAINER = "data/dances/Dances Container.asset.json"
NUTS_COUNTER = "prefabs/ui/NutsCounter.prefab.json"
LEVEL_KEYS = [k for k in range(1, 31) if k != 13]


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def box(size, trigger=False, center=None):
    fields = {"size": size, "isTrigger": trigger}
    if center:
        fields["center"] = center
    return {"type": "BoxCollider", "fields": fields}


# ---- looks ---------------------------------------------------------------------------------

BOX, SPHERE, CAPSULE, CYLINDER = 0, 1, 2, 3
GRASS = [(0.47, 0.72, 0.32), (0.43, 0.67, 0.30)]
EARTH, KERB = (0.62, 0.45, 0.30), (0.95, 0.93, 0.86)
DANGER, DANGER_STRIPE = (0.92, 0.16, 0.12), (1.0, 0.85, 0.15)
BAR = (0.25, 0.55, 0.95)
CONFETTI = [{"r": 1.0, "g": 0.45, "b": 0.2, "a": 1}, {"r": 1.0, "g": 0.9, "b": 0.3, "a": 1},
            {"r": 0.35, "g": 0.7, "b": 1.0, "a": 1}]
ROPE = [(0.80, 0.62, 0.38), (0.66, 0.48, 0.28)]


def look(shape, size, color, center=(0, 0, 0), rotation=(0, 0, 0), emission=0.0, shadows=True):
    """A ShapeRenderer: how an object is drawn (sizes are diameters and full lengths)."""
    return {"type": "ShapeRenderer", "fields": {"castShadows": shadows,
        "shape": shape, "size": {"x": size[0], "y": size[1], "z": size[2]},
        "center": {"x": center[0], "y": center[1], "z": center[2]},
        "rotation": {"x": rotation[0], "y": rotation[1], "z": rotation[2]},
        "color": {"r": color[0], "g": color[1], "b": color[2], "a": 1}, "emission": emission}}


def ground_looks(length, deadly, shade):
    """A grass slab on earth with pale kerbs; a deadly floor glows danger red instead."""
    # The ground takes shadows and casts none: nothing below it shows them, and a shadow
    # map without it is cheap to draw.
    if deadly:
        return [look(BOX, [8, 1, length], DANGER, emission=0.25, shadows=False),
                *[look(BOX, [8.02, 0.1, 0.5], DANGER_STRIPE, center=(0, 0.46, z - length / 2 + 0.5),
                       shadows=False) for z in range(0, int(length), 2)]]
    return [look(BOX, [8, 0.2, length], GRASS[shade % 2], center=(0, 0.4, 0), shadows=False),
            look(BOX, [8, 0.8, length], EARTH, center=(0, -0.1, 0), shadows=False),
            look(BOX, [0.3, 0.24, length], KERB, center=(-3.85, 0.42, 0), shadows=False),
            look(BOX, [0.3, 0.24, length], KERB, center=(3.85, 0.42, 0), shadows=False)]


def danger_looks(size):
    """An obstacle: danger red with yellow bands."""
    bands = max(1, int(size[0] / 1.0) // 2)
    return [look(BOX, size, DANGER)] + [
        look(BOX, [min(0.5, size[0] / 3), size[1] + 0.02, size[2] + 0.02], DANGER_STRIPE,
             center=(-size[0] / 2 + (2 * k + 1) * size[0] / (2 * bands + 1) + 0.25, 0, 0))
        for k in range(bands)]


def rope_looks(length):
    """The rope as a chain of short segments in two colours, with a knot at its end."""
    segments = 10
    seg = length / segments
    return [look(CYLINDER, [0.16, seg * 0.92, 0.16], ROPE[k % 2],
                 center=(0, length / 2 - seg * (k + 0.5), 0)) for k in range(segments)] + [
        look(SPHERE, [0.3, 0.3, 0.3], (0.60, 0.42, 0.24), center=(0, -length / 2, 0))]


def bar_looks():
    return [look(CYLINDER, [0.16, 2.0, 0.16], BAR, rotation=(0, 0, 90)),
            look(SPHERE, [0.24, 0.24, 0.24], (0.9, 0.9, 0.95), center=(-1, 0, 0)),
            look(SPHERE, [0.24, 0.24, 0.24], (0.9, 0.9, 0.95), center=(1, 0, 0))]


def finish_gate_looks():
    """Two posts and a glowing chequered banner over the lane."""
    return [look(CYLINDER, [0.3, 3.2, 0.3], (0.95, 0.95, 0.95), center=(-3.8, 0.6, 0)),
            look(CYLINDER, [0.3, 3.2, 0.3], (0.95, 0.95, 0.95), center=(3.8, 0.6, 0))] + [
        look(BOX, [0.95, 0.5, 0.12], (1, 1, 1) if (k + row) % 2 == 0 else (0.1, 0.1, 0.1),
             center=(-3.325 + 0.95 * k, 1.85 + 0.5 * row, 0), emission=0.4)
        for k in range(8) for row in range(2)]


def finish_character_looks():
    """A grey-and-white hamster waiting at the finish, sitting up."""
    fur, belly, pink, eye = (0.62, 0.60, 0.62), (0.97, 0.96, 0.94), (0.98, 0.62, 0.66), (0.07, 0.05, 0.05)
    return [look(SPHERE, [0.62, 0.66, 0.60], fur, center=(0, 0.36, 0)),
            look(SPHERE, [0.44, 0.46, 0.3], belly, center=(0, 0.34, 0.17)),
            look(SPHERE, [0.46, 0.40, 0.42], fur, center=(0, 0.86, 0.02)),
            look(SPHERE, [0.18, 0.15, 0.15], belly, center=(-0.11, 0.8, 0.14)),
            look(SPHERE, [0.18, 0.15, 0.15], belly, center=(0.11, 0.8, 0.14)),
            look(SPHERE, [0.055, 0.045, 0.045], pink, center=(0, 0.84, 0.25)),
            look(SPHERE, [0.065, 0.075, 0.045], eye, center=(-0.08, 0.91, 0.19)),
            look(SPHERE, [0.065, 0.075, 0.045], eye, center=(0.08, 0.91, 0.19)),
            look(SPHERE, [0.14, 0.15, 0.05], fur, center=(-0.14, 1.03, 0), rotation=(0, 0, 20)),
            look(SPHERE, [0.14, 0.15, 0.05], fur, center=(0.14, 1.03, 0), rotation=(0, 0, -20)),
            look(SPHERE, [0.13, 0.12, 0.13], pink, center=(-0.16, 0.5, 0.22)),
            look(SPHERE, [0.13, 0.12, 0.13], pink, center=(0.16, 0.5, 0.22)),
            look(SPHERE, [0.16, 0.08, 0.22], pink, center=(-0.14, 0.04, 0.12)),
            look(SPHERE, [0.16, 0.08, 0.22], pink, center=(0.14, 0.04, 0.12))]


# ---- tile templates ------------------------------------------------------------------------

class TileBuilder:
    """One tile template: a root with its Tile component and markers, and its parts."""

    def __init__(self, name, length, need_dead=False):
        self.name, self.length = name, length
        self.objects = [
            {"id": "root", "name": name, "components": [
                {"type": "Tile", "fields": {"needDead": need_dead, "startPosition": "start",
                                            "endPosition": "end"}}]},
            {"id": "start", "name": "Start Position", "parent": "root", "position": [0, 0, 0]},
            {"id": "end", "name": "End Position", "parent": "root", "position": [0, 0, length]},
        ]

    def add(self, obj):
        obj.setdefault("parent", "root")
        self.objects.append(obj)
        return obj

    def ground(self, z0, z1, name=None, deadly=False):
        obj = {"id": name or f"ground_{z0}", "name": name or "Ground", "layer": GROUND,
               "position": [0, -0.5, (z0 + z1) / 2],
               "components": [box([8, 1, z1 - z0])] + ground_looks(z1 - z0, deadly, int(z0) // 8)}
        if deadly:
            # Its own Tile marks this floor deadly: the ground probe finds it first.
            obj["components"].append({"type": "Tile", "fields": {"needDead": True}})
        return self.add(obj)

    def reload_volume(self, z0, z1):
        return self.add({"id": f"reload_{z0}", "name": "Reload Volume", "tag": "ReloadLevel",
                         "position": [0, -8, (z0 + z1) / 2],
                         "components": [box([30, 2, z1 - z0 + 20], True)]})

    def camera_marker(self, z, kind, y=3):
        return self.add({"id": f"cam_{z}", "name": f"Camera Marker {kind}", "layer": GROUND,
                         "position": [0, y, z],
                         "components": [box([8, 8, 0.5], True),
                                        {"type": "CameraTypeHolder",
                                         "fields": {"cameraType": kind}}]})

    def tutorial_marker(self, z, step):
        return self.add({"id": f"step_{step}", "name": f"Tutorial Step {step}",
                         "position": [0, 2, z],
                         "components": [box([8, 16, 0.5], True),
                                        {"type": "TutorialObject", "fields": {"step": step}}]})

    def rope(self, z, name="Rope", pivot_y=6.5, length=5.2, amplitude=-55, seconds=1.0):
        def curve(a, b):
            return {"keys": [{"time": 0, "value": a, "inTangent": 0, "outTangent": 0},
                             {"time": seconds, "value": b, "inTangent": 0, "outTangent": 0}]}
        self.add({"id": "rope", "name": name, "position": [0, pivot_y, z],
                  "components": [look(CYLINDER, [0.5, 0.2, 0.5], (0.45, 0.45, 0.5)),
                                 {"type": "RopeHoockableObject", "fields": {
                      "nameForAnalitycs": name, "parentForPlayer": "rope_body", "priority": 0,
                      "moveToEndCurve": curve(0, amplitude),
                      "moveToStartCurve": curve(amplitude, 0), "time": seconds}}]})
        self.add({"id": "rope_body", "name": f"{name} Body", "parent": "rope", "layer": HOOKABLE,
                  "position": [0, -length / 2, 0],
                  "components": [{"type": "CapsuleCollider",
                                  "fields": {"radius": 0.12, "height": length, "direction": 1}}]
                                 + rope_looks(length)})

    def prefab(self):
        return {"objects": self.objects}


def tile_start():
    t = TileBuilder("Start Tile", 12)
    t.ground(-6, 12, "Ground")
    t.camera_marker(5, 0)
    return t


def tile_run(length=10, name="Run Tile"):
    t = TileBuilder(name, length)
    t.ground(0, length, "Ground")
    return t


def tile_rope(name="Rope Tile", steps=None):
    # Run-up 8, gap 8 with the rope over its start (as on the playground), landing 8.
    t = TileBuilder(name, 24)
    t.ground(0, 8, "Ground In")
    t.ground(16, 24, "Ground Out")
    t.rope(6.5)
    t.reload_volume(8, 16)
    if steps:
        t.tutorial_marker(1, steps[0])   # hold: before the rope
        t.tutorial_marker(5.2, steps[1])  # release: as the hands reach the rope
    return t


def tile_lift():
    # A bar that a tween lifts up and over the obstacle once grabbed.
    t = TileBuilder("Lift Tile", 22)
    t.ground(0, 22, "Ground")
    t.add({"id": "lift", "name": "Lift Bar", "layer": HOOKABLE, "position": [0, 1.7, 4.5],
           "components": [box([2, 0.15, 0.15]), *bar_looks(),
                          {"type": "MoveTween", "fields": {
                              "duration": 1.2, "useLocalSpace": True,
                              "startPosition": [0, 1.7, 4.5], "endPosition": [0, 3.5, 9]}},
                          {"type": "TweenHoockableObject", "fields": {
                              "nameForAnalitycs": "Lift Bar", "parentForPlayer": "lift",
                              "priority": 0, "tween": "lift"}}]})
    t.add({"id": "obstacle", "name": "Obstacle", "tag": "Obstacle", "layer": GROUND,
           "position": [0, 0.75, 12],
           "components": [box([8, 1.5, 0.6])] + danger_looks([8, 1.5, 0.6])})
    return t


def tile_spline():
    # A bar that rides a spline over a gap of 10 once grabbed.
    t = TileBuilder("Spline Tile", 28)
    t.ground(0, 8, "Ground In")
    t.ground(18, 28, "Ground Out")
    t.add({"id": "spline", "name": "Ride Spline", "position": [0, 0, 0],
           "components": [{"type": "Spline", "fields": {
               "points": [[0, 1.7, 4], [0, 4.0, 10], [0, 3.2, 18]], "closed": False}}]})
    t.add({"id": "ride", "name": "Ride Bar", "layer": HOOKABLE, "position": [0, 1.7, 4],
           "components": [box([2, 0.15, 0.15]), *bar_looks(),
                          {"type": "SplineFollower", "fields": {
                              "spline": "spline", "follow": False, "speed": 9,
                              "orient": False}},
                          {"type": "SplineFollowerHoockableObject", "fields": {
                              "nameForAnalitycs": "Ride Bar", "parentForPlayer": "ride",
                              "priority": 0, "follower": "ride", "tweens": []}}]})
    t.reload_volume(8, 18)
    t.camera_marker(2, 1)
    t.camera_marker(20, 0)
    return t


def tile_obstacle():
    # Posts at the lane's edges: harmless in the lane, deadly to a hamster thrown sideways.
    t = TileBuilder("Obstacle Tile", 12)
    t.ground(0, 12, "Ground")
    for i, x in enumerate([-2.6, 2.6]):
        t.add({"id": f"post{i}", "name": "Obstacle", "tag": "Obstacle", "layer": GROUND,
               "position": [x, 1, 6], "components": [box([1.2, 2, 1.2])] + danger_looks([1.2, 2, 1.2])})
    return t


def tile_nuts(have_nuts):
    t = TileBuilder("Nuts Tile", 14)
    t.ground(0, 14, "Ground")
    if have_nuts:
        for i in range(5):
            t.add({"id": f"nut{i}", "prefab": NUT_PREFAB, "position": [0, 0, 3 + 2 * i]})
    return t


def tile_deadly():
    # A deadly floor under a rope: touching it takes the ground away.
    t = TileBuilder("Deadly Tile", 24)
    t.ground(0, 8, "Ground In")
    t.ground(8, 16, "Deadly Floor", deadly=True)
    t.ground(16, 24, "Ground Out")
    t.rope(6.5)
    return t


def tile_finish():
    t = TileBuilder("Finish Tile", 20)
    t.ground(0, 20, "Ground")
    t.add({"id": "finish", "name": "Finish", "position": [0, 1, 6],
           "components": [box([8, 2, 1], True), *finish_gate_looks(),
                          {"type": "CameraTypeHolder", "fields": {"cameraType": 2}},
                          {"type": "WinnableTile", "fields": {
                              "cam": "finishCam", "hamsterTarget": "target", "delay": 0.25,
                              "effects": ["effect0", "effect1", "effect2"]}}]})
    t.add({"id": "target", "name": "Hamster Target", "position": [0, 0.05, 14]})
    t.add({"id": "finishCam", "name": "Finish Camera", "position": [0, 3, 8],
           "components": [{"type": "VirtualCamera", "fields": {
               "priority": 30, "follow": "target", "lookAt": "target",
               "followOffset": [3, 2.5, -5]}}]})
    for i, x in enumerate([-3, 0, 3]):
        t.add({"id": f"effect{i}", "name": f"Finish Effect {i}", "position": [x, 1, 10],
               "components": [{"type": "ParticleEffect", "fields": {
                   "burstCount": 24, "lifetime": 0.8, "startSpeed": 5, "spread": 45,
                   "gravity": 4, "startColor": CONFETTI[i], "endColor": {**CONFETTI[i], "a": 0},
                   "startSize": 0.3, "endSize": 0.1}}]})
    return t


def write_tiles(have_nuts):
    tiles = {
        "Start": tile_start(), "Run": tile_run(), "RunLong": tile_run(20, "Long Run Tile"),
        "Rope": tile_rope(), "Lift": tile_lift(), "Spline": tile_spline(),
        "Obstacle": tile_obstacle(), "Nuts": tile_nuts(have_nuts), "Deadly": tile_deadly(),
        "Finish": tile_finish(),
        "TutorialRope1": tile_rope("Tutorial Rope Tile 1", (1, 2)),
        "TutorialRope2": tile_rope("Tutorial Rope Tile 2", (3, 4)),
    }
    paths = {}
    for key, t in tiles.items():
        paths[key] = f"prefabs/tiles/{key}.tile.prefab.json"
        write(paths[key], t.prefab())
    return paths


# ---- windows ---------------------------------------------------------------------------------

def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": {"x": anchor_min[0], "y": anchor_min[1]},
        "anchorMax": {"x": anchor_max[0], "y": anchor_max[1]},
        "anchoredPosition": {"x": pos[0], "y": pos[1]}, "sizeDelta": {"x": size[0], "y": size[1]}}}


def full():
    return rect((0, 0), (1, 1))


def label(oid, name, parent, text, pos, size=(700, 120), font=72, extra=None):
    comps = [rect((0.5, 0.5), (0.5, 0.5), pos, size),
             {"type": "Text", "fields": {"text": text, "fontSize": font, "alignment": 4,
                                         "color": {"r": 1, "g": 1, "b": 1, "a": 1},
                                         "raycastTarget": False}}]
    return {"id": oid, "name": name, "parent": parent, "components": comps + (extra or [])}


def button(oid, name, parent, text, pos, behaviours, size=(560, 160)):
    return [
        {"id": oid, "name": name, "parent": parent, "components": [
            rect((0.5, 0.5), (0.5, 0.5), pos, size),
            {"type": "Image", "fields": {"color": {"r": 1, "g": 0.75, "b": 0.2, "a": 1},
                                         "raycastTarget": True}},
            {"type": "Button"}] + behaviours},
        label(f"{oid}_label", "Label", oid, text, (0, 0), size, 64),
    ]


def window_prefab(name, tint, content, root_extra=None):
    objects = [
        {"id": "root", "name": name, "components": [
            full(), {"type": "Window"},
            {"type": "Animator", "fields": {"builtinController": "Window", "updateMode": 1}},
            {"type": "AnimationWindow", "fields": {"animOpenKey": "IsOpen",
                                                   "closeAnimTime": 0.25}}] + (root_extra or [])},
        {"id": "background", "name": "Background", "parent": "root", "components": [
            full(), {"type": "Image", "fields": {"color": tint, "raycastTarget": False}}]},
        {"id": "content", "name": "Content", "parent": "root",
         "components": [full(), {"type": "SafeArea"}]},
    ]
    return {"objects": objects + content}


def nuts_counter():
    return {"id": "nuts", "prefab": NUTS_COUNTER, "parent": "content"}


def open_window(data, close=True):
    return {"type": "OpenWindowButton", "fields": {"window": data, "closeCurrentWindow": close}}


def write_windows(have_dances):
    data = {wid: f"data/windows/{title} Window.asset.json"
            for wid, title in [("Start", "Start"), ("Win", "Win"), ("Lose", "Lose"),
                               ("Game", "Game"), ("Pause", "Pause")]}
    prefabs = {wid: f"prefabs/windows/{wid}Window.prefab.json" for wid in data}
    for wid in data:
        write(data[wid], {"id": wid, "windowPrefab": prefabs[wid]})

    start = [label("level", "Level Label", "content", "Level", (0, 520), extra=[{"type": "LevelView"}])]
    start += button("start", "Start Button", "content", "Start", (0, -300),
                    [{"type": "StartGameButton"}, open_window(data["Game"])])
    if have_dances:
        start.append(nuts_counter())
        start += button("dances", "Dances Button", "content", "Dances", (0, -520),
                        [open_window(DANCES_WINDOW)])
    write(prefabs["Start"], window_prefab("StartWindow", {"r": 0.35, "g": 0.2, "b": 0.2, "a": 0.35},
                                          start))

    game = button("pause", "Pause Button", "content", "II", (-430, 820),
                  [open_window(data["Pause"], False)], size=(160, 160))
    if have_dances:
        game.append(nuts_counter())
    write(prefabs["Game"], window_prefab("GameWindow", {"r": 0, "g": 0, "b": 0, "a": 0}, game))

    pause = [label("title", "Title", "content", "Pause", (0, 400))]
    pause += button("resume", "Resume Button", "content", "Resume", (0, 0),
                    [open_window(data["Game"])])
    pause += button("restart", "Restart Button", "content", "Restart", (0, -220),
                    [{"type": "RestartLevelButton", "fields": {"afterLose": False}}])
    write(prefabs["Pause"], window_prefab("PauseWindow", {"r": 0, "g": 0, "b": 0, "a": 0.55},
                                          pause, [{"type": "TimeScaleEnabler"}]))

    win = [label("level", "Level Label", "content", "Level", (0, 520), extra=[{"type": "LevelView"}]),
           label("title", "Title", "content", "Completed!", (0, 360))]
    win += button("next", "Next Button", "content", "Next", (0, -300), [{"type": "NextLevelButton"}])
    write(prefabs["Win"], window_prefab("WinWindow", {"r": 0.15, "g": 0.55, "b": 0.2, "a": 0.35}, win))

    lose = [label("title", "Title", "content", "Failed", (0, 360))]
    lose += button("retry", "Retry Button", "content", "Retry", (0, -300),
                   [{"type": "RestartLevelButton", "fields": {"afterLose": True}}])
    write(prefabs["Lose"], window_prefab("LoseWindow", {"r": 0.55, "g": 0.15, "b": 0.2, "a": 0.35},
                                         lose))

    listed = [data["Win"], data["Lose"], data["Game"], data["Pause"]]
    if have_dances:
        listed.append(DANCES_WINDOW)
    write("prefabs/windows/WindowsController.prefab.json", {"objects": [
        {"name": "WindowsController", "components": [
            {"type": "WindowsController", "fields": {
                "canvas": "prefabs/windows/MainCanvas.prefab.json", "createAllWindows": True,
                "firstWindowData": data["Start"], "windowsData": listed}}]}]})
    write("prefabs/windows/MainCanvas.prefab.json", {"objects": [
        {"name": "Main Canvas", "components": [
            {"type": "Canvas", "fields": {"sortingOrder": 10,
                                          "referenceResolution": {"x": 1080, "y": 1920},
                                          "matchWidthOrHeight": 0}}]}]})
    return data


# ---- scenes ----------------------------------------------------------------------------------

RAGDOLL_PARTS = ["Pelvis", "Spine", "Head", "Arm_L", "Hand_L", "Arm_R", "Hand_R", "Leg_L",
                 "Shin_L", "Leg_R", "Shin_R"]


def level_scene(start_tiles, run_out, windows, tutorial=False, have_dances=False):
    hamster_components = [
        {"type": "PlayerMovement", "fields": {
            "data": "data/Characteristic Data.asset.json", "gameOverListener": "gameover",
            "master": "hamster/Ragdoll", "puppet": "hamster/Ragdoll", "controller": "hamster",
            "anim": "hamster", "pelvis": "hamster/Ragdoll/Pelvis Body",
            "leftHand": "hamster/Ragdoll/Hand_L Body", "rightHand": "hamster/Ragdoll/Hand_R Body",
            "grabEffect": "grabEffect"}},
        {"type": "TileTrigger", "fields": {"movement": "hamster"}},
        # The capsule collects the nuts it runs through.
        {"type": "CurrencyPicker"},
    ]
    if tutorial:
        hamster_components.append({"type": "TutorialTrigger"})
    if have_dances:
        hamster_components.append({"type": "DanceSetter",
                                   "fields": {"container": DANCES_CONTAINER, "anim": "hamster"}})
    objects = [
        {"id": "settings", "name": "Physics Settings", "components": [{"type": "PhysicsSettings", "fields": {
            "gravity": [0, -9.81, 0],
            "ignoredLayerPairs": [{"a": PLAYER, "b": RAGDOLL}, {"a": PLAYER, "b": HOOKABLE},
                                  {"a": RAGDOLL, "b": HOOKABLE}]}}]},
        {"id": "installers", "name": "Scene Installers", "components": [
            {"type": "CameraControllerInstaller", "fields": {"controller": "camera"}},
            {"type": "TilesManagerInstaller", "fields": {"manager": "tiles"}},
            {"type": "PlayerInstaller", "fields": {"player": "hamster"}},
            {"type": "WindowsControllerInstaller",
             "fields": {"controller": "prefabs/windows/WindowsController.prefab.json"}}]},
        {"id": "gameover", "name": "Game Over Listener", "components": [
            {"type": "GameOverListener", "fields": {"loseWindow": windows["Lose"],
                                                    "winWindow": windows["Win"]}},
            {"type": "ObstacleEventSender"}]},
        {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "fields": {
            "referenceResolution": {"x": 1080, "y": 1920}, "matchWidthOrHeight": 0}}]},
        {"id": "input", "name": "Play Area", "parent": "canvas", "components": [
            full(), {"type": "Image", "fields": {"color": {"r": 1, "g": 1, "b": 1, "a": 0},
                                                 "raycastTarget": True}},
            {"type": "PlayerInput"}]},
        {"id": "tiles", "name": "Tiles Manager", "components": [
            {"type": "TilesManager", "fields": {"spawnOnStart": True, "startCount": 2,
                                                "startTiles": start_tiles,
                                                "mainTiles": run_out}}]},
        {"id": "hamster", "prefab": "prefabs/Hamster.prefab.json", "position": [0, 0.08, 2],
         "components": hamster_components},
        *[{"object": f"hamster/Ragdoll/{part} Body",
           "components": [{"type": "ObstaclesCollision", "fields": {"movement": "hamster"}}]}
          for part in RAGDOLL_PARTS],
        {"id": "grabEffect", "name": "Grab Effect", "parent": "hamster", "position": [0, 1.0, 0],
         "components": [{"type": "ParticleEffect", "fields": {"burstCount": 12, "lifetime": 0.4,
                                                              "startSpeed": 3, "spread": 60}}]},
        {"id": "mainCamera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -5],
         "components": [{"type": "Camera"}]},
        {"id": "behindCam", "name": "Behind Camera", "position": [0, 4, -5],
         "components": [{"type": "VirtualCamera", "fields": {
             "priority": 10, "follow": "hamster", "lookAt": "hamster",
             "followOffset": [0, 4, -7]}}]},
        {"id": "sideCam", "name": "Side Camera", "active": False, "position": [8, 3, 0],
         "components": [{"type": "VirtualCamera", "fields": {
             "priority": 10, "follow": "hamster", "lookAt": "hamster",
             "followOffset": [9, 2, -2]}}]},
        {"id": "camera", "name": "Camera Controller", "components": [
            {"type": "CameraController", "fields": {
                "player": "hamster", "diffY": 3,
                "cameras": [{"Type": 0, "Camera": "behindCam"}, {"Type": 1, "Camera": "sideCam"}]}}]},
        # Laid after the tiles, so it finds the finish tile's target.
        {"id": "finishCharacter", "name": "Finish Character", "position": [3, 0, 6],
         "components": [*finish_character_looks(),
                        {"type": "Animator", "fields": {"builtinController": "Hamster"}},
                        {"type": "HamsterController", "fields": {"movementDuration": 2}}]},
    ]
    if tutorial:
        objects += [
            {"id": "hintView", "name": "Tutorial View", "parent": "canvas", "components": [
                full(), {"type": "TutorialView", "fields": {
                    "mainObject": "hint", "handImage": "hand", "text": "hintText",
                    "pressSprite": "ui/hand_press.png", "releaseSprite": "ui/hand_release.png"}}]},
            {"id": "hint", "name": "Hint", "parent": "hintView", "active": False,
             "components": [full()]},
            {"id": "hand", "name": "Hand", "parent": "hint", "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, -200), (240, 240)),
                {"type": "Image", "fields": {"raycastTarget": False}}]},
            label("hintText", "Hint Text", "hint", "", (0, 200), (900, 260), 72),
            {"id": "enabler", "name": "Tutorial Enabler", "components": [
                {"type": "TutorialEnabler", "fields": {"enableOnComplited": False,
                                                       "objects": ["hintView"]}}]},
        ]
    return {"objects": objects}


def level_mix(key, index):
    """The tile keys of level `key` (its place `index` in the ascending order sets how hard)."""
    rng = random.Random(1000 + key)
    sections = 3 + index // 3                      # 3 at level 1, 12 at level 30
    kinds = ["Rope", "Lift", "Nuts"]
    if index >= 2:
        kinds.append("Spline")
    if index >= 5:
        kinds.append("Obstacle")
    if index >= 9:
        kinds.append("Deadly")
    runs_between = 2 if index < 6 else 1 if index < 18 else 0
    mix = ["Start", "Run"]
    last = None
    for s in range(sections):
        kind = rng.choice([k for k in kinds if k != last])
        if s == 0:
            kind = ["Rope", "Lift", "Spline"][index % 3] if index >= 2 else "Rope"
        mix.append(kind)
        last = kind
        mix += ["Run"] * runs_between
        if runs_between == 0 and kind in ("Rope", "Deadly", "Spline") and rng.random() < 0.5:
            mix.append("Run")
    mix += ["Run", "Finish"]
    return mix


def main():
    have_nuts = os.path.exists(os.path.join(ROOT, NUT_PREFAB))
    have_dances = os.path.exists(os.path.join(ROOT, DANCES_WINDOW))
    tiles = write_tiles(have_nuts)
    windows = write_windows(have_dances)
    run_out = [tiles["Run"], tiles["RunLong"]]

    write("prefabs/LevelManager.prefab.json", {"objects": [
        {"name": "LevelManager", "components": [{"type": "LevelManager"}]}]})
    write("prefabs/services/GameAnalytics.prefab.json", {"objects": [{"name": "GameAnalytics"}]})
    write("scenes/Boot.scene.json", {"objects": [
        {"id": "services", "name": "Services", "components": [
            {"type": "AdjustInit"},
            {"type": "ByteBrewInit",
             "fields": {"analyticsObject": "prefabs/services/GameAnalytics.prefab.json"}},
            {"type": "FBInit"}, {"type": "MaxSDKInit"}, {"type": "TarsenInitializer"},
            {"type": "FPSLocker", "fields": {"count": 60}}]},
        {"id": "installers", "name": "Program Installers", "components": [
            {"type": "ObjectPoolInstaller",
             "fields": {"controller": "prefabs/pool/ObjectPoolController.prefab.json"}},
            {"type": "LevelManagerInstaller",
             "fields": {"levelManager": "prefabs/LevelManager.prefab.json"}}]},
    ]})

    tutorial = ["Start", "Run", "TutorialRope1", "Run", "Run", "TutorialRope2", "Run", "Finish"]
    write("scenes/Tutorial.scene.json",
          level_scene([tiles[k] for k in tutorial], run_out, windows, True, have_dances))
    scenes = ["scenes/Boot.scene.json", "scenes/Tutorial.scene.json"]
    mixes = {}
    for index, key in enumerate(LEVEL_KEYS):
        mix = level_mix(key, index)
        mixes[key] = mix
        write(f"scenes/Level_{key}.scene.json",
              level_scene([tiles[k] for k in mix], run_out, windows, False, have_dances))
        scenes.append(f"scenes/Level_{key}.scene.json")
    scenes.append("scenes/Playground.scene.json")
    write("build.json", {"scenes": scenes})
    # Every level a different mix.
    assert len({tuple(m) for m in mixes.values()}) == len(mixes)


if __name__ == "__main__":
    main()
