#!/usr/bin/env python3
"""Writes the game's templates: the characters, the bomb and its effects, the five levels, and the main
scene. Run it after changing a layout here; its output under assets/ is committed, so the build needs
no Python. Every character shares one rig, built by `character_rig`."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
PREFABS = os.path.join(ROOT, "Resources", "Prefabs")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


# --- building blocks -------------------------------------------------------------------------------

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
        transform["position"] = list(position)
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


def mesh(shape, color, **extra):
    component = {"type": "MeshRenderer", "mesh": shape, "color": color}
    component.update(extra)
    return component


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": list(size), "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def block(name, position, size, color, tag=None, layer=None, ident=None, trigger=False, extra=()):
    """A visible box with a matching collider."""
    return obj(name, tag=tag, layer=layer, position=position, ident=ident,
               components=[box_collider(size, trigger=trigger), mesh("Cube", color, size=list(size))] + list(extra))


def particles(preset, **extra):
    c = {"type": "ParticleEffect", "preset": preset}
    c.update(extra)
    return c
