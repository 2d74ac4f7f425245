#!/usr/bin/env python3
"""Lays out stage 5, "Signal Tower": writes assets/maps/Stage5.tmj and assets/scenes/Stage5.json.

Run it from the repository root (python3 tools/maps/stage5.py); it stops rather than overwrite a
file edited by hand since its last run (--force overwrites). See tools/maps/layout.py.

A climb up a radio mast before dawn, mostly upward. From the service deck at the foot, steps
lead to the first chimney, climbed wall to wall; a targeting turret on the deck above covers its
mouth, and its bullets burst on the chimney's walls while the hero is inside. Out on the deck, a
ledge to climb, then a stair of one-way gratings up the mast's side to the wind-swept top: a
long roof broken by gaps open to the city far below (the fall rule ends a run that drops into
one), swept by a straight turret on the beacon housing, with low parapets to wait behind, and
the portal under the beacon. Camera zones frame the chimney and the stair so the next handhold
is in view.
"""
import sys

sys.path.insert(0, "tools/maps")
from layout import split_points, Stage, noise, scene_text, write_all  # noqa: E402

F = 14                                  # the service deck (map units); world y = F + ORIGIN_Y = 4
D = F + 16                              # the deck above the chimney
R = F + 29                              # the wind-swept top
s = Stage("Stage5", 170, 64, -10, "tiles_tower.tsj")

s.fill(0, 2, 0, 64, 'wall')                         # the mast's back wall
s.fill(2, 22, 0, F)                                 # the service deck
for k, x in enumerate((22, 26, 30)):                # three steps up to the chimney
    s.fill(x, x + 4, 0, F + 2 * (k + 1))
s.fill(34, 46, 0, F + 6)                            # the chimney's floor
# The chimney: a wall hanging from the top on the left, the deck's face on the right.
s.fill(39, 41, F + 9, 64, 'wall')
s.fill(44, 46, F + 6, D, 'wall')
s.fill(46, 62, 0, D)                                # the deck above the chimney
s.fill(52, 53, D, D + 2, 'wall')                    # a parapet against the turret's shots
s.fill(62, 70, 0, D + 4)                            # the equipment block: climb its corner
s.ledge(62, D + 4)
# Gratings up the mast's side, one-way, three units apart.
s.fill(70, 74, 0, D + 4)
s.platform(75, 80, D + 6)
s.platform(81, 86, D + 9)
s.platform(87, 92, D + 12)
# The top: roof sections on pylons, with gaps open to the city below.
TOP_PIECES = [(92, 108), (111, 125), (128, 160)]
for x0, x1 in TOP_PIECES:
    s.fill(x0, x1, 0, R)
s.fill(116, 117, R, R + 2, 'wall')                  # parapets on the top
s.fill(134, 135, R, R + 2, 'wall')
s.fill(160, 170, 0, 64, 'wall')                     # the beacon housing

# Decor: antennas and lamps on the decks, a lattice of pipes up the mast's back.
for x in range(2, 160):
    y = s.surface(x)
    if y is None:
        continue
    n = noise(x, 0, 61) % 15
    if n == 0:
        s.put(x, y, 'Antenna')
    elif n == 1:
        s.put(x, y, 'LampBase')
        s.put(x, y + 1, 'LampPole')
        s.put(x, y + 2, 'LampTop')
    elif n == 2:
        s.put(x, y, 'Fence')
# The mast's lattice behind the chimney and the gratings: legs, and braces every four rows.
for x0, x1, y0 in ((35, 48, F + 6), (70, 93, D + 4)):
    for y in range(y0, 62):
        for x in range(x0, x1):
            if x in (x0, x1 - 1) or (y - y0) % 4 == 3:
                s.put(x, y, 'Truss', 'back')
            elif (x + y) % 7 == 0 and noise(x, y, 62) % 2 == 0:
                s.put(x, y, 'PipeV', 'back')
# The beacon turret stands on an open truss against the housing (a solid deck would stop its
# own bullets).
for y in range(R, R + 4):
    s.put(159, y, 'Truss')
s.put(158, R + 3, 'Truss')
for x, y in ((21, F), (61, D), (92, D + 13), (108, R), (124, R)):
    s.put(x, y, 'Sign')

# Hazards and the portal.
s.obj("ChimneyTurret", "Turret", 57, D, [
    ("RobotLaser.cooldown", "float", 2.4),
    ("Range:ZoneSize.width", "float", 20), ("Range:ZoneSize.height", "float", 16),
    ("Range:ZoneSize.offsetX", "float", -7), ("Range:ZoneSize.offsetY", "float", -4)])
