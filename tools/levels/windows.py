"""The level screens: window prefabs (assets/prefabs/windows/), their data assets
(assets/data/windows/), the windows controller and the main canvas."""
from .common import DANCES_WINDOW, NUT_FLIGHT, NUTS_COUNTER, write
from .sounds import MUSIC, SOUND, click_call, source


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


def haptic_button():
    """Every button taps a selection haptic when clicked."""
    return [{"type": "ActivateHaptic", "fields": {"hapticType": 0}}, {"type": "ButtonHaptic"}]


def button(oid, name, parent, text, pos, behaviours, size=(560, 160)):
    return [
        {"id": oid, "name": name, "parent": parent, "components": [
            rect((0.5, 0.5), (0.5, 0.5), pos, size),
            {"type": "Image", "fields": {"color": {"r": 1, "g": 0.75, "b": 0.2, "a": 1},
                                         "raycastTarget": True}},
            {"type": "Button"}] + behaviours + haptic_button()},
        label(f"{oid}_label", "Label", oid, text, (0, 0), size, 64),
    ]


POP_SECONDS = 0.25  # the open and the close; the switch waits for the close


def pop_tweens():
    """The window's pop: its content rises a little while it grows from a smaller size with a
    slight overshoot; played backward on close. Real time, so the pause window pops too."""
    common = {"duration": POP_SECONDS, "ignoreTimeScale": True}
    return ({"type": "MoveAnchoredTween", "fields": {**common, "easeType": 9,  # out cubic
                                                      "startPosition": {"x": 0, "y": -140},
                                                      "endPosition": {"x": 0, "y": 0}}},
            {"type": "ScaleTween", "fields": {**common, "easeType": 27,  # out back
                                               "startScale": [0.8, 0.8, 1],
                                               "endScale": [1, 1, 1]}})


def window_prefab(name, tint, content, root_extra=None):
    move, scale = pop_tweens()
    objects = [
        {"id": "root", "name": name, "components": [
            full(), {"type": "Window"},
            {"type": "TweenAnimationWindow", "fields": {"tweens": ["pop", "content"]}}]
            + (root_extra or [])},
        {"id": "background", "name": "Background", "parent": "root", "components": [
            full(), {"type": "Image", "fields": {"color": tint, "raycastTarget": False}}]},
        {"id": "pop", "name": "Pop", "parent": "root", "components": [full(), move]},
        {"id": "content", "name": "Content", "parent": "pop",
         "components": [full(), {"type": "SafeArea"}, scale]},
    ]
    return with_sounds({"objects": objects + content})


def with_sounds(prefab):
    """A window's sounds: every button clicks, and a window that pops up sounds its opening
    and closing (the game window, the play area's overlay, stays silent)."""
    for obj in prefab["objects"]:
        comps = obj.get("components", [])
        types = [c["type"] for c in comps]
        if "Button" in types:
            button_comp = comps[types.index("Button")]
            button_comp.setdefault("fields", {}).setdefault("onClick", []).append(
                click_call(obj["id"]))
            comps.append(source(SOUND["button_click"]))
        if "Window" in types and obj["name"] != "GameWindow":
            comps += [source(SOUND["window_open"], playOnEnable=True),
                      source(SOUND["window_close"], playOnDisable=True)]
    return prefab


def window_music(parent, sound, **fields):
    """Sound that starts as its window opens: a tune, or a music track that takes over."""
    return {"id": "music", "name": "Window Sound", "parent": parent,
            "components": [source(sound, playOnEnable=True, **fields)]}


def nuts_counter():
    return {"id": "nuts", "prefab": NUTS_COUNTER, "parent": "content"}


def corner_rect(anchor, pos, size):
    """A rect anchored and pivoted at the same point of its parent (a corner or an edge's
    middle), `pos` away from it."""
    return {"type": "RectTransform", "fields": {
        "anchorMin": {"x": anchor[0], "y": anchor[1]}, "anchorMax": {"x": anchor[0], "y": anchor[1]},
        "pivot": {"x": anchor[0], "y": anchor[1]},
        "anchoredPosition": {"x": pos[0], "y": pos[1]}, "sizeDelta": {"x": size[0], "y": size[1]}}}


def backing(alpha=0.45):
    """A dark translucent plate behind a HUD element, so it reads on any sky."""
    return {"type": "Image", "fields": {"color": {"r": 0.05, "g": 0.04, "b": 0.08, "a": alpha},
                                        "raycastTarget": False}}


