"""The finish character: the hamster of assets/prefabs/Hamster.prefab.json as a puppet without
physics (its skeleton, with each ragdoll body's looks on the bone that body follows) that the
animator poses: it cheers and dances the chosen dance at the finish. Derived from the hamster's
prefab as the generator has just written it, so it looks as the player's hamster does."""
import json
import os

from .common import DANCES_CONTAINER, output, write

HAMSTER = "prefabs/Hamster.prefab.json"
FINISH_HAMSTER = "prefabs/FinishHamster.prefab.json"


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


def write_finish_hamster():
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
            o["name"] = "Finish Hamster"
            o["components"] = [
                {"type": "Animator", "fields": {"builtinController": "Hamster"}},
                {"type": "HamsterController", "fields": {"movementDuration": 2}},
                {"type": "DanceSetter", "fields": {"container": DANCES_CONTAINER,
                                                   "anim": "Hamster"}}]
        out.append(o)
    for body in (o for o in objects if o.get("parent") == "Ragdoll"):
        bone = follows[body["id"]]
        looks = [c for c in body.get("components", []) if c["type"] == "ShapeRenderer"]
        offset = [round(a - b, 4) for a, b in zip(at(body["id"]), at(bone))]
        out.append({"id": f"{body['id']}_Looks", "name": f"{body['name']} Looks",
                    "parent": bone, "position": offset, "components": looks})
    # What hangs on a body (the ears) hangs on that body's looks, as it is.
    out += [dict(o, parent=f"{o['parent']}_Looks") for o in objects if o.get("parent") in bodies]
    write(FINISH_HAMSTER, {"objects": out})
    return FINISH_HAMSTER
