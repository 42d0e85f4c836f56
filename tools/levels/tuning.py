"""Which tiles each level is made of. Levels grow longer and harder with their key: more
hookable sections, fewer plain runs between them, and the harder kinds from the middle on.
Every five levels bring something new, first in an easy form as the level's first section:
6-10 a bar swinging on a rotation tween, 11-15 obstacles walking across the landing, 16-20 a
landing that pulses on a scale tween, 21-25 a car carrying whoever holds its bar, and 26-30
mix them all."""
import random

LEVEL_KEYS = [k for k in range(1, 31) if k != 13]
TUTORIAL = ["Start", "Run", "TutorialRope1", "Run", "Run", "TutorialRope2", "Run", "Finish"]

# The mechanic each block of five levels brings: (first key, easy tile, tile).
NEW = [(6, "SwingEasy", "Swing"), (11, "PatrolEasy", "Patrol"), (16, "PulseEasy", "Pulse"),
       (21, "CarryEasy", "Carry")]


# After a throw the hamster lands off its feet and slides: two plain runs (20 units) before
# the next section let a late throw come to rest and the hamster get up; one run is a tight
# spot that only a well-timed throw leaves room for. Tight spots per level, by key.
def tight_spots(key):
    return 0 if key <= 10 else 1 if key <= 17 else 2 if key <= 25 else 3


# Which draw of its tiles each level takes (0 when not listed): picked by playing the draws with
# the human-like player (nutrun check-levels --human --seeds 20) for a curve that falls gently,
# and by the window sweep (check-levels --windows) for draws where no release is a dead end.
VARIANTS = {9: 1, 11: 3, 12: 5, 14: 7, 15: 3, 18: 1, 19: 3, 23: 1, 24: 2, 25: 3, 26: 1, 27: 7,
            28: 3, 29: 9, 30: 1}


def level_mix(key, index):
    """The tile keys of level `key` (its place `index` in the ascending order sets how hard)."""
    rng = random.Random(1000 + key + 7919 * VARIANTS.get(key, 0))
    sections = 3 + index // 3                      # 3 at level 1, 12 at level 30
    kinds = ["Rope", "Lift", "Nuts"]
    if index >= 2:
        kinds.append("Spline")
    if index >= 5:
        kinds.append("Obstacle")
    if index >= 9:
        kinds.append("Deadly")
    kinds += [tile for first, _, tile in NEW if key >= first]
    new = [(first, easy, tile) for first, easy, tile in NEW if first <= key < first + 5]
    chosen = []
    last = None
    for s in range(sections):
        kind = rng.choice([k for k in kinds if k != last])
        if s == 0:
            if new:
                # The new thing comes first: in its easy form on the block's first level.
                first, easy, tile = new[0]
                kind = easy if key == first else tile
            else:
                kind = ["Rope", "Lift", "Spline"][index % 3] if index >= 2 else "Rope"
        elif new and s == sections // 2:
            kind = new[0][2]  # and once more, halfway
        chosen.append(kind)
        last = kind
    tight = set(rng.sample(range(1, sections), min(tight_spots(key), sections - 1)))
    mix = ["Start", "Run"]
    for s, kind in enumerate(chosen):
        mix.append(kind)
        mix += ["Run"] if s + 1 in tight else ["Run", "Run"]
    mix += ["Finish"]
    return mix
