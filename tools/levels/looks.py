"""How things are drawn: the palette and the ShapeRenderer parts of grounds, obstacles, ropes,
bars, the glow of a hookable in reach and the finish gate."""

BOX, SPHERE, CAPSULE, CYLINDER = 0, 1, 2, 3
GRASS = [(0.47, 0.72, 0.32), (0.43, 0.67, 0.30)]
EARTH, KERB = (0.62, 0.45, 0.30), (0.95, 0.93, 0.86)
DANGER, DANGER_STRIPE = (0.92, 0.16, 0.12), (1.0, 0.85, 0.15)
BAR = (0.25, 0.55, 0.95)
CONFETTI = [{"r": 1.0, "g": 0.45, "b": 0.2, "a": 1}, {"r": 1.0, "g": 0.9, "b": 0.3, "a": 1},
            {"r": 0.35, "g": 0.7, "b": 1.0, "a": 1}]
ROPE = [(0.80, 0.62, 0.38), (0.66, 0.48, 0.28)]


def look(shape, size, color, center=(0, 0, 0), rotation=(0, 0, 0), emission=0.0, shadows=True):
    """A ShapeRenderer: how an object is drawn (sizes are diameters and full lengths)."""
    return {"type": "ShapeRenderer", "fields": {"castShadows": shadows,
        "shape": shape, "size": {"x": size[0], "y": size[1], "z": size[2]},
        "center": {"x": center[0], "y": center[1], "z": center[2]},
        "rotation": {"x": rotation[0], "y": rotation[1], "z": rotation[2]},
        "color": {"r": color[0], "g": color[1], "b": color[2], "a": 1}, "emission": emission}}


def ground_looks(length, deadly, shade):
    """A grass slab on earth with pale kerbs; a deadly floor glows danger red instead."""
    # The ground takes shadows and casts none: nothing below it shows them, and a shadow
    # map without it is cheap to draw.
    if deadly:
        return [look(BOX, [8, 1, length], DANGER, emission=0.25, shadows=False),
                *[look(BOX, [8.02, 0.1, 0.5], DANGER_STRIPE, center=(0, 0.46, z - length / 2 + 0.5),
                       shadows=False) for z in range(0, int(length), 2)]]
    return [look(BOX, [8, 0.2, length], GRASS[shade % 2], center=(0, 0.4, 0), shadows=False),
            look(BOX, [8, 0.8, length], EARTH, center=(0, -0.1, 0), shadows=False),
            look(BOX, [0.3, 0.24, length], KERB, center=(-3.85, 0.42, 0), shadows=False),
            look(BOX, [0.3, 0.24, length], KERB, center=(3.85, 0.42, 0), shadows=False)]


def danger_looks(size):
    """An obstacle: danger red with yellow bands."""
    bands = max(1, int(size[0] / 1.0) // 2)
    return [look(BOX, size, DANGER)] + [
        look(BOX, [min(0.5, size[0] / 3), size[1] + 0.02, size[2] + 0.02], DANGER_STRIPE,
             center=(-size[0] / 2 + (2 * k + 1) * size[0] / (2 * bands + 1) + 0.25, 0, 0))
        for k in range(bands)]


def rope_looks(length):
    """The rope as a chain of short segments in two colours, with a knot at its end."""
    segments = 10
    seg = length / segments
    return [look(CYLINDER, [0.16, seg * 0.92, 0.16], ROPE[k % 2],
                 center=(0, length / 2 - seg * (k + 0.5), 0)) for k in range(segments)] + [
        look(SPHERE, [0.3, 0.3, 0.3], (0.60, 0.42, 0.24), center=(0, -length / 2, 0))]


def bar_looks():
    return [look(CYLINDER, [0.16, 2.0, 0.16], BAR, rotation=(0, 0, 90)),
            look(SPHERE, [0.24, 0.24, 0.24], (0.9, 0.9, 0.95), center=(-1, 0, 0)),
            look(SPHERE, [0.24, 0.24, 0.24], (0.9, 0.9, 0.95), center=(1, 0, 0))]


GLOW = (1.0, 0.86, 0.25)


def highlight_looks(shape, size, center=(0, 0, 0), rotation=(0, 0, 0)):
    """The glow a hookable shows while a press would grab it: a bright shell a little larger
    than the part the hands take."""
    return [look(shape, size, GLOW, center=center, rotation=rotation, emission=1.0,
                 shadows=False)]


def finish_gate_looks():
    """Two posts and a glowing chequered banner over the lane."""
    return [look(CYLINDER, [0.3, 3.2, 0.3], (0.95, 0.95, 0.95), center=(-3.8, 0.6, 0)),
            look(CYLINDER, [0.3, 3.2, 0.3], (0.95, 0.95, 0.95), center=(3.8, 0.6, 0))] + [
        look(BOX, [0.95, 0.5, 0.12], (1, 1, 1) if (k + row) % 2 == 0 else (0.1, 0.1, 0.1),
             center=(-3.325 + 0.95 * k, 1.85 + 0.5 * row, 0), emission=0.4)
        for k in range(8) for row in range(2)]
