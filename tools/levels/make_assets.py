#!/usr/bin/env python3
"""Writes the game's templates: the character rig (player and bots), the bomb and its effects, the five
levels, the materials they use, the low-poly cages of the rounded parts (smoothed when they load) and the
main scene with its interface. Run it after changing a layout
here; its output under assets/ is committed, so the build needs no Python. The sound records of the main
scene are kept as they stand in assets/Scenes/Main.json. Given a folder, it writes there instead (the
tests compare that with assets/)."""
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # no cache folder beside the sources
import looks  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
ROOT = sys.argv[1] if len(sys.argv) > 1 else SOURCE
RESOURCES = os.path.join(ROOT, "Resources")
materials = {}


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def material(color, shader="Lit", two_sided=False):
    """The path of a material of that colour, written once."""
    name = "Materials/%s%s%s" % (shader, color.lstrip("#").upper(), "Both" if two_sided else "")
    materials[name] = {"shader": shader, "colors": {"_Color": color}}
    if two_sided:
        materials[name]["floats"] = {"_Cull": 0}
    return name


# --- mesh cages ------------------------------------------------------------------------------------
# Coarse control shapes, smoothed by one Catmull-Clark step when a template loads (a second step would
# quadruple the triangles the software renderer has to set up, for little rounder a shape at this size). Each matches the
# size of the basic shape it stands in for (the capsule 2 tall and 1 across, the sphere 1 across), so the
# parts keep their scales; the smoothed surface lies a little inside its cage, hence cages a little big.
cages = {}


