"""The track tile templates (assets/prefabs/tiles/).

Tiles are 8 wide with their tops at y = 0 and run along +z from their start marker (z = 0)
to their end marker (z = length)."""
from .common import GROUND, HOOKABLE, NUT_PREFAB, box, write
from .looks import (BOX, CAPSULE, CYLINDER, CONFETTI, bar_looks, danger_looks, finish_gate_looks,
                    ground_looks, highlight_looks, look, rope_looks)
from .sounds import HARD_LANDING_SPEED, SOUND, event_sound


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

    def tutorial_marker(self, z, step, y=(-6.0, 10.0), depth=0.5):
        """A step marker: a trigger wall across the lane at `z`, from height y[0] to y[1]."""
        return self.add({"id": f"step_{step}", "name": f"Tutorial Step {step}",
                         "position": [0, (y[0] + y[1]) / 2, z],
                         "components": [box([8, y[1] - y[0], depth], True),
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
                      "moveToStartCurve": curve(amplitude, 0), "time": seconds,
                      "highlight": "rope_body_highlight"}}]})
        self.add({"id": "rope_body", "name": f"{name} Body", "parent": "rope", "layer": HOOKABLE,
                  "position": [0, -length / 2, 0],
                  "components": [{"type": "CapsuleCollider",
                                  "fields": {"radius": 0.12, "height": length, "direction": 1}}]
                                 + rope_looks(length)})
        self.highlight("rope_body", highlight_looks(CAPSULE, [0.3, length + 0.1, 0.3]))

    def highlight(self, parent, looks):
        """An inactive glow under `parent` that the hookable shows while a press would grab
        it; returns its id for the hookable's `highlight` field."""
        oid = f"{parent}_highlight"
        self.add({"id": oid, "name": "Highlight", "parent": parent, "active": False,
                  "components": looks})
        return oid

    def bar_highlight(self, parent):
        return self.highlight(parent, highlight_looks(CYLINDER, [0.3, 2.12, 0.3],
                                                      rotation=(0, 0, 90)))

    def prefab(self):
        return {"objects": self.objects}


def tile_start():
    t = TileBuilder("Start Tile", 12)
    t.ground(-6, 12, "Ground")
    t.camera_marker(5, 0)
    add_player_sounds(t)
    return t


def add_player_sounds(t):
    """What the hamster's actions sound like, for the whole level (every level starts here)."""
    t.add({"id": "sounds", "name": "Player Sounds"})
    for oid, name, event, sound, src, ev in [
            ("grabSound", "Grab Sound", "grab", "grab_pop", {}, {}),
            ("releaseSound", "Release Sound", "release", "release_whoosh", {}, {}),
            ("landSound", "Landing Sound", "land", "land_thud", {},
             {"field": "speed", "above": 0, "below": HARD_LANDING_SPEED}),
            ("hardLandSound", "Hard Landing Sound", "land", "land_squash", {},
             {"field": "speed", "above": HARD_LANDING_SPEED}),
            # Nut after nut climbs a semitone each, up to an octave.
            ("nutSound", "Nut Sound", "pickup", "nut_ding",
             {"streakWindow": 0.6, "streakSemitones": 1, "streakMax": 12}, {}),
            ("hitSound", "Obstacle Hit Sound", "death", "obstacle_hit", {}, {})]:
        t.add(event_sound(oid, name, "sounds", event, SOUND[sound], src, **ev))


def tile_run(length=10, name="Run Tile"):
    t = TileBuilder(name, length)
    t.ground(0, length, "Ground")
    return t


def tile_rope(name="Rope Tile", landing=8):
    # Run-up 8, gap 8 with the rope over its start (as on the playground), then the landing: in
    # the levels long enough for a late throw to slide to a stop and get up before what follows.
    t = TileBuilder(name, 16 + landing)
    t.ground(0, 8, "Ground In")
    t.ground(16, 16 + landing, "Ground Out")
    t.rope(6.5)
    t.reload_volume(8, 16)
    return t


def tile_tutorial_rope(name, steps, landing=8):
    """A rope tile with the tutorial's two markers, met by the hamster's pelvis at 16 units a
    second. Hold: 11.5 units before the tile, so the hint shows about 1.1 s before the last
    moment a press still takes the rope. Release: a block from 1.1 up over the run-up's end and
    the gap's first 2.5 units (z 5.5 to 8). A running pelvis stays under it (its top at 0.82 at
    most). One hanging on the rope rises into it on its swing out 0.3 to 0.65 s after the grab,
    wherever the grab took the rope (an early press rises near the rope, a late one further
    out); letting go 0.5 to 1.1 s after the grab throws the hamster onto the landing. A grab
    that slides the body under the rope to the gap's far side meets it only on a later swing
    out: it passes under the block going out and the swing back comes down past it below 0.8.
    The first rope's landing is long: a throw that lands lying has the room to get up before
    the second rope, where it would otherwise slide under the rope it is told to take."""
    t = tile_rope(name, landing)
    t.tutorial_marker(-11.5, steps[0])
    t.tutorial_marker(6.75, steps[1], y=(1.1, 8.0), depth=2.5)
    return t


