"""The looks the player can wear, for make_assets.py: the low-poly cages of their pieces (smoothed when they
load) and, per look, the colours of the body and limbs and the parts of its piece. A piece is modelled in
the space of the rig part it rides on: "head" parts in the head's (the neck at the origin, the head's
middle 0.22 up, about 0.25 round, the face towards +z), "back" parts in the torso's (the waist at the
origin, the shoulders about 0.8 up, the back about 0.22 behind). The order is the catalog's, the free look
first; the ids are the game's look ids."""
import math


def signed_volume(positions, faces):
    total = 0.0
    for face in faces:
        a = positions[face[0]]
        for b, c in zip((positions[i] for i in face[1:-1]), (positions[i] for i in face[2:])):
            total += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                      a[2] * (b[0] * c[1] - b[1] * c[0]))
    return total / 6.0


def surface(rings):
    """A closed cage through rings of points, each joined to the next; a ring of one point is a pole. Every
    face winds the same way, turned over as a whole when the cage would face inward, so profiles that fold
    back on themselves (a brim, a dented crown) come out right."""
    positions, index_rings = [], []
    for ring in rings:
        index_rings.append(list(range(len(positions), len(positions) + len(ring))))
        positions += [[round(c, 4) for c in point] for point in ring]
    faces = []
    for lower, upper in zip(index_rings, index_rings[1:]):
        n = max(len(lower), len(upper))
        for i in range(n):
            j = (i + 1) % n
            if len(lower) == 1:
                faces.append([lower[0], upper[j], upper[i]])
            elif len(upper) == 1:
                faces.append([lower[i], lower[j], upper[0]])
            else:
                faces.append([lower[i], lower[j], upper[j], upper[i]])
    if signed_volume(positions, faces) < 0:
        faces = [list(reversed(face)) for face in faces]
    return {"positions": positions, "faces": faces}


def circle(radius, y, segments, sx=1.0, sz=1.0, z=0.0):
    if radius == 0:
        return [(0.0, y, z)]
    return [(radius * sx * math.sin(2 * math.pi * (i + 0.5) / segments), y,
             z + radius * sz * math.cos(2 * math.pi * (i + 0.5) / segments)) for i in range(segments)]


def turned(profile, segments, sx=1.0, sz=1.0, bend=None):
    """A cage turned about the y axis from (radius, height) pairs, bottom to top; `bend` moves each point."""
    rings = [circle(r, y, segments, sx, sz) for r, y in profile]
    if bend:
        rings = [[bend(*p) for p in ring] for ring in rings]
    return surface(rings)


def swept(path, radii, segments):
    """A tube along `path` (points) with a radius per point; a radius of 0 closes it in a pole."""
    rings = []
    for k, (point, radius) in enumerate(zip(path, radii)):
        ahead = path[min(k + 1, len(path) - 1)]
        behind = path[max(k - 1, 0)]
        t = [ahead[i] - behind[i] for i in range(3)]
        length = math.sqrt(sum(c * c for c in t))
        t = [c / length for c in t]
        # a side and an up across the path, from whichever axis the path runs least along
        helper = (0.0, 0.0, 1.0) if abs(t[2]) < 0.9 else (1.0, 0.0, 0.0)
        s = [t[1] * helper[2] - t[2] * helper[1], t[2] * helper[0] - t[0] * helper[2],
             t[0] * helper[1] - t[1] * helper[0]]
        norm = math.sqrt(sum(c * c for c in s))
        s = [c / norm for c in s]
        u = [t[1] * s[2] - t[2] * s[1], t[2] * s[0] - t[0] * s[2], t[0] * s[1] - t[1] * s[0]]
        if radius == 0:
            rings.append([tuple(point)])
            continue
        ring = []
        for i in range(segments):
            a = 2 * math.pi * i / segments
            ring.append(tuple(point[j] + radius * (math.cos(a) * s[j] + math.sin(a) * u[j]) for j in range(3)))
        rings.append(ring)
    return surface(rings)