def oriented(positions, face, outward):
    """The face turned so that the cross product of its first two edges points along `outward`."""
    a, b, c = (positions[i] for i in face[:3])
    u = [b[k] - a[k] for k in range(3)]
    v = [c[k] - a[k] for k in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    return face if sum(n[k] * outward[k] for k in range(3)) >= 0 else list(reversed(face))


def lathe(name, profile, segments, flatten=1.0):
    """A cage turned about the y axis: `profile` lists (radius, height) from bottom to top, a radius of 0
    being a pole. `flatten` squeezes it along z."""
    positions, rings = [], []
    for radius, y in profile:
        if radius == 0:
            rings.append([len(positions)])
            positions.append([0.0, y, 0.0])
            continue
        ring = []
        for i in range(segments):
            angle = 2 * math.pi * (i + 0.5) / segments
            ring.append(len(positions))
            positions.append([round(radius * math.sin(angle), 4), y, round(radius * math.cos(angle) * flatten, 4)])
        rings.append(ring)
    middle = (profile[0][1] + profile[-1][1]) / 2
    faces = []
    for lower, upper in zip(rings, rings[1:]):
        for i in range(segments):
            if len(lower) == 1:
                face = [lower[0], upper[i], upper[(i + 1) % segments]]
            elif len(upper) == 1:
                face = [lower[i], lower[(i + 1) % segments], upper[0]]
            else:
                face = [lower[i], lower[(i + 1) % segments], upper[(i + 1) % segments], upper[i]]
            center = [sum(positions[j][k] for j in face) / len(face) for k in range(3)]
            faces.append(oriented(positions, face, [center[0], center[1] - middle, center[2]]))
    cages[name] = {"positions": positions, "faces": faces}
    return "Meshes/" + name


def flat_ring(name, inner, outer, segments):
    """A flat ring facing up, for marks on the ground; not smoothed."""
    positions, faces = [], []
    for i in range(segments):
        angle = 2 * math.pi * i / segments
        for radius in (inner, outer):
            positions.append([round(radius * math.sin(angle), 4), 0.0, round(radius * math.cos(angle), 4)])
    for i in range(segments):
        j = (i + 1) % segments
        faces.append(oriented(positions, [2 * i, 2 * i + 1, 2 * j + 1, 2 * j], [0, 1, 0]))
    cages[name] = {"positions": positions, "faces": faces}
    return "Meshes/" + name


LIMB = lathe("Limb", [(0, -1.04), (0.48, -0.9), (0.54, -0.4), (0.54, 0.4), (0.48, 0.9), (0, 1.04)], 6)
TORSO = lathe("Torso", [(0, -1.06), (0.54, -0.94), (0.58, -0.2), (0.54, 0.55), (0.44, 0.96), (0, 1.08)], 8)
HEAD = lathe("Head", [(0, -0.56), (0.46, -0.4), (0.58, 0.02), (0.48, 0.4), (0, 0.58)], 8)
EYE = lathe("Eye", [(0, -0.56), (0.56, -0.2), (0.56, 0.2), (0, 0.56)], 6)
BALL = lathe("Ball", [(0, -0.58), (0.48, -0.42), (0.6, 0.0), (0.48, 0.42), (0, 0.58)], 8)
# flat faces with a tight rim, so the coin stays a coin after smoothing
COIN = lathe("Coin", [(0, -1.0), (0.44, -1.0), (0.55, -0.88), (0.57, -0.5), (0.57, 0.5), (0.55, 0.88),
                      (0.44, 1.0), (0, 1.0)], 8)
RING = flat_ring("Ring", 0.86, 1.0, 32)


def rounded(name, cage, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None):
    """A visible part drawn from a cage that is smoothed when it loads."""
    return obj(name, position=position, scale=scale, rotation=rotation,
               components=[{"type": "MeshRenderer", "mesh": cage, "materials": [material(color)]},
                           {"type": "SmoothMesh", "iterations": 1}])


def obj(name, children=(), components=(), tag=None, layer=None, position=None, rotation=None, scale=None,
        active=None, ident=None):
    node = {"name": name}
    if ident:
        node["id"] = ident
    if tag:
        node["tag"] = tag
    if layer:
        node["layer"] = layer
    if active is not None:
        node["active"] = active
    transform = {}
    if position is not None:
        transform["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        transform["rotation"] = list(rotation)
    if scale is not None:
        transform["scale"] = list(scale)
    if transform:
        node["transform"] = transform
    if components:
        node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


def shape(name, mesh, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, shader="Lit"):
    """A visible primitive with no collider."""
    return obj(name, position=position, scale=scale, rotation=rotation,
               components=[{"type": "MeshRenderer", "mesh": mesh, "materials": [material(color, shader)]}])


def block(name, position, size, color, tag=None, layer=None, ident=None, extra=(), mesh="Cube"):
    """A solid box that shows itself: the collider on the object, the mesh on a scaled child."""
    return obj(name, tag=tag, layer=layer, position=position, ident=ident,
               components=[{"type": "BoxCollider", "size": list(size)}] + list(extra),
               children=[shape("Mesh", mesh, color, scale=size)])


def particles(name, position=(0, 0, 0), tag=None, ident=None, **fields):
    component = {"type": "ParticleEffect"}
    component.update(fields)
    return obj(name, tag=tag, ident=ident, position=position, components=[component])


# --- characters ------------------------------------------------------------------------------------

def limbs(body_color, skin="#F2C9A0", pants="#3A3F58"):
    """The parts the animation clips and the ragdoll know, from the hips up, on the turntable that turns the
    figure to show a look off while the body stays as it stands."""
    return obj("Turntable", position=(0, 0.95, 0), children=[obj("Hips", children=[
        obj("Body", position=(0, 0.05, 0), children=[
            rounded("Mesh", TORSO, body_color, position=(0, 0.35, 0), scale=(0.55, 0.45, 0.4)),
            obj("Head", position=(0, 0.72, 0), children=[
                rounded("Mesh", HEAD, skin, position=(0, 0.22, 0), scale=(0.46, 0.46, 0.46)),
                rounded("EyeL", EYE, "#1B1B1B", position=(-0.09, 0.27, 0.2), scale=(0.07, 0.09, 0.05)),
                rounded("EyeR", EYE, "#1B1B1B", position=(0.09, 0.27, 0.2), scale=(0.07, 0.09, 0.05)),
            ]),
            obj("ArmL", position=(-0.34, 0.62, 0), children=[
                rounded("Mesh", LIMB, body_color, position=(0, -0.28, 0), scale=(0.16, 0.32, 0.16))]),
            obj("ArmR", position=(0.34, 0.62, 0), children=[
                rounded("Mesh", LIMB, body_color, position=(0, -0.28, 0), scale=(0.16, 0.32, 0.16))]),
        ]),
        obj("LegL", position=(-0.14, 0, 0), children=[
            rounded("Mesh", LIMB, pants, position=(0, -0.45, 0), scale=(0.2, 0.47, 0.2))]),
        obj("LegR", position=(0.14, 0, 0), children=[
            rounded("Mesh", LIMB, pants, position=(0, -0.45, 0), scale=(0.2, 0.47, 0.2))]),
    ])])


def darker(color, factor):
    """The colour with its channels scaled down, for labels that must stand out on light ground."""
    channels = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02X" % int(c * factor) for c in channels)


def character(root_name, character_name, tag, color, is_player):
    stars = particles("StunVfx", position=(0, 2.05, 0), tag="StunVfx", looping=True, rate=14, lifetime=0.6,
                      speed=1.2, spreadAngle=70, startSize=0.16, endSize=0.05, startColor="#FFE45C",
                      endColor="#FFE45C00")
    children = [limbs(color), obj("BombPlace", tag="BombPlace", position=(0, 2.25, 0)), stars,
                obj("FootL", ident=character_name + "FootL", position=(-0.14, 0.02, 0.05)),
                obj("FootR", ident=character_name + "FootR", position=(0.14, 0.02, 0.05))]
    components = [
        {"type": "RigidBody", "mass": 1, "isKinematic": not is_player, "useGravity": is_player,
         "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "BlobShadow", "radius": 0.6, "strength": 0.6},
        # The touch volume: passes, pick-ups, coins and plates are trigger contacts.
        {"type": "CapsuleCollider", "radius": 0.5, "height": 1.8, "center": [0, 0.9, 0], "isTrigger": True},
        {"type": "AnimationController"},
        {"type": "CharAnimator"},
        {"type": "CharCollecter"},
        {"type": "AnimationEventController", "leftF": {"ref": character_name + "FootL"},
         "rightF": {"ref": character_name + "FootR"}},
    ]
    if is_player:
        # The bots steer round the player's body and never walk into it.
        components += [{"type": "CharMovement"}, {"type": "NavObstacle", "radius": 0.4}]
    else:
        components += [{"type": "Bot"}, {"type": "NavAgent", "speed": 3.4, "radius": 0.35, "acceleration": 14}]
        children.append(obj("NameLabel", position=(0, 2.7, 0),
                            components=[{"type": "WorldText", "text": "", "size": 0.36,
                                         "color": darker(color, 0.55)},
                                        {"type": "NameLabel", "avoid": ["CollectibleSection", "PlayersLeft"]}]))
    return obj(root_name, components=[{"type": "RagdollController", "mass": 1}], children=[
        obj(character_name, tag=tag, layer="Character", components=components, children=children)])


BOT_COLORS = ["#E84A5F", "#F6A545", "#58C472", "#A06CD5", "#F27EBF", "#4FC3D9", "#A47551"]


def bot(index, position, rotation_y=180):
    root = character("BotRoot%d" % index, "Bot%d" % index, "Bot", BOT_COLORS[index - 1], False)
    root["transform"] = {"position": list(position), "rotation": [0, rotation_y, 0]}
    return root


# --- looks -----------------------------------------------------------------------------------------

def look_part(part):
    node = rounded(part["name"], "Meshes/" + part["cage"], part["color"], position=part["position"],
                   scale=part["scale"] or (1, 1, 1), rotation=part["rotation"])
    if part["children"]:
        node["children"] = [look_part(child) for child in part["children"]]
    return node


def look(outfit):
    """A look as the dresser reads it: the colours on its root, the piece's parts under "OnHead" and
    "OnBack" in the space of the part each rides on. No part has a collider or a shadow: a look is worn,
    it never plays."""
    children = []
    for holder, key in (("OnHead", "head"), ("OnBack", "back")):
        if outfit.get(key):
            children.append(obj(holder, children=[look_part(p) for p in outfit[key]]))
    return obj("Look", components=[{"type": "Outfit", "torso": outfit["torso"], "arms": outfit["arms"],
                                    "legs": outfit["legs"]}], children=children)


# --- the bomb and its effects ----------------------------------------------------------------------

def explosion():
    """The blast, a child of the bomb until it goes off: the fireball, a flash, a shockwave ring on the
    ground at the blast radius (3), smoke, sparks and debris. It removes itself once all have played."""
    return obj("Explosion", ident="explode", components=[
        {"type": "ParticleEffect", "burst": 50, "rate": 0, "duration": 0.3, "lifetime": 0.6, "speed": 7,
         "speedSpread": 0.5, "spreadAngle": 180, "startSize": 1.0, "endSize": 0.25, "startColor": "#FFC04D",
         "endColor": "#A0200A00", "worldSpace": True, "destroyWhenDone": True}], children=[
        particles("Flash", burst=1, rate=0, duration=0.05, lifetime=0.3, speed=0, speedSpread=0,
                  startSize=5.0, endSize=8.0, startColor="#FFFFFF", endColor="#FFE08000", worldSpace=True),
        # the bomb is held 2.25 above its carrier's feet: the ring goes off on the ground below
        obj("Shockwave", position=(0, -2.2, 0), components=[
            {"type": "ParticleEffect", "burst": 1, "rate": 0, "duration": 0.05, "lifetime": 0.45, "speed": 0,
             "speedSpread": 0, "spreadAngle": 0, "startSize": 0.4, "endSize": 3.0, "startColor": "#FFF4D0E6",
             "endColor": "#FFB04000", "mesh": RING, "material": material("#FFFFFF", "Unlit", True)}]),
        particles("Smoke", burst=10, rate=0, duration=0.2, lifetime=1.5, speed=1.8, speedSpread=0.6,
                  spreadAngle=100, emitRadius=0.6, startSize=0.9, endSize=2.4, startColor="#4A4650C8",
                  endColor="#9A969C00", gravity=-0.9, worldSpace=True),
        particles("Sparks", burst=45, rate=0, duration=0.1, lifetime=0.55, speed=12, speedSpread=0.5,
                  spreadAngle=180, startSize=0.14, endSize=0.04, startColor="#FFF6C0",
                  endColor="#FF7A1A00", gravity=10, worldSpace=True),
        obj("Debris", components=[
            {"type": "ParticleEffect", "burst": 9, "rate": 0, "duration": 0.05, "lifetime": 1.1, "speed": 7,
             "speedSpread": 0.4, "spreadAngle": 70, "startSize": 0.2, "endSize": 0.14, "startColor": "#FFFFFF",
             "endColor": "#FFFFFF", "gravity": 14, "worldSpace": True, "mesh": "Cube", "spin": 520,
             "material": material("#3B3B44")}]),
    ])


def bomb():
    fuse = particles("Fuse", position=(0, 0.55, 0), ident="fuse", looping=True, rate=40, lifetime=0.35,
                     speed=1.6, spreadAngle=40, startSize=0.12, endSize=0.02, startColor="#FFD24A",
                     endColor="#FF5A1F00")
    return obj("Bomb", tag="Bomb", components=[
        {"type": "Bomb", "fuse": {"ref": "fuse"}, "explode": {"ref": "explode"}},
        {"type": "RigidBody", "isKinematic": True, "useGravity": False},
        {"type": "SphereCollider", "radius": 0.45, "isTrigger": True},
        {"type": "SoundSource", "clip": "Sounds/Fuse", "loop": True, "volume": 0.5},
        {"type": "BlobShadow", "radius": 0.4, "strength": 0.45},
    ], children=[
        rounded("Shell", BALL, "#26262E", scale=(0.7, 0.7, 0.7)),
        shape("Cap", "Cylinder", "#8A8A92", position=(0, 0.36, 0), scale=(0.2, 0.12, 0.2)),
        shape("Wick", "Cylinder", "#C8A165", position=(0, 0.47, 0), scale=(0.05, 0.12, 0.05)),
        obj("PickUpRegion", children=[obj("Halo", scale=(1.3, 1.3, 1.3), components=[
            {"type": "MeshRenderer", "mesh": BALL, "materials": [material("#FFF2A880", "Transparent")]},
            {"type": "SmoothMesh", "iterations": 1}])]),
        fuse, explosion(),
    ])


CONFETTI_COLORS = ["#FFD33D", "#FF5FA2", "#4FC3F7", "#7CE38B", "#B98CFF"]


def confetti():
    """The win stage's burst over the player, in a few colours; it removes itself once played."""
    pieces = [particles("Confetti%d" % (i + 1), position=(0, 1.2, 0), playOnCreate=True, burst=36, rate=0,
                        duration=0.05, lifetime=2.4, speed=8.5, speedSpread=0.35, spreadAngle=38,
                        startSize=0.2, endSize=0.14, startColor=color, endColor=color[:7] + "00", gravity=6,
                        worldSpace=True)
              for i, color in enumerate(CONFETTI_COLORS)]
    return obj("Confetti", components=[{"type": "ParticleEffect", "playOnCreate": True, "burst": 0, "rate": 0,
                                        "duration": 0.05, "lifetime": 0.05, "destroyWhenDone": True}],
               children=pieces)


def flat_sprite(name, sprite, color, size, height=0.03):
    return obj(name, position=(0, height, 0), rotation=(90, 0, 0),
               components=[{"type": "SpriteRenderer", "sprite": sprite, "color": color, "size": list(size)}])


def bomb_zone():
    return obj("BombZone", components=[{"type": "BombZoneController"}],
               children=[flat_sprite("Sprite", "Sprites/zone", "#FFFFFFE6", (2, 2), 0.04)])


def footprint():
    return obj("Footprint", components=[{"type": "FeetFadeOut"}],
               children=[flat_sprite("Sprite", "Sprites/footprint", "#00000080", (0.22, 0.34))])


def hit_burst():
    return obj("Hit", components=[{"type": "ParticleEffect", "playOnCreate": True, "burst": 18, "rate": 0,
                                   "duration": 0.3, "lifetime": 0.35, "speed": 3.5, "spreadAngle": 180,
                                   "startSize": 0.25, "endSize": 0.05, "startColor": "#FFFFFF",
                                   "endColor": "#FFE06600"}])


# --- levels ----------------------------------------------------------------------------------------

PLATFORM_TOP = 0.2  # the player's spawn height stands on it


def ground(name, center, size, color):
    x, z = center
    w, d = size
    return block(name, (x, PLATFORM_TOP - 0.5, z), (w, 1.0, d), color, tag="Platform")


def wall(name, position, size, color="#5B6C8F", ident=None):
    x, z = position
    w, h, d = size
    return block(name, (x, PLATFORM_TOP + h / 2, z), (w, h, d), color, layer="Wall", ident=ident)


def trap(name, position, radius=0.4):
    x, z = position
    # Tall enough that nobody can step onto it: it has to be walked around.
    return obj(name, tag="Trap", position=(x, PLATFORM_TOP + 0.5, z),
               components=[{"type": "BoxCollider", "size": [radius * 2, 1.0, radius * 2]}],
               children=[shape("Base", "Cylinder", "#3B3B44", position=(0, -0.35, 0), scale=(radius * 2.2, 0.3, radius * 2.2)),
                         shape("Spike", "Cube", "#D64545", position=(0, 0.1, 0), rotation=(45, 0, 45),
                               scale=(radius * 1.1, radius * 1.1, radius * 1.1))])


def coin(index, position):
    x, z = position
    return obj("Coin%d" % index, tag="Coin", position=(x, PLATFORM_TOP + 0.7, z),
               components=[{"type": "SphereCollider", "radius": 0.45, "isTrigger": True},
                           {"type": "AnimationController", "defaultClip": "CoinSpin"},
                           {"type": "CoinAnimationController"}],
               children=[rounded("Mesh", COIN, "#FFD33D", rotation=(90, 0, 0), scale=(0.55, 0.08, 0.55)),
                         obj("Shadow", position=(0, -0.7, 0),
                             components=[{"type": "BlobShadow", "radius": 0.35, "strength": 0.4}])])


def plate(index, position, moves, destination):
    x, z = position
    plate_id = "plate%d" % index
    return obj("Plate%d" % index, ident=plate_id, position=(x, PLATFORM_TOP, z),
               components=[{"type": "BoxCollider", "size": [1.4, 0.6, 1.4], "center": [0, 0.3, 0],
                            "isTrigger": True},
                           {"type": "TriggerController", "myTrigger": {"ref": plate_id + "top"},
                            "myTriggered": {"ref": moves}, "destination": list(destination)}],
               children=[obj("Top", ident=plate_id + "top", position=(0, 0.0, 0), components=[
                   {"type": "MeshRenderer", "mesh": "Cylinder", "materials": [material("#E0C341")]}],
                   scale=(1.2, 0.06, 1.2))])


def spawn_points(points):
    return [obj("BombSpawnPoint%d" % (i + 1), tag="BombSpawnPoint", position=(x, PLATFORM_TOP, z))
            for i, (x, z) in enumerate(points)]


def nav_surface():
    """Paths keep a margin beyond the characters' bodies (radius 0.35), so that a bot rounding a trap or a
    wall corner on its path does not graze it."""
    return {"type": "NavSurface", "agentRadius": 0.55}


def level(number, mood, parts, bots, points):
    return obj("Level%d" % number, components=[{"type": "LevelMood", "moodMain": mood,
                                                "fogDistanceStart": 28, "fogDistanceEnd": 90}],
               children=[obj("NavMesh", tag="NavMesh", components=[nav_surface()])] + parts +
               spawn_points(points) + bots)


def ring_points(radius, count, offset=0.0):
    return [(round(radius * math.sin(offset + 2 * math.pi * i / count), 2),
             round(radius * math.cos(offset + 2 * math.pi * i / count), 2)) for i in range(count)]


# The layouts get harder one after the other through two things above all. The number of bots: the
# blasts mostly take two at a time, so an odd number leaves the player alone with the last bot, passing the
# bomb to and fro, which the player loses far more often than not. And how far the bots' safe points lie
# from the middle: bots that flee to the rim are hard to catch with the bomb. scripts/balance measures it.


def level1():
    """The first match: two bots, so one blast that misses the player wins it."""
    parts = [ground("Ground", (0, 0), (16, 16), "#7FC8A9")]
    parts += [coin(i + 1, p) for i, p in enumerate([(-4, 2), (4, 2), (0, 5), (-5, -5), (5, -5)])]
    bots = [bot(1, (-4, PLATFORM_TOP, 4)), bot(2, (4, PLATFORM_TOP, 4))]
    return level(1, "#4FA3E0", parts, bots, ring_points(6, 6))


def level2():
    parts = [ground("Ground", (0, 0), (18, 18), "#E8C39E")]
    parts += [wall("WallNorth", (0, 4), (5, 2, 0.6)), wall("WallSouth", (0, -6.5), (5, 2, 0.6)),
              wall("WallWest", (-5, 0), (0.6, 2, 5)), wall("WallEast", (5, 0), (0.6, 2, 5))]
    parts += [coin(i + 1, p) for i, p in enumerate([(-7, 7), (7, 7), (7, -7), (-7, -7), (0, 0)])]
    bots = [bot(1, (-6, PLATFORM_TOP, 6)), bot(2, (6, PLATFORM_TOP, 6)), bot(3, (-6, PLATFORM_TOP, -6)),
            bot(4, (6, PLATFORM_TOP, -6))]
    # Safe points well inside the walls: a fleeing bot stays within reach.
    return level(2, "#E07A5F", parts, bots, ring_points(4.9, 8, 0.39))


def level3():
    parts = [ground("Ground", (0, 0), (18, 18), "#B7B5E4")]
    parts += [trap("Trap%d" % (i + 1), p) for i, p in enumerate([(-3.5, 3.5), (3.5, 3.5), (0, -1), (-5, -5.5),
                                                                  (5, -5.5)])]
    parts += [wall("Pillar1", (-6, 0), (1.2, 2, 1.2)), wall("Pillar2", (6, 0), (1.2, 2, 1.2))]
    # Two walls that shield a bot from a blast now and then, so a blast takes one bot instead of two.
    parts += [wall("WallNorth", (0, 5), (4, 2, 0.6)), wall("WallSouth", (0, -6), (4, 2, 0.6))]
    parts += [coin(i + 1, p) for i, p in enumerate([(0, 3.5), (-3.5, -3), (3.5, -3), (0, 7)])]
    bots = [bot(1, (-6, PLATFORM_TOP, 6)), bot(2, (6, PLATFORM_TOP, 6)), bot(3, (-6, PLATFORM_TOP, -3)),
            bot(4, (6, PLATFORM_TOP, -3))]
    return level(3, "#8E7CC3", parts, bots, ring_points(7.7, 8))


def level4():
    parts = [ground("Ground", (0, 0), (20, 20), "#9AD1D4")]
    parts += [wall("Gate1", (-3, 3), (4, 2, 0.6), "#C46A6A", ident="gate1"),
              wall("Gate2", (3, -3), (4, 2, 0.6), "#C46A6A", ident="gate2"),
              wall("WallWest", (-6.5, -2), (0.6, 2, 6)), wall("WallEast", (6.5, 2), (0.6, 2, 6))]
    parts += [plate(1, (-7, 7), "gate1", (0, -1.6, 0)), plate(2, (7, -7), "gate2", (0, -1.6, 0))]
    parts += [coin(i + 1, p) for i, p in enumerate([(-3, 5), (3, -5), (8, 8), (-8, -8), (0, 0), (8, -1)])]
    bots = [bot(1, (-7, PLATFORM_TOP, 4)), bot(2, (7, PLATFORM_TOP, 5)), bot(3, (-5, PLATFORM_TOP, -7)),
            bot(4, (5, PLATFORM_TOP, -6)), bot(5, (0, PLATFORM_TOP, 7))]
    # Five bots end in a duel with the last one; safe points near the middle keep it catchable.
    return level(4, "#2A9D8F", parts, bots, ring_points(5.6, 9, 0.2))


def level5():
    parts = [ground("Ground", (0, 0), (22, 22), "#F4D58D")]
    parts += [wall("WallA", (-4, 4), (4, 2, 0.6)), wall("WallB", (4, -4), (4, 2, 0.6)),
              wall("Gate", (4, 4.5), (0.6, 2, 4), "#C46A6A", ident="gate"),
              wall("PillarA", (-7, -7), (1.2, 2, 1.2)), wall("PillarB", (7, 7), (1.2, 2, 1.2))]
    parts += [trap("Trap1", (0, 0)), trap("Trap2", (-8, 3)), trap("Trap3", (8, -3))]
    parts += [plate(1, (-9, -9), "gate", (6.5, 0, 0))]
    parts += [coin(i + 1, p) for i, p in enumerate([(0, 3), (0, -6), (-9, 9), (9, 9), (9, -9), (-3, 0), (3, 0)])]
    bots = [bot(1, (-8, PLATFORM_TOP, 7)), bot(2, (8, PLATFORM_TOP, 5)), bot(3, (-8, PLATFORM_TOP, -4)),
            bot(4, (8, PLATFORM_TOP, -7)), bot(5, (-2, PLATFORM_TOP, 8)), bot(6, (2, PLATFORM_TOP, 9)),
            bot(7, (-2, PLATFORM_TOP, 2))]
    return level(5, "#E9C46A", parts, bots, ring_points(9, 10, 0.15))


# --- the main scene ----------------------------------------------------------------------------------

def rect(anchor=(0.5, 0.5), position=(0, 0), size=(100, 100), anchor_max=None, pivot=None):
    r = {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "anchoredPosition": list(position), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


# The panel's rounded corners keep their size however wide the panel is stretched.
PANEL = {"sprite": "Canvas/panel", "imageType": "Sliced", "border": [24, 24, 24, 24], "pixelsPerUnit": 1.2}


def image(name, sprite=None, color="#FFFFFF00", active=None, scale=None, children=(), **placement):
    component = {"type": "Image", "color": color}
    if sprite == PANEL["sprite"]:
        component.update(PANEL)
    elif sprite:
        component["sprite"] = sprite
    return obj(name, active=active, scale=scale, children=children, components=[rect(**placement), component])


# The rim of labels drawn straight over the arena, whose ground is light in every level.
RIM = {"outlineColor": "#1B1E2BB0", "outlineWidth": 2}
# The pop text's rim is solid, so its light colours read against the rim itself on any ground or sky.
POP_RIM = {"outlineColor": "#1B1E2B", "outlineWidth": 3}


def text(name, value="", font=28, color="#FFFFFF00", bold=True, align="MiddleCenter", children=(), rim=None,
         **placement):
    label = {"type": "Text", "text": value, "fontSize": font, "color": color, "alignment": align,
             "fontStyle": "Bold" if bold else "Normal"}
    label.update(rim or {})
    return obj(name, children=children, components=[rect(**placement), label])


def button(name, children, color, **placement):
    face = {"type": "Image", "color": color}
    face.update(PANEL)
    return obj(name, scale=(0, 0, 0), components=[rect(**placement), face, {"type": "Button"}], children=children)


# The rewarded button is the inviting one; the plain one is quieter.
REWARDED_FACE = "#2FA84F"
NORMAL_FACE = "#5C6B8A"
CARD = "#2B2D42"


def stretch(name, children=(), components=(), active=None):
    return obj(name, active=active, components=[rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0))] +
               list(components), children=children)


def levels_strip():
    top = (0.5, 1)
    chest_x = 168
    children = [image("ShineEffect", "Canvas/shine", anchor=top, position=(chest_x, -110), size=(96, 96))]
    for i in range(1, 6):
        x = (i - 3) * 64 - 32
        children.append(obj("LevelBox%d" % i, components=[
            rect(anchor=top, position=(x, -110), size=(56, 56)),
            {"type": "Image", "sprite": "Canvas/levelNext", "color": "#FFFFFF00"}],
            children=[text("Label", str(i), 24, anchor=(0, 0), anchor_max=(1, 1), size=(0, 0))]))
        if i <= 4:
            children.append(image("Level%dKeyIcon" % i, "Canvas/key", anchor=top, position=(x + 20, -84),
                                  size=(24, 24)))
    children += [
        image("Level5SkullIcon", "Canvas/skull", anchor=top, position=(96, -80), size=(28, 28)),
        obj("LevelProgress", scale=(0, 0, 0), components=[
            rect(anchor=top, position=(-32, -156), size=(300, 12)),
            {"type": "Image", "color": "#00000055"},
            {"type": "Slider", "minValue": 0, "maxValue": 100, "fillRect": {"ref": "progressFill"}}],
            children=[obj("Fill", ident="progressFill", components=[
                rect(anchor=(0, 0), anchor_max=(0, 1), size=(0, 0), pivot=(0, 0.5)),
                {"type": "Image", "color": "#FFD33D"}])]),
        image("ChestIcon", "Canvas/chest", anchor=top, position=(chest_x, -110), size=(48, 48)),
    ]
    return stretch("LevelsSection", active=False, children=children)


def controls_hint():
    return obj("ControllerSection", active=False, components=[rect(anchor=(0.5, 0.22), position=(-65, 0), size=(300, 200))],
               children=[
                   image("Infinity", "Canvas/infinity", position=(65, -42), size=(240, 120)),
                   image("Arrow", "Canvas/arrow", position=(0, 40), size=(60, 60)),
                   image("Area", "Canvas/panel", position=(0, 0), size=(120, 120), scale=(1.25, 1.25, 1.25)),
                   text("Text", "DRAG TO MOVE", 26, position=(0, 90), size=(300, 40)),
                   image("Finger", "Canvas/finger", position=(140, -90), size=(56, 56), pivot=(0.3, 0.9)),
               ])


def coin_counter():
    return obj("CollectibleSection", ident="coinCounter", active=False,
               components=[rect(anchor=(1, 1), position=(-80, -40), size=(130, 44))], children=[
                   image("CollectibleBG", "Canvas/panel", color="#1B1E2B00", anchor=(0, 0), anchor_max=(1, 1),
                         size=(0, 0)),
                   text("CollectibleText", "0", 26, anchor=(0, 0), anchor_max=(1, 1), size=(-40, 0),
                        position=(14, 0)),
                   image("CollectibleIcon", "Canvas/coin", anchor=(0, 0.5), position=(24, 0), size=(34, 34)),
                   text("CollectedAmountText", "", 22, position=(0, -40), size=(120, 30)),
               ])


def level_progress():
    return obj("CurrentLevelProgress", active=False,
               components=[rect(anchor=(0.5, 1), position=(0, -40), size=(300, 40))], children=[
                   obj("Bar", components=[rect(size=(220, 14)), {"type": "Image", "color": "#00000000"},
                                          {"type": "Slider", "fillRect": {"ref": "levelFill"}}],
                       children=[obj("Fill", ident="levelFill", components=[
                           rect(anchor=(0, 0), anchor_max=(0, 1), size=(0, 0), pivot=(0, 0.5)),
                           {"type": "Image", "color": "#FFFFFF00"}])]),
                   obj("CurrentLevelBox", components=[rect(position=(-135, 0), size=(36, 36)),
                                                      {"type": "Image", "color": "#FFFFFF00"}],
                       children=[text("Label", "1", 20, anchor=(0, 0), anchor_max=(1, 1), size=(0, 0))]),
                   text("RaceTypeLevelText", "", 30, position=(0, -40), size=(200, 60)),
               ])


def result_screen(name, success):
    children = [
        image("TitleBg", "Canvas/panel", color=CARD + "00", position=(0, 200), size=(360, 90)),
        text("TitleText", "", 44, position=(0, 200), size=(360, 80)),
        image("ButtonBg", "Canvas/panel", color=CARD + "00", position=(0, -185), size=(340, 200)),
    ]
    if success:
        children += [
            text("MultiplierAmountText", "1x", 30, position=(0, 120), size=(200, 40)),
            image("CollectibleIcon", "Canvas/coin", position=(-50, 40), size=(64, 64)),
            text("EarnedAmountText", "0", 46, position=(95, 40), size=(200, 64), align="MiddleLeft"),
            button("ButtonRewarded", [
                text("RewardedMultiplierAmountText", "4x", 30, "#FFFFFF", position=(-60, 0), size=(120, 60)),
                text("EarnedAmountTextButtonRewarded", "0", 30, "#FFFFFF", position=(60, 0), size=(140, 60))],
                REWARDED_FACE, position=(0, -130), size=(300, 90)),
            # over the rewarded button's corner, as a badge of the bigger reward
            image("RewardedIcon", "Canvas/chest", position=(-112, -102), size=(44, 44)),
            button("ButtonNormal", [
                text("NormalMultiplierAmountText", "1x", 30, "#FFFFFF", position=(-60, 0), size=(120, 60)),
                text("EarnedAmountTextButtonNormal", "0", 30, "#FFFFFF", position=(60, 0), size=(140, 60))],
                NORMAL_FACE, position=(0, -240), size=(300, 90)),
        ]
    else:
        children += [
            text("SadFace", ":(", 90, position=(0, 60), size=(200, 140)),
            # Both buttons book the loss and bring back the same level.
            button("ButtonRewarded", [text("Label", "TRY AGAIN", 30, "#FFFFFF", size=(280, 60))],
                   REWARDED_FACE, position=(0, -130), size=(300, 90)),
            button("ButtonNormal", [text("Label", "CONTINUE", 30, "#FFFFFF", size=(280, 60))],
                   NORMAL_FACE, position=(0, -240), size=(300, 90)),
        ]
    return stretch(name, active=False, children=children)


def settings_button():
    # Top left, where neither the coin counter nor the levels strip reaches.
    return obj("SettingsButton", active=False, components=[
        rect(anchor=(0, 1), position=(44, -44), size=(60, 60)),
        dict(PANEL, type="Image", color="#1B1E2BC0"),
        {"type": "Button"}], children=[image("Gear", "Canvas/gear", "#FFFFFF", size=(40, 40))])


def settings_switch(name, label, y):
    return [text(name + "Label", label, 28, "#FFFFFF", align="MiddleLeft", position=(-50, y), size=(200, 50)),
            obj(name, components=[rect(position=(100, y), size=(96, 48)),
                                  {"type": "Image", "sprite": "Canvas/switchOn", "color": "#FFFFFF"},
                                  {"type": "Button"}])]


def settings_panel():
    # A tap beside the card closes it, as its button does.
    blocker = obj("Blocker", components=[rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)),
                                         {"type": "Image", "color": "#00000099"}, {"type": "Button"}])
    card = image("Card", "Canvas/panel", CARD, size=(340, 330), children=[
        # behind the row the keys and the gamepad are on
        image("Focus", "Canvas/panel", "#FFD33DFF", position=(100, 50), size=(112, 64)),
        text("Title", "SETTINGS", 34, "#FFFFFF", position=(0, 125), size=(300, 50)),
        *settings_switch("SoundSwitch", "SOUND", 50),
        *settings_switch("VibrationSwitch", "VIBRATION", -25),
        obj("DoneButton", components=[rect(position=(0, -115), size=(220, 64)),
                                      dict(PANEL, type="Image", color=REWARDED_FACE), {"type": "Button"}],
            children=[text("Label", "DONE", 28, "#FFFFFF", size=(200, 50))]),
    ])
    return stretch("SettingsPanel", active=False, children=[blocker, card])