def tile_lift(lead=8):
    # A bar that a tween lifts up and over the obstacle once grabbed. The run-up of `lead`
    # before it gives a hamster thrown down off its feet by what came before the time to get
    # up: lying, it would slide under the bar with no way left over the obstacle.
    t = TileBuilder("Lift Tile", 22 + lead)
    t.ground(0, 22 + lead, "Ground")
    z = 4.5 + lead
    # The bar swings up in an arc: steeply at first, then flattening out over the obstacle.
    waypoints = [(0, 2.9, 5.6 + lead), (0, 3.4, 7.1 + lead), (0, 3.5, 9 + lead)]
    for k, p in enumerate(waypoints):
        t.add({"id": f"lift_path{k}", "name": f"Lift Path {k}", "position": list(p)})
    t.add({"id": "lift", "name": "Lift Bar", "layer": HOOKABLE, "position": [0, 1.7, z],
           "components": [box([2, 0.15, 0.15]), *bar_looks(),
                          {"type": "PathTween", "fields": {
                              "duration": 1.2, "pathType": 1,
                              "path": [f"lift_path{k}" for k in range(len(waypoints))]}},
                          {"type": "TweenHoockableObject", "fields": {
                              "nameForAnalitycs": "Lift Bar", "parentForPlayer": "lift",
                              "priority": 0, "tween": "lift", "highlight": "lift_highlight"}}]})
    t.bar_highlight("lift")
    t.add({"id": "obstacle", "name": "Obstacle", "tag": "Obstacle", "layer": GROUND,
           "position": [0, 0.75, 12 + lead],
           "components": [box([8, 1.5, 0.6])] + danger_looks([8, 1.5, 0.6])})
    return t


def tile_spline(speed=9, run_out=10, end_y=3.2):
    # A bar that rides a spline over a gap of 10 once grabbed. Let go late, the throw is long
    # and the hamster lands off its feet: the run-out lets it slide to a stop and get up.
    t = TileBuilder("Spline Tile", 18 + run_out)
    t.ground(0, 8, "Ground In")
    t.ground(18, 18 + run_out, "Ground Out")
    t.add({"id": "spline", "name": "Ride Spline", "position": [0, 0, 0],
           "components": [{"type": "Spline", "fields": {
               "points": [[0, 1.7, 4], [0, 4.0, 10], [0, end_y, 18]], "closed": False}}]})
    t.add({"id": "ride", "name": "Ride Bar", "layer": HOOKABLE, "position": [0, 1.7, 4],
           "components": [box([2, 0.15, 0.15]), *bar_looks(),
                          {"type": "SplineFollower", "fields": {
                              "spline": "spline", "follow": False, "speed": speed,
                              "orient": False}},
                          {"type": "SplineFollowerHoockableObject", "fields": {
                              "nameForAnalitycs": "Ride Bar", "parentForPlayer": "ride",
                              "priority": 0, "follower": "ride", "tweens": [],
                              "highlight": "ride_highlight"}}]})
    t.bar_highlight("ride")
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


def tile_deadly(landing=8):
    # A deadly floor under a rope: touching it takes the ground away.
    t = TileBuilder("Deadly Tile", 16 + landing)
    t.ground(0, 8, "Ground In")
    t.ground(8, 16, "Deadly Floor", deadly=True)
    t.ground(16, 16 + landing, "Ground Out")
    t.rope(6.5)
    return t


MEADOW = (600, 1, 600)  # the field round the finish: wide and deep enough to meet the fog
MEADOW_GREEN = (0.41, 0.64, 0.29)


