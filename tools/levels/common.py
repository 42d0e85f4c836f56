"""What every content file shares: where the assets are, the layers, the paths of the files
other content points at, and the writer that lays each JSON file out the same way."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
GROUND, PLAYER, RAGDOLL, HOOKABLE = 8, 9, 10, 11
NUT_PREFAB = "prefabs/pickups/Nut.prefab.json"
DANCES_WINDOW = "data/windows/Dances Window.asset.json"
DANCES_CONTAINER = "data/dances/Dances Container.asset.json"
DANCE_PREVIEW_HAMSTER = "prefabs/DancePreviewHamster.prefab.json"
NUTS_COUNTER = "prefabs/ui/NutsCounter.prefab.json"
NUT_FLIGHT = "data/pool/NutFlight.asset.json"  # the pool's entry of a nut flying to it


# Where files are written (the assets, or a scratch folder for --check) and what was written.
output = {"root": ROOT, "written": []}


def write(rel, data, sort_keys=False):
    path = os.path.join(output["root"], rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, sort_keys=sort_keys)
        f.write("\n")
    output["written"].append(rel)


def box(size, trigger=False, center=None):
    fields = {"size": size, "isTrigger": trigger}
    if center:
        fields["center"] = center
    return {"type": "BoxCollider", "fields": fields}