def wardrobe_button():
    # Under the coin counter, at the strip's chest end: the coins are spent where they are counted.
    return obj("WardrobeButton", active=False, components=[
        rect(anchor=(1, 1), position=(-44, -186), size=(60, 60)),
        dict(PANEL, type="Image", color="#1B1E2BC0"),
        {"type": "Button"}], children=[image("Hanger", "Canvas/hanger", "#FFFFFF", size=(44, 44))])


def wardrobe_panel():
    # Low on the screen, so the character turning in the look stays in view above it; the arrows sit on
    # either side of the look's name.
    def face(name, sprite, rotation, **placement):
        return obj(name, rotation=rotation, components=[
            rect(**placement), {"type": "Image", "sprite": sprite, "color": "#FFFFFF"}, {"type": "Button"}])

    card = image("WardrobeCard", "Canvas/panel", CARD, anchor=(0.5, 0), position=(0, 180), size=(420, 300),
                 children=[
                     text("WardrobeTitle", "WARDROBE", 26, "#FFD33D", position=(0, 118), size=(300, 40)),
                     face("WardrobeCloseButton", "Canvas/close", None, position=(172, 112), size=(56, 56)),
                     text("LookName", "", 38, "#FFFFFF", position=(0, 58), size=(260, 56)),
                     image("LookStatusCoin", "Canvas/coin", "#FFFFFF", position=(-40, 10), size=(30, 30)),
                     text("LookStatus", "", 26, "#FFFFFF", position=(0, 10), size=(260, 40)),
                     face("PrevLookButton", "Canvas/chevron", (0, 0, 180), position=(-165, 34), size=(64, 64)),
                     face("NextLookButton", "Canvas/chevron", None, position=(165, 34), size=(64, 64)),
                     obj("LookActionButton", components=[rect(position=(0, -82), size=(280, 84)),
                                                         dict(PANEL, type="Image", color=REWARDED_FACE),
                                                         {"type": "Button"}],
                         children=[image("LookActionCoin", "Canvas/coin", "#FFFFFF", position=(-60, 0),
                                         size=(40, 40)),
                                   text("LookActionText", "", 32, "#FFFFFF", size=(260, 60))]),
                 ])
    # The free space between the card and the levels strip, where the camera frames the character while the
    # card is up; a little short of both, so neither the piece nor the feet touch them.
    stage = obj("WardrobeStage", components=[rect(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0),
                                                   position=(0, 350), size=(0, -(350 + 185)))])
    return stretch("WardrobePanel", active=False, children=[stage, card])


