"""Where each sound is (tools/gen_sounds.py writes them into assets/sounds/) and the
components that place them in content: a SoundSource, and a SoundOnEvent that plays it when
a notable event of the run happens."""

SOUND = {name: f"sounds/{name}.wav" for name in [
    "grab_pop", "release_whoosh", "land_thud", "land_squash", "nut_ding", "obstacle_hit",
    "win_jingle", "lose_tune", "button_click", "purchase", "window_open", "window_close"]}
MUSIC = {name: f"sounds/{name}.ogg" for name in ["music_play", "music_finish"]}

# A landing at least this fast (world units per second, downward) is a hard one.
HARD_LANDING_SPEED = 10.5


def source(sound, **fields):
    return {"type": "SoundSource", "fields": {"sound": sound, **fields}}


def on_event(event, **fields):
    return {"type": "SoundOnEvent", "fields": {"event": event, **fields}}


def event_sound(oid, name, parent, event, sound, source_fields=None, **event_fields):
    """An object that plays `sound` on each `event`."""
    return {"id": oid, "name": name, "parent": parent,
            "components": [source(sound, **(source_fields or {})), on_event(event, **event_fields)]}


def click_call(oid):
    """An authored call that plays the SoundSource on object `oid`."""
    return {"target": oid, "component": "SoundSource", "method": "Play"}
