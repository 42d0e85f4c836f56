"""The dances window: a small stage at the top where a hamster dances the dance of the row
last tapped, the rows below it (name, price, state, buy or choose), the nuts and the way back.
Its data asset is assets/data/windows/Dances Window.asset.json."""
from .common import DANCE_PREVIEW_HAMSTER, DANCES_CONTAINER, DANCES_WINDOW, write
from .sounds import SOUND, event_sound
from .windows import back_button, corner_rect, haptic_button, nuts_counter, open_window, rect, \
    window_prefab, with_sounds

DANCES_PREFAB = "prefabs/windows/DancesWindow.prefab.json"
DANCE_ITEM = "prefabs/windows/DanceItem.prefab.json"
START_WINDOW = "data/windows/Start Window.asset.json"
PANEL = {"r": 0.12, "g": 0.1, "b": 0.2, "a": 0.85}
CLEAR = {"r": 0, "g": 0, "b": 0, "a": 0}
# Canvas units from the top: the title band, then the stage the dancer stands on, then the rows.
TITLE_BAND, STAGE_HEIGHT, ROW_HEIGHT = 270, 540, 190


def text(size, align=4, color=None, value=None):
    fields = {"fontSize": size, "alignment": align, "raycastTarget": False}
    if value is not None:
        fields = {"text": value, **fields}
    if color:
        fields["color"] = color
    return {"type": "Text", "fields": fields}


def face(color, raycast=True):
    return {"type": "Image", "fields": {"color": color, "raycastTarget": raycast}}


def preview_call():
    """A row's button that also shows the row's dance on the stage."""
    return {"target": "root", "component": "PreviewDanceButton", "method": "Preview"}


def row_button(oid, name, caption, color, behaviours):
    return [
        {"id": oid, "name": name, "parent": "root", "components": [
            corner_rect((1, 0.5), (-30, 0), (260, 120)), face(color),
            {"type": "Button", "fields": {"onClick": [preview_call()]}}]
            + haptic_button() + behaviours},
        {"name": "Label", "parent": oid, "components": [rect((0, 0), (1, 1)), text(48, value=caption)]},
    ]


def write_dance_item():
    """One row; tapping it (anywhere but its buttons, which do too) shows its dance."""
    objects = [
        {"id": "root", "name": "Dance Item", "components": [
            {"type": "RectTransform", "fields": {
                "anchorMin": {"x": 0, "y": 1}, "anchorMax": {"x": 1, "y": 1},
                "pivot": {"x": 0.5, "y": 1}, "anchoredPosition": {"x": 0, "y": 0},
                "sizeDelta": {"x": 0, "y": 160}}},
            face({"r": 0.1, "g": 0.08, "b": 0.06, "a": 0.6}), {"type": "Button"},
            {"type": "PreviewDanceButton"}] + haptic_button() + [
            {"type": "DanceItemView", "fields": {
                "nameLabel": "name", "costLabel": "cost", "stateLabel": "state",
                "buyButton": "buy", "chooseButton": "choose", "previewButton": "root",
                "previewedColor": {"r": 0.42, "g": 0.3, "b": 0.1, "a": 0.9}}}]},
        {"id": "name", "name": "Name", "parent": "root", "components": [
            corner_rect((0, 0.5), (30, 30), (380, 80)), text(56, 3)]},
        {"id": "cost", "name": "Cost", "parent": "root", "components": [
            corner_rect((0, 0.5), (30, -40), (380, 56)),
            text(40, 3, {"r": 1, "g": 0.85, "b": 0.45, "a": 1})]},
        {"id": "state", "name": "State", "parent": "root", "components": [
            rect((0.5, 0.5), (0.5, 0.5), (40, 0), (240, 80)), text(44)]},
    ]
    objects += row_button("buy", "Buy", "Buy", {"r": 0.3, "g": 0.65, "b": 0.25, "a": 1}, [
        {"type": "BuyDanceButton", "fields": {"onBought": [
            {"target": "buy", "component": "ActivateHaptic", "method": "Activate", "argument": 1}]}}])
    objects += row_button("choose", "Choose", "Choose", {"r": 0.25, "g": 0.45, "b": 0.8, "a": 1},
                          [{"type": "SelectDanceButton"}])
    # Every button of the row clicks, as the windows' buttons do.
    write(DANCE_ITEM, with_sounds({"objects": objects}))


def write_dances_window():
    write_dance_item()
    write(DANCES_WINDOW, {"id": "Dances", "windowPrefab": DANCES_PREFAB})
    content = [
        # The title and the nuts on a band across the top...
        {"id": "top", "name": "Title Band", "parent": "content", "components": [
            {"type": "RectTransform", "fields": {
                "anchorMin": {"x": 0, "y": 1}, "anchorMax": {"x": 1, "y": 1},
                "pivot": {"x": 0.5, "y": 1}, "sizeDelta": {"x": 0, "y": TITLE_BAND}}},
            face(PANEL, False)]},
        {"name": "Title", "parent": "top", "components": [
            corner_rect((0.5, 1), (0, -150), (800, 110)), text(80, value="Dances")]},
        dict(nuts_counter(), parent="top"),
        # ...then the stage, left clear so the dancer in front of the camera shows...
        {"id": "stage", "name": "Stage", "parent": "content", "components": [
            corner_rect((0.5, 1), (0, -TITLE_BAND - 20), (900, STAGE_HEIGHT - 20))]},
        # ...and the rows and the way back on a panel down to the bottom.
        {"id": "panel", "name": "Rows Panel", "parent": "content", "components": [
            {"type": "RectTransform", "fields": {
                "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
                "anchoredPosition": {"x": 0, "y": -(TITLE_BAND + STAGE_HEIGHT) / 2},
                "sizeDelta": {"x": 0, "y": -(TITLE_BAND + STAGE_HEIGHT)}}},
            face(PANEL, False)]},
        {"id": "list", "name": "Dances List", "parent": "panel", "components": [
            {"type": "RectTransform", "fields": {
                "anchorMin": {"x": 0, "y": 1}, "anchorMax": {"x": 1, "y": 1},
                "pivot": {"x": 0.5, "y": 1}, "anchoredPosition": {"x": 0, "y": -20},
                "sizeDelta": {"x": -80, "y": 4 * ROW_HEIGHT}}},
            {"type": "DancesList", "fields": {"container": DANCES_CONTAINER,
                                              "itemPrefab": DANCE_ITEM, "rowHeight": ROW_HEIGHT}}]},
        {"id": "close", "name": "Close Dances", "parent": "panel", "components": [
            corner_rect((0.5, 0), (0, 140), (520, 140)),
            face({"r": 0.85, "g": 0.55, "b": 0.2, "a": 1}), {"type": "Button"}]
            + haptic_button() + [open_window(START_WINDOW), back_button()]},
        {"name": "Label", "parent": "close", "components": [
            rect((0, 0), (1, 1)), text(56, value="Back")]},
    ]
    preview = {"type": "DancePreview", "fields": {
        "container": DANCES_CONTAINER, "character": DANCE_PREVIEW_HAMSTER, "area": "stage",
        "characterHeight": 1.55, "footroom": 0.12, "turn": 20, "tilt": 12}}
    prefab = window_prefab("DancesWindow", CLEAR, content, [preview])
    prefab["objects"].insert(1, event_sound("purchase", "Purchase Sound", "root", "purchase",
                                            SOUND["purchase"]))
    write(DANCES_PREFAB, prefab)
    return DANCES_WINDOW