def how_to_line(picture, line, y):
    return [image(picture, "Canvas/" + picture[0].lower() + picture[1:], "#FFFFFF", position=(-125, y),
                  size=(96, 96)),
            text(picture + "Text", line, 26, "#FFFFFF", align="MiddleLeft", position=(55, y), size=(230, 96))]


def how_to_play_card():
    # The whole screen is its button: the first tap anywhere puts it away.
    return obj("HowToPlayCard", active=False, components=[
        rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)), {"type": "Image", "color": "#000000AA"},
        {"type": "Button"}], children=[
        image("Card", "Canvas/panel", CARD, size=(410, 480), children=[
            text("Title", "HOW TO PLAY", 36, "#FFFFFF", position=(0, 195), size=(380, 56)),
            *how_to_line("HowToDrag", "Drag to move", 95),
            *how_to_line("HowToPass", "Touch someone to pass the bomb", -15),
            *how_to_line("HowToFall", "Don't fall off!", -125),
            text("TapText", "TAP TO CONTINUE", 22, "#FFD33D", position=(0, -205), size=(380, 40)),
        ]),
    ])


def canvas():
    bomb_pointer = obj("BombPointer", tag="Pointer", active=False,
                       components=[rect(anchor=(0, 0), size=(0, 0)),
                                   {"type": "BombIndicators", "pointer": {"ref": "arrow"},
                                    "counter": {"ref": "counter"},
                                    "avoid": [{"ref": "playersLeft"}, {"ref": "coinCounter"}]}],
                       children=[
                           obj("Arrow", ident="arrow", scale=(0, 0, 0), components=[
                               rect(anchor=(0, 0), size=(44, 44)), {"type": "Image", "sprite": "Canvas/arrow",
                                                                    "color": "#FF4B4B"}]),
                           obj("Counter", ident="counter", scale=(0, 0, 0),
                               components=[rect(anchor=(0, 0), size=(64, 40))],
                               # raised inside the holder, so the badge clears the bomb it hangs over
                               children=[image("Badge", "Canvas/panel", color="#1B1E2BC0", position=(0, 14),
                                               size=(50, 42)),
                                         text("CounterText", "", 30, "#FFFFFF", position=(0, 14),
                                              size=(64, 40))]),
                       ])
    return obj("Canvas", components=[
        {"type": "Canvas", "referenceResolution": [480, 854]}, rect(anchor=(0, 0), size=(0, 0)),
        {"type": "GUIManager"}, {"type": "UISafeArea"}], children=[
        # Drawn in this order: the countdown over the players-left label, the pop text over the countdown,
        # and the dim panel (in "SafeArea") with the result screens over all three.
        dict(text("PlayersLeft", "", 26, anchor=(0.5, 1), position=(0, -88), size=(300, 36), rim=RIM),
             id="playersLeft"),
        bomb_pointer,
        # narrower than the screen with room for the rim, so a long line wraps before it reaches an edge
        text("PopUpText", "", 36, anchor=(0.5, 0.68), size=(440, 90), rim=POP_RIM),
        stretch("SafeArea", children=[
            image("DIMBg", color="#00000000", active=False, anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)),
            controls_hint(), levels_strip(), level_progress(), coin_counter(), settings_button(),
            wardrobe_button(), wardrobe_panel(), settings_panel(), how_to_play_card()]),
        result_screen("LevelSuccessSection", True),
        result_screen("LevelFailedSection", False),
    ])