def cape():
    """A curved band hanging down the back from the shoulders, wrapping round them at the top and flaring
    out at the hem."""
    rings = []
    layout = [(0.86, 0.17, -0.12), (0.76, 0.3, -0.2), (0.4, 0.33, -0.27), (0.0, 0.37, -0.33),
              (-0.3, 0.41, -0.38)]
    thickness = 0.06
    for y, half_width, back in layout:
        outer = [(half_width * x, y, back + 0.16 * x * x) for x in (-1.0, -0.35, 0.35, 1.0)]
        inner = [(x, y, z + thickness) for x, y, z in reversed(outer)]
        rings.append(outer + inner)
    top = rings[0]
    bottom = rings[-1]
    middle = lambda ring: tuple(sum(p[i] for p in ring) / len(ring) for i in range(3))
    return surface([[middle(top)]] + rings + [[middle(bottom)]])


def crown(segments=10):
    rings = [[(0.0, 0.36, 0.0)], circle(0.2, 0.355, segments), circle(0.215, 0.44, segments)]
    points = circle(0.228, 0.0, segments)
    rings.append([(x, 0.585 if i % 2 == 0 else 0.47, z) for i, (x, _, z) in enumerate(points)])
    rings += [circle(0.175, 0.47, segments), [(0.0, 0.43, 0.0)]]
    return surface(rings)


def hat_dome(low, high, radius):
    """A cap over the top of the head, from `low` up to `high`."""
    return turned([(0, low + 0.01), (radius, low), (radius - 0.01, low + 0.3 * (high - low)),
                   (radius * 0.93, low + 0.55 * (high - low)), (radius * 0.62, high - 0.03), (0, high)], 10)


def wizard_tip(x, y, z):
    # the cone sags backwards towards its tip
    return (x, y, z - 0.9 * max(0.0, y - 0.5) ** 2)


def cowboy_brim(x, y, z):
    # the brim rolls up at the sides, more the further out
    return (x, y + 1.5 * max(0.0, abs(x) - 0.2) ** 2, z)


CAGES = {
    "LookHair": hat_dome(0.27, 0.525, 0.285),
    "LookQuiff": swept([(0, 0.43, 0.05), (0, 0.52, 0.13), (0, 0.54, 0.22), (0, 0.5, 0.3)],
                       [0.1, 0.08, 0.05, 0], 6),
    "LookCapDome": hat_dome(0.33, 0.545, 0.285),
    "LookDisc": turned([(0, -1.0), (0.85, -1.0), (1.0, -0.55), (1.0, 0.55), (0.85, 1.0), (0, 1.0)], 12),
    "LookEar": turned([(0, 0.0), (0.55, 0.06), (0.62, 0.42), (0.46, 0.82), (0, 1.0)], 8, sz=0.4),
    "LookSpike": turned([(0, -0.15), (0.75, 0.0), (0.5, 0.5), (0, 1.25)], 6, sx=0.55),
    "LookWizardHat": turned([(0, 0.37), (0.47, 0.355), (0.48, 0.39), (0.27, 0.405), (0.23, 0.48),
                             (0.16, 0.6), (0.085, 0.74), (0, 0.88)], 10, bend=wizard_tip),
    "LookCape": cape(),
    "LookHelmet": hat_dome(0.29, 0.55, 0.295),
    "LookHorn": swept([(0.2, 0.39, 0.0), (0.33, 0.42, 0.02), (0.41, 0.52, 0.04), (0.43, 0.63, 0.05),
                       (0.42, 0.7, 0.05)], [0.07, 0.06, 0.045, 0.025, 0], 6),
    "LookToque": turned([(0, 0.345), (0.245, 0.335), (0.255, 0.5), (0.31, 0.56), (0.35, 0.66), (0.31, 0.76),
                         (0.16, 0.8), (0, 0.81)], 10),
    "LookCowboyHat": turned([(0, 0.34), (0.45, 0.33), (0.48, 0.355), (0.44, 0.375), (0.23, 0.385),
                             (0.215, 0.5), (0.17, 0.58), (0, 0.545)], 12, sz=1.1, bend=cowboy_brim),
    "LookCrown": crown(),
}
CAGES["LookHornL"] = {"positions": [[-x, y, z] for x, y, z in CAGES["LookHorn"]["positions"]],
                      "faces": [list(reversed(f)) for f in CAGES["LookHorn"]["faces"]]}


