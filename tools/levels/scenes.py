"""The scenes: a level scene around its start tiles, and the boot scene with the services and
program installers."""
from .common import DANCES_CONTAINER, GROUND, HOOKABLE, PLAYER, RAGDOLL, write
from .finish import FINISH_HAMSTER
from .looks import SPHERE, look
from .sounds import MUSIC, source
from .windows import fitting_canvas, full, label, rect


SUCCESS, FAILURE = 1, 3  # haptic types
FINISH_WAIT_Y = -1000  # the finish character's depth before a win (HamsterController's)


def haptic_call(target, kind=None):
    """An authored call of the ActivateHaptic on `target`: its own type, or `kind`."""
    call = {"target": target, "component": "ActivateHaptic", "method": "Activate"}
    if kind is not None:
        call["argument"] = kind
    return call


RAGDOLL_PARTS = ["Pelvis", "Spine", "Head", "Arm_L", "Hand_L", "Arm_R", "Hand_R", "Leg_L",
                 "Shin_L", "Leg_R", "Shin_R"]


def tutorial_trigger(tutorial, part):
    """The tutorial's steps are met by the pelvis: it swings on with the rope while the hands
    hold (the capsule stays where the grab began), so a marker in the swing's path is met only
    by a hamster that holds on."""
    return [{"type": "TutorialTrigger"}] if tutorial and part == "Pelvis" else []


def level_scene(start_tiles, run_out, windows, effects, tutorial=False, have_dances=False):
    # The tutorial's hint goes away when the level is settled: it does not stay over the result.
    hide_hint = [{"target": "hintView", "component": "TutorialView", "method": "Hide"}] if tutorial else []
    hamster_components = [
        {"type": "PlayerMovement", "fields": {
            "data": "data/Characteristic Data.asset.json", "gameOverListener": "gameover",
            "master": "hamster/Ragdoll", "puppet": "hamster/Ragdoll", "controller": "hamster",
            "anim": "hamster", "pelvis": "hamster/Ragdoll/Pelvis Body",
            "leftHand": "hamster/Ragdoll/Hand_L Body", "rightHand": "hamster/Ragdoll/Hand_R Body",
            "grabEffect": "grabEffect"}},
        {"type": "TileTrigger", "fields": {"movement": "hamster"}},
        # The capsule collects the nuts it runs through, with a light tap each.
        {"type": "ActivateHaptic", "fields": {"hapticType": 4}},
        {"type": "CurrencyPicker", "fields": {"onPickup": [haptic_call("hamster")]}},
        {"type": "PlayerEffects", "fields": {
            "movement": "hamster", "dust": effects["Dust"], "hardDust": effects["HardDust"],
            "whoosh": effects["Whoosh"], "hit": effects["Hit"], "minAirTime": 0.25,
            "hardLandingSpeed": 5}},
    ]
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
            {"type": "ActivateHaptic"},
            {"type": "GameOverListener", "fields": {
                "loseWindow": windows["Lose"], "winWindow": windows["Win"],
                "onWinEvent": [haptic_call("gameover", SUCCESS)] + hide_hint,
                "onLoseEvent": [haptic_call("gameover", FAILURE)] + hide_hint}},
            {"type": "ObstacleEventSender"}]},
        {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas",
                                                           "fields": fitting_canvas({})}]},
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
           "components": [{"type": "ObstaclesCollision", "fields": {"movement": "hamster"}}]
           + tutorial_trigger(tutorial, part)}
          for part in RAGDOLL_PARTS],
        {"id": "grabEffect", "name": "Grab Effect", "parent": "hamster", "position": [0, 1.0, 0],
         "components": [{"type": "ParticleEffect", "fields": {"burstCount": 12, "lifetime": 0.4,
                                                              "startSpeed": 3, "spread": 60}}]},
        # Nothing comes between the camera and the hamster's head: a rope swinging back or a
        # wall passed low brings the camera in front of it.
        {"id": "mainCamera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -5],
         "components": [{"type": "Camera", "fields": {
             "clearanceTarget": "hamster/Ragdoll/Head Body",
             "clearanceMask": (1 << GROUND) | (1 << HOOKABLE), "clearanceMinDistance": 1.2}}]},
        {"id": "behindCam", "name": "Behind Camera", "position": [0, 4, -5],
         "components": [{"type": "VirtualCamera", "fields": {
             "priority": 10, "follow": "hamster", "lookAt": "hamster",
             # Low behind, looking well ahead: the track to come fills the picture.
             "followOffset": [0, 2.9, -5.6], "lookAtOffset": [0, 1.3, 6]}}]},
        {"id": "sideCam", "name": "Side Camera", "active": False, "position": [8, 3, 0],
         "components": [{"type": "VirtualCamera", "fields": {
             "priority": 10, "follow": "hamster", "lookAt": "hamster",
             "followOffset": [9, 2, -2], "lookAtOffset": [0, 0.8, 2.5]}}]},
        {"id": "camera", "name": "Camera Controller", "components": [
            {"type": "CameraController", "fields": {
                "player": "hamster", "diffY": 3,
                "cameras": [{"Type": 0, "Camera": "behindCam"}, {"Type": 1, "Camera": "sideCam"}]}}]},
        level_music(),
        # Laid after the tiles, so it finds the finish tile's target.
        # It faces back along the track, toward the hamster coming and the finish camera. It
        # waits out of sight, at the depth its win sinks it to before it rises onto the finish
        # spot, so no second hamster stands by the track before the finish.
        {"id": "finishCharacter", "prefab": FINISH_HAMSTER, "name": "Finish Character",
         "position": [3, FINISH_WAIT_Y, 6], "rotation": [0, 1, 0, 0]},
    ]
    # A bank of clouds far ahead in the sky that travels with the camera and always shows it
    # the same side.
    objects.append({"id": "clouds", "name": "Clouds", "position": [0, 20, 70], "components": [
        {"type": "CameraFollower"}, {"type": "AlwaysLookAtCamera"},
        *[look(SPHERE, size, (1, 1, 1), center=at, emission=0.55, shadows=False)
          for at, size in [((-30, 0, 0), (16, 5, 1)), ((-22, 2, 0), (10, 6, 1)),
                           ((4, -2, 0), (20, 5, 1)), ((12, 1, 0), (11, 7, 1)),
                           ((34, 3, 0), (15, 5, 1))]]]})
    # The frame counter of development runs, over the play area.
    objects.append({"id": "fps", "name": "FPS Counter", "parent": "canvas", "components": [
        rect((0.5, 1), (0.5, 1), (0, -60), (300, 70)),
        {"type": "Text", "fields": {"text": "", "fontSize": 44, "alignment": 4,
                                    "color": {"r": 1, "g": 1, "b": 1, "a": 0.9},
                                    "raycastTarget": False}},
        {"type": "FPSCounter"}, {"type": "DevelopmentOnly"}]})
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


def level_music():
    """The play track, from the level's start (the win window switches to the finish track)."""
    return {"id": "music", "name": "Level Music",
            "components": [source(MUSIC["music_play"], music=True, playOnEnable=True, volume=0.6)]}


def write_boot_scene():
    """The boot scene: the outside services, the frame rate and the program-wide installers."""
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
