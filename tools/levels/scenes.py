"""The scenes: a level scene around its start tiles, and the boot scene with the services and
program installers."""
from .common import DANCES_CONTAINER, HOOKABLE, PLAYER, RAGDOLL, write
from .looks import finish_character_looks
from .sounds import MUSIC, source
from .windows import fitting_canvas, full, label, rect


RAGDOLL_PARTS = ["Pelvis", "Spine", "Head", "Arm_L", "Hand_L", "Arm_R", "Hand_R", "Leg_L",
                 "Shin_L", "Leg_R", "Shin_R"]


def tutorial_trigger(tutorial, part):
    """The tutorial's steps are met by the pelvis: it swings on with the rope while the hands
    hold (the capsule stays where the grab began), so a marker in the swing's path is met only
    by a hamster that holds on."""
    return [{"type": "TutorialTrigger"}] if tutorial and part == "Pelvis" else []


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
        level_music(),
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