def tile_finish(effects):
    t = TileBuilder("Finish Tile", 20)
    t.ground(0, 20, "Ground")
    # A field round the finish, a little below the track, reaching into the fog: the finish
    # camera swings round the character, and against the track's own edges the ground's line
    # would tilt with it; the field's far line is the level horizon. Looks only: nothing stands
    # on it, and what falls off the track still falls to the reload volume.
    t.add({"id": "meadow", "name": "Meadow", "position": [0, -0.6 - MEADOW[1] / 2, MEADOW[2] / 2],
           "components": [look(BOX, MEADOW, MEADOW_GREEN, shadows=False)]})
    target = (0, 0.05, 14)
    # Timed for the character coming up (it rises through the ground in the first second).
    confetti = [("Confetti0", (-2.0, 0.3, 15.0), 0.6), ("Confetti1", (2.0, 0.3, 15.0), 0.9),
                ("Confetti2", (0, 0.3, 16.5), 1.2)]
    on_finish = [{"target": "camRig", "component": "RotationTween", "method": "Execute"},
                 {"target": "camPoint", "component": "TransformTween", "method": "Execute"}] + [
        {"target": f"confetti{k}", "component": "PoolEffectSpawner", "method": "Spawn"}
        for k in range(len(confetti))]
    t.add({"id": "finish", "name": "Finish", "position": [0, 1, 6],
           "components": [box([8, 2, 1], True), *finish_gate_looks(),
                          {"type": "CameraTypeHolder", "fields": {"cameraType": 2}},
                          {"type": "WinnableTile", "fields": {
                              "cam": "finishCam", "hamsterTarget": "target", "delay": 0.25,
                              "effects": ["effect0", "effect1", "effect2"],
                              "onFinish": on_finish}}]})
    t.add({"id": "target", "name": "Hamster Target", "position": list(target)})
    # The finish camera looks at the finish character's face from in front, a little above
    # its eyes so the horizon stays level in the picture, and keeps moving: it swings slowly
    # round the character while it closes in.
    t.add({"id": "camRig", "name": "Finish Camera Rig", "position": list(target),
           "components": [{"type": "RotationTween", "fields": {
               "duration": 7, "easeType": 4, "loopCount": -1, "loopType": 1,
               "startRotation": [0, 0, 0], "endRotation": [0, -40, 0]}}]})
    t.add({"id": "camPoint", "name": "Finish Camera Point", "parent": "camRig",
           "position": [1.6, 1.6, -6.2],
           "components": [{"type": "TransformTween", "fields": {
               "duration": 5, "easeType": 3, "needRotate": False, "end": "camNear"}}]})
    t.add({"id": "camNear", "name": "Finish Camera Near", "parent": "camRig",
           "position": [1.0, 1.35, -4.4]})
    t.add({"id": "camLook", "name": "Finish Camera Look", "position": [0, 0.95, target[2]]})
    # Inactive as authored: live when its level loads, it would be the level's first view
    # (the empty ground at the finish) until the tile's first frame turns it off.
    t.add({"id": "finishCam", "name": "Finish Camera", "active": False, "position": [0, 3, 8],
           "components": [{"type": "VirtualCamera", "fields": {
               "priority": 30, "follow": "camPoint", "lookAt": "camLook",
               "followOffset": [0, 0, 0], "damping": 0.35, "fieldOfView": 55}}]})
    # Sparks at the gate as it is passed; the confetti comes from the pool.
    for i, x in enumerate([-3.8, 0, 3.8]):
        t.add({"id": f"effect{i}", "name": f"Finish Effect {i}", "position": [x, 2.2, 6],
               "components": [{"type": "ParticleEffect", "fields": {
                   "burstCount": 16, "lifetime": 0.6, "startSpeed": 4, "spread": 60,
                   "gravity": 3, "startColor": CONFETTI[i], "endColor": {**CONFETTI[i], "a": 0},
                   "startSize": 0.22, "endSize": 0.05}}]})
    for k, (key, at, delay) in enumerate(confetti):
        t.add({"id": f"confetti{k}", "name": f"Confetti Spawner {k}", "position": list(at),
               "components": [{"type": "PoolEffectSpawner", "fields": {
                   "data": effects[key], "delay": delay}}]})
    t.add(event_sound("winSound", "Win Sound", "root", "win", SOUND["win_jingle"]))
    return t


# The landing of the levels' ropes.
LANDING = 16

# Tween settings the new tiles share: endless back-and-forth from the moment the tile is laid.
YOYO, ENDLESS, IN_OUT_SINE, IN_OUT_QUINT = 1, -1, 4, 16


