"""The short-lived effect objects and the object pool that serves them: the templates
(assets/prefabs/effects/), one pool entry each (assets/data/pool/) and the pool controller's
template that the boot scene installs. Every effect is handed out by the pool and goes back
by itself (PooledEffect), so no effect object is made while a level plays."""
from .common import write
from .looks import CONFETTI
from .windows import rect

WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}  # the nut sprite shows in its own colours
POOL_PREFAB = "prefabs/pool/ObjectPoolController.prefab.json"


def particles(**fields):
    return {"type": "ParticleEffect", "fields": fields}


def pooled_effect(name, lifetime, effects):
    """A template of one object with its particle effects and the component that plays them
    when handed out and returns the object after `lifetime` seconds."""
    ids = [f"fx{k}" for k in range(len(effects))]
    return {"objects": [
        {"id": "root", "name": name, "components": [{"type": "PooledEffect", "fields": {
            "lifetime": lifetime, "effects": ids}}]},
        *[{"id": i, "name": f"{name} Particles", "parent": "root", "components": [e]}
          for i, e in zip(ids, effects)]]}


def dust(big):
    # Faint and low: the puffs add up where they overlap (drawn additively), so a few thin
    # ones read as a cloud at the feet and leave the hamster (and its squash) in sight.
    puff = particles(burstCount=16 if big else 10, lifetime=0.6 if big else 0.45,
                     startSpeed=3.0 if big else 2.2, spread=85, radius=0.3,
                     gravity=-0.4, drag=3, startSize=0.35 if big else 0.28,
                     endSize=0.75 if big else 0.55,
                     startColor={"r": 0.85, "g": 0.78, "b": 0.62, "a": 0.3},
                     endColor={"r": 0.85, "g": 0.78, "b": 0.62, "a": 0})
    return pooled_effect("Hard Dust" if big else "Dust", 0.8, [puff])


def whoosh():
    # A stream of pale streaks left behind the thrown hamster.
    trail = particles(burstCount=0, rate=45, duration=0.55, lifetime=0.35, startSpeed=0.4,
                      spread=180, radius=0.2, drag=1, startSize=0.22, endSize=0.02,
                      startColor={"r": 1, "g": 1, "b": 1, "a": 0.55},
                      endColor={"r": 0.7, "g": 0.85, "b": 1, "a": 0})
    return pooled_effect("Whoosh", 1.0, [trail])


def hit():
    flash = particles(burstCount=30, lifetime=0.45, startSpeed=6, spread=180, drag=3,
                      startSize=0.35, endSize=0.05,
                      startColor={"r": 1, "g": 0.95, "b": 0.5, "a": 1},
                      endColor={"r": 1, "g": 0.25, "b": 0.1, "a": 0})
    stars = particles(burstCount=8, lifetime=0.8, startSpeed=2.5, spread=60, gravity=3,
                      startSize=0.25, endSize=0.15,
                      startColor={"r": 1, "g": 1, "b": 1, "a": 1},
                      endColor={"r": 1, "g": 1, "b": 1, "a": 0})
    return pooled_effect("Hit", 1.0, [flash, stars])


def confetti(k):
    burst = particles(burstCount=40, lifetime=1.8, startSpeed=4.5, spread=35, gravity=3.0,
                      drag=0.8, startSize=0.22, endSize=0.14, startColor=CONFETTI[k % 3],
                      endColor={**CONFETTI[(k + 1) % 3], "a": 0})
    return pooled_effect(f"Confetti {k}", 2.0, [burst])


def nut_flight():
    """The coin flight: a canvas over the level screens with one acorn image that a tween
    carries from the pickup to the counter while it shrinks a little."""
    return {"objects": [
        {"id": "root", "name": "Nut Flight", "components": [
            {"type": "Canvas", "fields": {"sortingOrder": 20,
                                          "referenceResolution": {"x": 1080, "y": 1920},
                                          "matchWidthOrHeight": 0}},
            {"type": "CurrencyFlight", "fields": {"move": "mover", "extraTweens": ["nut"]}}]},
        # The mover's rect is anchored at the canvas's bottom-left corner, so its anchored
        # position is a point of the canvas.
        {"id": "mover", "name": "Mover", "parent": "root", "components": [
            rect((0, 0), (0, 0), (0, 0), (96, 96)),
            {"type": "MoveAnchoredTween", "fields": {"duration": 0.55, "easeType": 8}}]},
        {"id": "nut", "name": "Nut", "parent": "mover", "components": [
            rect((0, 0), (1, 1)),
            {"type": "Image", "fields": {"color": WHITE, "sprite": "ui/nut.png",
                                         "raycastTarget": False}},
            {"type": "ScaleTween", "fields": {"duration": 0.55, "easeType": 5,
                                              "startScale": [1.4, 1.4, 1],
                                              "endScale": [0.7, 0.7, 1]}}]},
    ]}


def write_effects():
    """Writes the templates, the pool entries and the pool; returns the entries by key."""
    templates = {"NutFlight": (nut_flight(), 6), "Dust": (dust(False), 3),
                 "HardDust": (dust(True), 2), "Whoosh": (whoosh(), 2), "Hit": (hit(), 1),
                 **{f"Confetti{k}": (confetti(k), 1) for k in range(3)}}
    entries = {}
    for key, (prefab, count) in templates.items():
        path = f"prefabs/effects/{key}.prefab.json"
        write(path, prefab)
        entries[key] = f"data/pool/{key}.asset.json"
        write(entries[key], {"initCount": count, "prefab": path})
    write(POOL_PREFAB, {"objects": [{"name": "ObjectPoolController", "components": [
        {"type": "ObjectPoolController", "fields": {"dataList": list(entries.values())}}]}]})
    return entries