aim = s.obj("TopAim", "TurretTarget", 112, R + 1)
s.obj("BeaconTurret", "TurretStraight", 159.4, R + 4, [
    ("RobotLaser.StraightTarget", "object", aim), ("RobotLaser.shootDelay", "float", 0.6),
    ("RobotLaser.cooldown", "float", 2.2),
    ("Range:ZoneSize.width", "float", 50), ("Range:ZoneSize.height", "float", 8),
    ("Range:ZoneSize.offsetX", "float", -25), ("Range:ZoneSize.offsetY", "float", -2)])
s.obj("Goal", "Portal", 153, R)

world = s.world


def camera_zone(name, x0, x1, y0, y1, offset):
    """A trigger over a climb whose camera follows the hero looking up by `offset`."""
    return {"name": name, "layer": "Trigger",
            "transform": {"position": world((x0 + x1) / 2, (y0 + y1) / 2)},
            "components": [
                {"type": "BoxCollider2D", "fields": {"isTrigger": True,
                                                     "size": [x1 - x0, y1 - y0]}},
                {"type": "CameraZone", "fields": {"PlayerLayer": ["Player"]}}],
            "children": [{"name": "Framing", "components": [{"type": "VirtualCamera", "fields": {
                "Priority": 0, "Follow": "@Hero", "offset": offset,
                "damping": [0.4, 0.5], "deadZone": [1.5, 0.5]}}]}]}


frame = {"include": "StageFrame", "overrides": {
    "Main Camera:GameObject": {"transform": {"position": [14, world(0, F + 5)[1], -10]}},
    "Main Camera:Camera": {"backgroundColor": "#080c24"},
    "Main Camera/BackgroundOverlay/Dusk Tint:SpriteRenderer": {"color": [0.5, 0.6, 1, 0.12]},
    "PlayerCam:VirtualCamera": {"limitBelow": True, "lowestY": 1.5},
    "DestinationCam:GameObject": {"transform": {"position": world(148, R + 4.5)}},
    "Run:GameManager": {"currentstage": 5}}}
objects = [frame,
           {"prefab": "BackgroundTower", "transform": {"position": [14, 3, 0]},
            "overrides": {"BackgroundParalax": {"playerCam": "@Main Camera",
                                                "overlay": "@Main Camera/BackgroundOverlay",
                                                "startSensitivity": 0.6,
                                                "endSensitivity": 1}}}]
objects += s.scene_objects()
objects.append({"name": "ClimbCameras", "children": [
    camera_zone("Chimney", 34, 47, F + 6, D + 3, [1, 4.5]),
    camera_zone("Gratings", 70, 93, D + 4, R + 1, [3, 4])]})
# Prompts at the foot of the equipment block (grab and climb) and before the first gap.
objects.append({"prefab": "Tutorial", "name": "Tutorial", "transform": {"position": world(60, D)},
                "overrides": {"Zone1:ZoneSize": {"width": 3, "height": 4},
                              "Zone2:GameObject": {"transform": {"position": [46, 13, 0]}},
                              "Zone2:ZoneSize": {"width": 3, "height": 4}}})
# Wind over the top: streaks blown left across the roof.
objects.append({"name": "Wind", "children": [
    {"name": "Gust %d" % (k + 1), "transform": {"position": world(x, R + 5)},
     "components": [{"type": "ParticleSystem", "fields": {
         "playOnAwake": True, "looping": True, "lifetime": [0.6, 1.2], "speed": [9, 14],
         "size": [0.0625, 0.125], "startColor": "#e8f0ffc0", "endColor": "#8d9ac400",
         "gravity": 0, "direction": 180, "coneAngle": 6, "radius": 7, "rateOverTime": 14,
         "maxParticles": 24, "simulationSpace": 1, "sortingLayer": "Effects",
         "sortingOrder": 1}}]}
    for k, x in enumerate((104, 122, 140, 156))]})
objects.append({"prefab": "MapRule", "name": "FallRule"})
# Split times are taken where the route passes these two points (and at the portal).
objects += split_points((52, 20), (102, 33))
objects.append({"prefab": "Hero", "name": "Hero", "transform": {"position": world(6.5, F + 0.7)}})

write_all({"assets/maps/Stage5.tmj": s.map_json(), "assets/scenes/Stage5.json": scene_text(objects)})