def main_scene(sound_records):
    confetti = particles("WinConfetti", position=(0, 1.5, 8), looping=True, rate=60, lifetime=1.6, speed=5,
                         spreadAngle=35, startSize=0.18, endSize=0.12, startColor="#FFD33D",
                         endColor="#FF5FA200", gravity=4, worldSpace=True)
    return {"objects": [
        obj("LevelManager", components=[{"type": "LevelManager"}]),
        obj("GamePlayManager", components=[{"type": "GamePlayManager"}]),
        obj("AudioManager", components=[{"type": "AudioManager", "sfxClips": sound_records}]),
        obj("AnimationManager", components=[{"type": "AnimationManager"}]),
        # Sun and ambient add up to about 1 on flat ground, so the levels' light grounds keep their colour.
        obj("Sky", components=[{"type": "SkyAndFog", "fog": True, "ambientLight": [0.36, 0.38, 0.43, 1],
                                "sunColor": [0.74, 0.71, 0.66, 1]}]),
        obj("MainCamera", tag="MainCamera", position=(0, 12, -12), rotation=(45, 0, 0),
            components=[{"type": "Camera", "fieldOfView": 55}], children=[confetti]),
        # High and back enough that a level's full width shows around the player on a phone held upright.
        obj("MainVCAM", tag="MainVCAM", components=[
            {"type": "FollowCamera", "followOffset": [0, 15, -10], "positionDamping": 0.2}]),
        canvas(),
    ]}