def tile_swing(name="Swing Tile", gap=8, seconds=1.2, amplitude=-50):
    """A bar on an arm that a rotation tween swings over the gap once grabbed, and back and
    forth after: a rope whose swing is a tween. The easy form has a shorter gap and a slower
    swing."""
    t = TileBuilder(name, 16 + gap)
    t.ground(0, 8, "Ground In")
    t.ground(8 + gap, 16 + gap, "Ground Out")
    t.add({"id": "pivot", "name": "Swing Pivot", "position": [0, 6.5, 6.5],
           "components": [look(CYLINDER, [0.5, 0.2, 0.5], (0.45, 0.45, 0.5)),
                          {"type": "RotationTween", "fields": {
                              "duration": seconds, "easeType": IN_OUT_SINE, "loopType": YOYO,
                              "loopCount": ENDLESS, "startRotation": [0, 0, 0],
                              "endRotation": [amplitude, 0, 0]}}]})
    t.add({"id": "arm", "name": "Swing Arm", "parent": "pivot", "position": [0, -2.4, 0],
           "components": [look(CYLINDER, [0.12, 4.8, 0.12], (0.7, 0.7, 0.75))]})
    t.add({"id": "swing", "name": "Swing Bar", "parent": "pivot", "layer": HOOKABLE,
           "position": [0, -5.0, 0],
           "components": [box([2, 0.15, 0.15]), *bar_looks(),
                          {"type": "TweenHoockableObject", "fields": {
                              "nameForAnalitycs": "Swing Bar", "parentForPlayer": "swing",
                              "priority": 0, "tween": "pivot", "highlight": "swing_highlight"}}]})
    t.bar_highlight("swing")
    t.reload_volume(8, 8 + gap)
    return t


def tile_patrol(name="Patrol Tile", seconds=2.4, reach=5.0, z=12.0, low=3.2, high=4.6):
    """A rope over the gap, and across the gap a weight that swings from side to side on a
    path, low over the lane and high at its ends: let go so the hamster flies past it. It meets
    a hamster only in the air, so a throw that lands has nothing left to fear."""
    t = tile_rope(name, landing=LANDING)
    waypoints = [(0, low, z), (reach, high, z)]
    for k, p in enumerate(waypoints):
        t.add({"id": f"patrol_path{k}", "name": f"Patrol Path {k}", "position": list(p)})
    size = [1.0, 1.2, 1.0]
    t.add({"id": "patrol", "name": "Obstacle", "tag": "Obstacle", "layer": GROUND,
           "position": [-reach, high, z],
           "components": [box(size)] + danger_looks(size) + [
               {"type": "PathTween", "fields": {
                   "duration": seconds, "easeType": IN_OUT_QUINT, "loopType": YOYO,
                   "loopCount": ENDLESS, "pathType": 1,
                   "path": [f"patrol_path{k}" for k in range(len(waypoints))]}}]})
    # A path is taken where the tile stands when the swing starts: a short tween of its own
    # starts the swing once the tile is laid at its place on the track.
    t.add({"id": "patrol_clock", "name": "Patrol Clock", "position": [0, 0, 0],
           "components": [{"type": "MoveTween", "fields": {
               "duration": 0.05, "executeOnEnable": True, "useLocalSpace": True,
               "startPosition": [0, 0, 0], "endPosition": [0, 0, 0],
               "onComplete": [{"target": "patrol", "component": "PathTween",
                               "method": "Execute"}]}}]})
    return t


def tile_pulse(name="Pulse Tile", seconds=1.6, small=0.5):
    """A rope over the gap to a landing platform that a scale tween makes grow and shrink along
    the lane, with the ground beyond it: let go while it is long."""
    t = TileBuilder(name, 40)
    t.ground(0, 8, "Ground In")
    t.ground(32, 40, "Ground Out")
    t.rope(6.5)
    # It grows and shrinks from its far edge, where the ground goes on: the gap before it
    # widens and narrows, and whoever lands on it never has it shrink away underfoot.
    looks = ground_looks(8, False, 2)
    for part in looks:
        part["fields"]["center"]["z"] -= 4
    t.add({"id": "pulse", "name": "Pulse Platform", "layer": GROUND, "position": [0, -0.5, 24],
           "components": [box([8, 1, 8], center=[0, 0, -4])] + looks + [
               {"type": "ScaleTween", "fields": {
                   "duration": seconds, "easeType": IN_OUT_SINE, "loopType": YOYO,
                   "loopCount": ENDLESS, "executeOnEnable": True, "startScale": [1, 1, 1],
                   "endScale": [1, 1, small]}}]})
    t.ground(24, 32, "Ground On")
    t.reload_volume(8, 24)
    return t


