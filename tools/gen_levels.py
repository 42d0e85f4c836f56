#!/usr/bin/env python3
"""Writes the game's content: the track tile templates (assets/prefabs/tiles/), the level
screens (assets/prefabs/windows/, assets/data/windows/), the boot, tutorial and level scenes
(assets/scenes/), the hamster's prefab (assets/prefabs/Hamster.prefab.json) and the build list
(assets/build.json).

The pieces live in tools/levels/: looks (the palette and shapes), tiles (the templates),
windows (the screens), dances (the dances window), effects (the pooled effect objects and the pool), finish (the finish
character, from the hamster's prefab), scenes (a level scene around its tiles, the boot scene),
tuning (which tiles each level is made of) and hamster (its skeleton, ragdoll and looks). Each
level scene holds a TilesManager whose start tiles
are the level's own mix, ending with the finish tile, and whose main tiles are plain runs
drawn at random for the track beyond the finish.

Run it from anywhere: python3 tools/gen_levels.py
With --check it writes into a scratch folder and fails unless every file matches the
checked-in one byte for byte (the test suite runs it so).
"""
import filecmp
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from levels.common import DANCES_WINDOW, NUT_PREFAB, ROOT, output, write  # noqa: E402
from levels.dances import write_dances_window  # noqa: E402
from levels.effects import write_effects  # noqa: E402
from levels.finish import write_dance_preview_hamster, write_finish_hamster  # noqa: E402
from levels.hamster import write_hamster  # noqa: E402
from levels.scenes import level_scene, write_boot_scene  # noqa: E402
from levels.tiles import write_tiles  # noqa: E402
from levels.tuning import LEVEL_KEYS, TUTORIAL, level_mix  # noqa: E402
from levels.windows import write_windows  # noqa: E402


def main():
    have_nuts = os.path.exists(os.path.join(ROOT, NUT_PREFAB))
    have_dances = os.path.exists(os.path.join(ROOT, DANCES_WINDOW))
    write_hamster()
    effects = write_effects()
    write_finish_hamster()  # from the hamster just written
    if have_dances:
        write_dance_preview_hamster()
        write_dances_window()
    tiles = write_tiles(have_nuts, effects)
    windows = write_windows(have_dances)
    run_out = [tiles["Run"], tiles["RunLong"]]
    write_boot_scene()

    write("scenes/Tutorial.scene.json",
          level_scene([tiles[k] for k in TUTORIAL], run_out, windows, effects, True, have_dances))
    scenes = ["scenes/Boot.scene.json", "scenes/Tutorial.scene.json"]
    mixes = {}
    for index, key in enumerate(LEVEL_KEYS):
        mix = level_mix(key, index)
        mixes[key] = mix
        write(f"scenes/Level_{key}.scene.json",
              level_scene([tiles[k] for k in mix], run_out, windows, effects, False, have_dances))
        scenes.append(f"scenes/Level_{key}.scene.json")
    scenes.append("scenes/Playground.scene.json")
    write("build.json", {"scenes": scenes})
    # Every level a different mix.
    assert len({tuple(m) for m in mixes.values()}) == len(mixes)


def check():
    """Generates into a scratch folder; returns the files that differ from the assets."""
    with tempfile.TemporaryDirectory() as scratch:
        output["root"] = scratch
        main()
        return [rel for rel in output["written"]
                if not os.path.exists(os.path.join(ROOT, rel))
                or not filecmp.cmp(os.path.join(scratch, rel), os.path.join(ROOT, rel), False)]


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        stale = check()
        for rel in stale:
            print(f"gen_levels: assets/{rel} differs from what the generator writes")
        sys.exit(1 if stale else 0)
    if sys.argv[1:]:
        sys.exit("usage: gen_levels.py [--check]")
    main()