def write_nuts_counter():
    """The nuts counter: a nut icon and the balance on a dark plate, at the top right."""
    write(NUTS_COUNTER, {"objects": [
        {"id": "root", "name": "Nuts Counter", "components": [
            corner_rect((1, 1), (-40, -40), (280, 110)), backing()]},
        {"id": "icon", "name": "Nut Icon", "parent": "root", "components": [
            corner_rect((0, 0.5), (14, 0), (86, 86)),
            {"type": "Image", "fields": {"sprite": "ui/nut.png", "raycastTarget": False}}]},
        {"id": "count", "name": "Count", "parent": "root", "components": [
            corner_rect((1, 0.5), (-22, 0), (150, 100)),
            {"type": "Text", "fields": {"text": "0", "fontSize": 72, "alignment": 5,
                                        "raycastTarget": False}},
            # A picked nut flies here from the track before the count punches.
            {"type": "CurrencyView", "fields": {"type": 0, "durationOnChange": 0.3,
                                                "scaleOnChange": 1.2, "flight": NUT_FLIGHT}}]},
    ]})


def oops_label():
    o = label("oops", "Oops Label", "fall", "Oops!", (0, 0), (800, 200), 140)
    o["components"][1]["fields"]["color"] = {"r": 1, "g": 0.5, "b": 0.3, "a": 1}
    return {**o, "active": False}


def game_hud(data, have_dances):
    """The game window during play: pause at the top left, the level number over a progress
    bar at the top, the nuts at the top right, and "Oops!" after a fall into a gap."""
    hud = [
        {"id": "pause", "name": "Pause Button", "parent": "content", "components": [
            corner_rect((0, 1), (40, -40), (150, 150)),
            {"type": "Image", "fields": {"color": {"r": 1, "g": 0.75, "b": 0.2, "a": 1},
                                         "raycastTarget": True}},
            {"type": "Button"}, open_window(data["Pause"], False), back_button()]},
        label("pause_label", "Label", "pause", "II", (0, 0), (150, 150), 64),
        {"id": "level", "name": "Level Label", "parent": "content", "components": [
            corner_rect((0.5, 1), (0, -40), (400, 90)),
            {"type": "Text", "fields": {"text": "Level", "fontSize": 64, "alignment": 4,
                                        "color": {"r": 1, "g": 1, "b": 1, "a": 1},
                                        "raycastTarget": False}},
            {"type": "LevelView"}]},
        {"id": "progress", "name": "Progress Bar", "parent": "content", "components": [
            corner_rect((0.5, 1), (0, -150), (400, 34)), backing(0.5),
            {"type": "LevelProgress", "fields": {"fill": "fill"}}]},
        {"id": "fill", "name": "Progress Fill", "parent": "progress", "components": [
            rect((0, 0), (0, 1)),
            {"type": "Image", "fields": {"color": {"r": 1, "g": 0.75, "b": 0.2, "a": 1},
                                         "raycastTarget": False}}]},
        # Above the tutorial's hint, below the top bar.
        {"id": "fall", "name": "Fall Notice", "parent": "content", "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 560), (800, 200)),
            {"type": "FallNotice", "fields": {"notice": "oops", "depth": 1.5}}]},
        oops_label(),
    ]
    if have_dances:
        hud.append(nuts_counter())
    return hud


def back_button():
    """Marks the button that "back" (Escape, a phone's back) presses on its window."""
    return {"type": "BackButton"}


def open_window(data, close=True):
    return {"type": "OpenWindowButton", "fields": {"window": data, "closeCurrentWindow": close}}


def fitting_canvas(fields):
    """A canvas whose 1080 x 1920 reference fits in the safe area of any screen shape: portrait
    screens match its width, wider ones its height."""
    return {**fields, "referenceResolution": {"x": 1080, "y": 1920}, "matchWidthOrHeight": 0,
            "screenMatchMode": 1}


# ---- the settings window -----------------------------------------------------------------

SETTINGS_WINDOW = "data/windows/Settings Window.asset.json"


def settings_button(close_current, pos=(-400, 820), text="\u2699", size=(160, 160)):
    """The button that opens the settings window: a gear in the corner of the start window, a
    row of the pause window (which stays beneath it)."""
    return button("settings", "Settings Button", "content", text, pos,
                  [open_window(SETTINGS_WINDOW, close_current)], size=size)


def setting_row(oid, text, setting, y):
    """A label and the toggle of one on/off setting (0 sound, 1 music, 2 haptics)."""
    return [label(f"{oid}_label", f"{text} Label", "content", text, (-140, y), (520, 140), 64),
            {"id": oid, "name": f"{text} Toggle", "parent": "content", "components": [
                rect((0.5, 0.5), (0.5, 0.5), (300, y), (140, 140)),
                {"type": "Image", "fields": {"color": {"r": 0.92, "g": 0.92, "b": 0.92, "a": 1},
                                             "raycastTarget": True}},
                {"type": "Toggle"}, {"type": "SettingToggle", "fields": {"setting": setting}}]}]


