"""Which tiles each level is made of. Levels grow longer and harder with their key: more
hookable sections, fewer plain runs between them, and the harder kinds from the middle on."""
import random

LEVEL_KEYS = [k for k in range(1, 31) if k != 13]
TUTORIAL = ["Start", "Run", "TutorialRope1", "Run", "Run", "TutorialRope2", "Run", "Finish"]


def level_mix(key, index):
    """The tile keys of level `key` (its place `index` in the ascending order sets how hard)."""
    rng = random.Random(1000 + key)
    sections = 3 + index // 3                      # 3 at level 1, 12 at level 30
    kinds = ["Rope", "Lift", "Nuts"]
    if index >= 2:
        kinds.append("Spline")
    if index >= 5:
        kinds.append("Obstacle")
    if index >= 9:
        kinds.append("Deadly")
    runs_between = 2 if index < 6 else 1 if index < 18 else 0
    mix = ["Start", "Run"]
    last = None
    for s in range(sections):
        kind = rng.choice([k for k in kinds if k != last])
        if s == 0:
            kind = ["Rope", "Lift", "Spline"][index % 3] if index >= 2 else "Rope"
        mix.append(kind)
        last = kind
        mix += ["Run"] * runs_between
        if runs_between == 0 and kind in ("Rope", "Deadly", "Spline") and rng.random() < 0.5:
            mix.append("Run")
    mix += ["Run", "Finish"]
    return mix