def part(name, cage, color, position=(0, 0, 0), rotation=None, scale=None, children=()):
    return {"name": name, "cage": cage, "color": color, "position": position, "rotation": rotation,
            "scale": scale, "children": list(children)}


def mohawk():
    spikes = []
    for i, (angle, size) in enumerate([(28, 0.8), (5, 1.0), (-20, 1.05), (-45, 0.95), (-70, 0.8)]):
        a = math.radians(angle)
        spikes.append(part("Spike%d" % (i + 1), "LookSpike", "#6EE83A",
                           position=(0, 0.22 + 0.225 * math.cos(a), 0.225 * math.sin(a)),
                           rotation=(angle, 0, 0), scale=(0.16 * size, 0.27 * size, 0.15 * size)))
    return spikes


def ears():
    found = []
    for side, x in (("L", -1), ("R", 1)):
        inner = part("Inner", "LookEar", "#F27EBF", position=(0, 0.1, 0.16), scale=(0.62, 0.78, 0.62))
        found.append(part("Ear" + side, "LookEar", "#FFFFFF", position=(0.1 * x, 0.38, -0.02),
                          rotation=(-8, 0, -14 * x), scale=(0.17, 0.5, 0.17), children=[inner]))
    return found


LOOKS = [
    {"id": "classic", "torso": "#3D7DF2", "arms": "#3D7DF2", "legs": "#3A3F58",
     "head": [part("Hair", "LookHair", "#8A5232"), part("Quiff", "LookQuiff", "#8A5232")]},
    {"id": "cap", "torso": "#E8453C", "arms": "#E8453C", "legs": "#2E4A7D",
     "head": [part("Cap", "LookCapDome", "#E8453C"),
              part("Brim", "LookDisc", "#E8453C", position=(0, 0.37, 0.24), rotation=(8, 0, 0),
                   scale=(0.2, 0.03, 0.17))]},
    {"id": "bunny", "torso": "#F7B2D0", "arms": "#F7B2D0", "legs": "#FFFFFF", "head": ears()},
    {"id": "punk", "torso": "#26262E", "arms": "#26262E", "legs": "#8A1F3A", "head": mohawk()},
    {"id": "wizard", "torso": "#5B3FA8", "arms": "#5B3FA8", "legs": "#3A2A6E",
     "head": [part("Hat", "LookWizardHat", "#4B3AA8"),
              part("Band", "LookDisc", "#FFD33D", position=(0, 0.44, 0), scale=(0.25, 0.03, 0.25))]},
    {"id": "hero", "torso": "#1FA3A3", "arms": "#1FA3A3", "legs": "#26262E",
     "back": [part("Cape", "LookCape", "#E0312F")]},
    {"id": "viking", "torso": "#8A5A32", "arms": "#8A5A32", "legs": "#4A5A3A",
     "head": [part("Helmet", "LookHelmet", "#9AA0A8"), part("HornR", "LookHorn", "#F2E6C8"),
              part("HornL", "LookHornL", "#F2E6C8")]},
    {"id": "chef", "torso": "#F4F4F0", "arms": "#F4F4F0", "legs": "#3B3B44",
     "head": [part("Toque", "LookToque", "#F4F4F0")]},
    {"id": "cowboy", "torso": "#C8823A", "arms": "#C8823A", "legs": "#2E4A7D",
     "head": [part("Hat", "LookCowboyHat", "#6B3E1E")]},
    {"id": "royal", "torso": "#B3243A", "arms": "#B3243A", "legs": "#F4D58D",
     "head": [part("Crown", "LookCrown", "#FFC400"),
              part("Jewel", "LookDisc", "#E0312F", position=(0, 0.405, 0.215), rotation=(90, 0, 0),
                   scale=(0.045, 0.02, 0.045))]},
]