def main():
    scene_path = os.path.join(SOURCE, "Scenes", "Main.json")
    with open(scene_path) as existing:
        sounds = next(c["sfxClips"] for o in json.load(existing)["objects"] for c in o.get("components", [])
                      if c["type"] == "AudioManager")
    write("Resources/Prefabs/Player/Player.json", character("Player", "RagdollDummy", "Player", "#3D7DF2", True))
    write("Resources/Prefabs/Entities/Bomb.json", bomb())
    write("Resources/Prefabs/Player/BombZone.json", bomb_zone())
    write("Resources/Prefabs/Player/fPrefab.json", footprint())
    write("Resources/Prefabs/Player/Hit.json", hit_burst())
    write("Resources/Prefabs/Effects/Confetti.json", confetti())
    write("Resources/Prefabs/UI/FlyingCoin.json",
          obj("FlyingCoin", components=[rect(size=(34, 34)), {"type": "Image", "sprite": "Canvas/coin"}]))
    for outfit in looks.LOOKS:
        write("Resources/Prefabs/Looks/%s.json" % outfit["id"], look(outfit))
    cages.update(looks.CAGES)
    for number, build in enumerate([level1, level2, level3, level4, level5], start=1):
        write("Resources/Prefabs/Levels/Level%d.json" % number, build())
    write("Scenes/Main.json", main_scene(sounds))
    for path, data in sorted(materials.items()):
        write("Resources/" + path + ".mat.json", data)
    for name, data in sorted(cages.items()):
        write("Resources/Meshes/%s.mesh.json" % name, data)


if __name__ == "__main__":
    main()
