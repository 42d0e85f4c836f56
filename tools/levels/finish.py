"""The hamster as a puppet without physics (its skeleton, with each ragdoll body's looks on the
bone that body follows) that the animator poses: the finish character, which cheers and dances
the chosen dance at the finish, and the dancer of the dances window. Derived from the hamster's
prefab as the generator has just written it, so they look as the player's hamster does."""
import json
import os

from .common import DANCE_PREVIEW_HAMSTER, DANCES_CONTAINER, output, write
from .looks import CYLINDER, look

HAMSTER = "prefabs/Hamster.prefab.json"
FINISH_HAMSTER = "prefabs/FinishHamster.prefab.json"
STAGE = (0.95, 0.78, 0.35)  # the dances window's stage under the dancer's feet


def world_positions(objects):
    by_id = {o["id"]: o for o in objects}
    cache = {}

    def at(oid):
        if oid not in cache:
            o = by_id[oid]
            p = o.get("position", [0, 0, 0])
            base = at(o["parent"]) if o.get("parent") else [0, 0, 0]
            cache[oid] = [base[k] + p[k] for k in range(3)]
        return cache[oid]
    return at


def puppet(name, components, shadows=True):
    """The hamster's skeleton with each ragdoll body's looks on the bone that body follows, and
    `components` on its root."""
    with open(os.path.join(output["root"], HAMSTER)) as f:
        objects = json.load(f)["objects"]
    at = world_positions(objects)
    master = next(c for o in objects for c in o.get("components", [])
                  if c["type"] == "RagdollMaster")
    follows = {m["rigidbody"]: m["target"] for m in master["fields"]["muscles"]}
    bodies = {o["id"] for o in objects if o.get("parent") == "Ragdoll"}
    skeleton = [o for o in objects if o["id"] != "Ragdoll" and o.get("parent") != "Ragdoll"
                and o.get("parent") not in bodies]
    out = []
    for o in skeleton:
        o = {k: v for k, v in o.items() if k not in ("components", "layer")}
        if o["id"] == "Hamster":
            o["name"] = name
            o["components"] = components
        out.append(o)
    for body in (o for o in objects if o.get("parent") == "Ragdoll"):
        bone = follows[body["id"]]
        looks = [c for c in body.get("components", []) if c["type"] == "ShapeRenderer"]
        offset = [round(a - b, 4) for a, b in zip(at(body["id"]), at(bone))]
        out.append({"id": f"{body['id']}_Looks", "name": f"{body['name']} Looks",
                    "parent": bone, "position": offset, "components": looks})
    # What hangs on a body (the ears) hangs on that body's looks, as it is.
    out += [dict(o, parent=f"{o['parent']}_Looks") for o in objects if o.get("parent") in bodies]
    if not shadows:
        out = [dict(o, components=[without_shadow(c) for c in o["components"]])
               if "components" in o else o for o in out]
    return {"objects": out}


def without_shadow(component):
    if component["type"] != "ShapeRenderer":
        return component
    return {**component, "fields": {**component["fields"], "castShadows": False}}


def write_finish_hamster():
    write(FINISH_HAMSTER, puppet("Finish Hamster", [
        {"type": "Animator", "fields": {"builtinController": "Hamster"}},
        {"type": "HamsterController", "fields": {"movementDuration": 2}},
        {"type": "DanceSetter", "fields": {"container": DANCES_CONTAINER, "anim": "Hamster"}}]))
    return FINISH_HAMSTER


def write_dance_preview_hamster():
    """The dancer of the dances window: it stands in front of the camera, on a small stage, so
    its looks cast no shadow onto the track beyond; it dances in real time, as the window's
    pop runs."""
    prefab = puppet("Dance Preview Hamster", [
        {"type": "Animator", "fields": {"builtinController": "Hamster", "updateMode": 1}}],
        shadows=False)
    prefab["objects"].append({"id": "Floor", "name": "Dance Floor", "parent": "Hamster",
                              "components": [look(CYLINDER, [1.0, 0.08, 0.7], STAGE,
                                                  center=(0, -0.04, 0), emission=0.15,
                                                  shadows=False)]})
    write(DANCE_PREVIEW_HAMSTER, prefab)
    return DANCE_PREVIEW_HAMSTER