def tile_carry(name="Carry Tile", wait=7.0, seconds=2.5, gap=8):
    """A short, slow ride over a small gap, and a car waiting at the big one: the ride's grab
    sets a clock going, and `wait` seconds later the car sets off over the big gap; its bar
    carries whoever holds it (a simple parent). The wait covers the longest a hand holds the
    ride and the run from its end to the car, so however late the ride is let go, the car is
    still there."""
    car = 40
    edge = car + 3
    t = TileBuilder(name, edge + 8 + gap)
    t.ground(0, 8, "Ground In")
    t.ground(12, edge, "Ground Between")
    t.ground(edge + gap, edge + 8 + gap, "Ground Out")
    t.add({"id": "spline", "name": "Ride Spline", "position": [0, 0, 0],
           "components": [{"type": "Spline", "fields": {
               "points": [[0, 1.7, 4], [0, 2.4, 8], [0, 2.0, 12]], "closed": False}}]})
    t.add({"id": "ride", "name": "Ride Bar", "layer": HOOKABLE, "position": [0, 1.7, 4],
           "components": [box([2, 0.15, 0.15]), *bar_looks(),
                          {"type": "SplineFollower", "fields": {
                              "spline": "spline", "follow": False, "speed": 5,
                              "orient": False}},
                          {"type": "SplineFollowerHoockableObject", "fields": {
                              "nameForAnalitycs": "Ride Bar", "parentForPlayer": "ride",
                              "priority": 0, "follower": "ride", "tweens": ["carry_clock"],
                              "highlight": "ride_highlight"}}]})
    t.bar_highlight("ride")
    t.add({"id": "carry_clock", "name": "Carry Clock", "position": [0, 0, 0],
           "components": [{"type": "MoveTween", "fields": {
               "duration": wait, "useLocalSpace": True,
               "startPosition": [0, 0, 0], "endPosition": [0, 0, 0],
               "onComplete": [{"target": "car", "component": "MoveTween",
                               "method": "Execute"}]}}]})
    t.add({"id": "car", "name": "Carry Car", "layer": HOOKABLE, "position": [0, 1.7, car],
           "components": [box([2, 0.15, 0.15]), *bar_looks(),
                          look(CYLINDER, [0.1, 3.0, 0.1], (0.7, 0.7, 0.75), center=(0, 1.5, 0)),
                          {"type": "MoveTween", "fields": {
                              "duration": seconds, "easeType": IN_OUT_SINE,
                              "useLocalSpace": True, "startPosition": [0, 1.7, car],
                              "endPosition": [0, 2.6, edge + gap + 2]}},
                          {"type": "SimpleParentHoockableObject", "fields": {
                              "nameForAnalitycs": "Carry Bar", "parentForPlayer": "car",
                              "priority": 0, "highlight": "car_highlight"}}]})
    t.bar_highlight("car")
    t.add({"id": "cable", "name": "Carry Cable", "position": [0, 4.4, edge + gap / 2],
           "components": [look(CYLINDER, [0.06, gap + 8, 0.06], (0.3, 0.3, 0.32),
                               rotation=(90, 0, 0))]})
    t.reload_volume(8, 12)
    t.reload_volume(edge, edge + gap)
    t.camera_marker(2, 1)
    t.camera_marker(edge + 10 + gap, 0)
    return t


def write_tiles(have_nuts, effects):
    tiles = {
        "Start": tile_start(), "Run": tile_run(), "RunLong": tile_run(20, "Long Run Tile"),
        "Rope": tile_rope(landing=LANDING), "Lift": tile_lift(),
        "Spline": tile_spline(7, 22, 2.6), "Obstacle": tile_obstacle(),
        "Nuts": tile_nuts(have_nuts), "Deadly": tile_deadly(LANDING),
        "Finish": tile_finish(effects),
        "TutorialRope1": tile_tutorial_rope("Tutorial Rope Tile 1", (1, 2), landing=18),
        "TutorialRope2": tile_tutorial_rope("Tutorial Rope Tile 2", (3, 4)),
        # Something new every five levels, first in an easy form.
        "SwingEasy": tile_swing("Easy Swing Tile", gap=6, seconds=1.5, amplitude=-40),
        "Swing": tile_swing(),
        "PatrolEasy": tile_patrol("Easy Patrol Tile", seconds=4.0, reach=8.0),
        "Patrol": tile_patrol(seconds=3.6, reach=8.0),
        "PulseEasy": tile_pulse("Easy Pulse Tile", seconds=2.0, small=0.7),
        "Pulse": tile_pulse(seconds=1.8, small=0.6),
        "CarryEasy": tile_carry("Easy Carry Tile", seconds=3.0, gap=6),
        "Carry": tile_carry(),
    }
    paths = {}
    for key, t in tiles.items():
        paths[key] = f"prefabs/tiles/{key}.tile.prefab.json"
        write(paths[key], t.prefab())
    return paths