def write_settings_window():
    prefab = "prefabs/windows/SettingsWindow.prefab.json"
    write(SETTINGS_WINDOW, {"id": "Settings", "windowPrefab": prefab})
    content = [label("title", "Title", "content", "Settings", (0, 560))]
    content += setting_row("sound", "Sound", 0, 320)
    content += setting_row("music", "Music", 1, 140)
    content += setting_row("haptics", "Haptics", 2, -40)
    content.append(label("volume_label", "Volume Label", "content", "Volume", (0, -220),
                         (520, 120), 64))
    content.append({"id": "volume", "name": "Volume Slider", "parent": "content", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, -340), (680, 56)),
        {"type": "Image", "fields": {"color": {"r": 0.35, "g": 0.35, "b": 0.4, "a": 1},
                                     "raycastTarget": True}},
        {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 1}},
        {"type": "VolumeSlider"}]})
    # Back leads where the window came from: the start or the pause window.
    content += button("close", "Close Settings", "content", "Back", (0, -600),
                      [{"type": "ReturnWindowButton"}, back_button()])
    write(prefab, window_prefab("SettingsWindow", {"r": 0.1, "g": 0.15, "b": 0.3, "a": 0.92},
                                content))
    return SETTINGS_WINDOW


def write_windows(have_dances):
    if have_dances:
        write_nuts_counter()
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
    start += settings_button(True)
    write(prefabs["Start"], window_prefab("StartWindow", {"r": 0.35, "g": 0.2, "b": 0.2, "a": 0.35},
                                          start))

    write(prefabs["Game"], window_prefab("GameWindow", {"r": 0, "g": 0, "b": 0, "a": 0},
                                         game_hud(data, have_dances)))

    pause = [label("title", "Title", "content", "Pause", (0, 400))]
    pause += button("resume", "Resume Button", "content", "Resume", (0, 0),
                    [open_window(data["Game"]), back_button()])
    pause += button("restart", "Restart Button", "content", "Restart", (0, -220),
                    [{"type": "RestartLevelButton", "fields": {"afterLose": False}}])
    pause += settings_button(False, (0, -440), "Settings", (560, 160))
    write(prefabs["Pause"], window_prefab("PauseWindow", {"r": 0, "g": 0, "b": 0, "a": 0.55},
                                          pause, [{"type": "TimeScaleEnabler"}]))

    # The finish character dances in the middle of the picture: the titles sit on a plate at
    # the top and Next near the bottom, and no veil dims the dance.
    win = [{"id": "titles", "name": "Titles Plate", "parent": "content", "components": [
               rect((0.5, 0.5), (0.5, 0.5), (0, 690), (760, 300)), backing(0.35)]},
           label("level", "Level Label", "titles", "Level", (0, 70), extra=[{"type": "LevelView"}]),
           label("title", "Title", "titles", "Completed!", (0, -70))]
    win += button("next", "Next Button", "content", "Next", (0, -700), [{"type": "NextLevelButton"}])
    win.append(window_music("content", MUSIC["music_finish"], music=True, volume=0.6))
    write(prefabs["Win"], window_prefab("WinWindow", {"r": 0, "g": 0, "b": 0, "a": 0}, win))

    lose = [label("title", "Title", "content", "Failed", (0, 360))]
    lose += button("retry", "Retry Button", "content", "Retry", (0, -300),
                   [{"type": "RestartLevelButton", "fields": {"afterLose": True}}])
    lose.append(window_music("content", SOUND["lose_tune"]))
    write(prefabs["Lose"], window_prefab("LoseWindow", {"r": 0.55, "g": 0.15, "b": 0.2, "a": 0.35},
                                         lose))

    listed = [data["Win"], data["Lose"], data["Game"], data["Pause"], write_settings_window()]
    if have_dances:
        listed.append(DANCES_WINDOW)
    write("prefabs/windows/WindowsController.prefab.json", {"objects": [
        {"name": "WindowsController", "components": [
            {"type": "WindowsController", "fields": {
                "canvas": "prefabs/windows/MainCanvas.prefab.json", "createAllWindows": True,
                "firstWindowData": data["Start"], "windowsData": listed}}]}]})
    write("prefabs/windows/MainCanvas.prefab.json", {"objects": [
        {"name": "Main Canvas", "components": [
            {"type": "Canvas", "fields": fitting_canvas({"sortingOrder": 10})}]}]})
    return data
