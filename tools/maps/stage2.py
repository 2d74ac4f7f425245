#!/usr/bin/env python3
"""Lays out stage 2, "Rust Foundry": writes assets/maps/Stage2.tmj and assets/scenes/Stage2.json.

Run it from the repository root (python3 tools/maps/stage2.py); it stops rather than overwrite a
file edited by hand since its last run (--force overwrites). See tools/maps/layout.py.

A foundry floor at dusk, left to right: a targeting turret on a gantry shows its bullets bursting
on the roof of a covered run before the route leaves the cover; a slide chute; one-way catwalks up
over a furnace block; a ledge climb; a gap too wide to jump that the dash crosses (the fall rule
ends a run that drops into it); then the gauntlet: a straight turret sweeps the casting floor
while a second targeting turret watches from above, with low walls to wait behind (where the
hourglass, which stops both, pays off), and the portal on a dais climbed by its ledge.
Between the gap and the gauntlet lies the pouring hall: a second slide chute down into the hall,
a covered run under the ladle turret (its bursts break on the roof), an open pit under the
turret's eye, and a ledge back up to the casting floor. The straight turret fires level at a
standing hero's chest, so the low walls give cover and a dodge slide passes under its shots.
"""
import sys

sys.path.insert(0, "tools/maps")
from layout import split_points, T, Stage, noise, scene_text, write_all  # noqa: E402

F = 14                                  # floor top (map units); world y = F + ORIGIN_Y = 4
D = 56                                  # the pouring hall's width: what lies beyond moves right
s = Stage("Stage2", 176 + D, 30, -10, "tiles_foundry.tsj")

# The course, left to right.
s.fill(0, 2, 0, 30, 'wall')                         # the back wall of the hall
S = F + 2                                           # the start floor, above the slide chute
s.fill(2, 42, 0, S)                                 # start floor and the covered run
s.fill(22, 40, S + 3, S + 4)                        # the covered run's roof
# The turrets stand on open trusses (decor): their bullets would burst on a solid deck.
TRUSSES = [(30, 40, S + 4), (137, 141, F + 2), (120 + D, 132 + D, F + 5)]
s.fill(42, 54, 0, S - 2)                            # the slide chute, a step down, then a drop
s.fill(42, 54, S - 2, S - 1, 'slide')
s.fill(54, 56, 0, F)
s.fill(56, 80, 0, F)                                # catwalk floor
s.platform(59, 66, F + 2)                           # a one-way catwalk up onto the furnace
s.fill(66, 77, F, F + 2)                            # the furnace block
s.fill(77, 92, 0, F)
s.fill(84, 92, F, F + 4)                            # the ledge block: four up, climb its corner
s.ledge(84, F + 4)
# 92..99: the dash gap, open to the bottom of the map; a running jump falls short.
s.fill(99, 104, 0, F + 4)                           # the far side, as high as the near one
# The pouring hall, 104..160: down a chute, under the ladle turret's roof, over its pit, up a ledge.
L = F - 3                                           # the hall's floor
s.fill(104, 114, 0, F)
s.fill(114, 124, 0, F - 2)                          # the second chute, a step down
s.fill(114, 124, F - 2, F - 1, 'slide')
s.fill(124, 152, 0, L)
s.fill(127, 141, L + 4, L + 5)                      # the covered run's roof
s.fill(145, 148, 0, L, None)                        # the pit under the turret, open below
s.fill(152, 160, 0, F + 1)                          # the ledge block back up
s.ledge(152, F + 1)
s.fill(104 + D, 170 + D, 0, F)                      # the casting floor
for x in (114 + D, 126 + D, 138 + D):               # low walls that stop the straight shots
    s.fill(x, x + 2, F, F + 2, 'wall')
s.fill(150 + D, 153 + D, F + 4, 30, 'wall')         # the housing over the straight turret
s.fill(156 + D, 170 + D, F, F + 4)                  # the portal's dais: a second ledge climb
s.ledge(156 + D, F + 4)
s.fill(170 + D, 176 + D, 0, 30, 'wall')             # the end wall

# Decor: pipes along the roofs, lamps and crates on the floor, vents in the back wall.
for x in range(2, 170 + D):
    y = s.surface(x)
    if y is None:
        continue
    n = noise(x, 0, 41) % 17
    if n == 0:
        s.put(x, y, 'Crate')
    elif n == 1:
        s.put(x, y, 'LampBase')
        s.put(x, y + 1, 'LampPole')
        s.put(x, y + 2, 'LampTop')
    elif n == 2:
        s.put(x, y, 'PipeV')
        s.put(x, y + 1, 'PipeElbow')
for x in range(2, 170 + D):
    for y in range(F + 11, 29):
        if noise(x, y, 43) % 9 == 0:
            s.put(x, y, 'PipeH', 'back')
        elif noise(x, y, 44) % 23 == 0:
            s.put(x, y, 'WallVent', 'back')
for x0, x1, y in TRUSSES:
    for x in range(x0, x1):
        s.put(x, y, 'Truss')
    for x in (x0, x1 - 1):
        for yy in range(s.surface(x) or y, y):
            s.put(x, yy, 'Truss')
for x in (91, 99):
    s.put(x, F + 4, "Sign")
s.put(113, F, "Sign")

# Hazards and the portal.
# Every turret's range keeps it inside the view of a hero it can hit: none fires unseen.
s.obj("GantryTurret", "Turret", 35, S + 5, [
    ("RobotLaser.cooldown", "float", 2.0),
    ("Range:ZoneSize.width", "float", 20), ("Range:ZoneSize.height", "float", 12),
    ("Range:ZoneSize.offsetX", "float", 0), ("Range:ZoneSize.offsetY", "float", -5)])
# The ladle turret stands at the roof's far end, low enough to stay clear of the clock.
s.obj("LadleTurret", "Turret", 139.5, F + 3, [
    ("RobotLaser.cooldown", "float", 2.4),
    ("Range:ZoneSize.width", "float", 24), ("Range:ZoneSize.height", "float", 10),
    ("Range:ZoneSize.offsetX", "float", -3.5), ("Range:ZoneSize.offsetY", "float", -3)])
# The straight turret stands on the casting floor and fires level, a standing hero's chest high.
aim = s.obj("CastAim", "TurretTarget", 104 + D, F + 1)
s.obj("CastTurret", "TurretStraight", 144.4 + D, F, [
    ("RobotLaser.StraightTarget", "object", aim), ("RobotLaser.shootDelay", "float", 0.6),
    ("RobotLaser.cooldown", "float", 2.2), ("RobotLaser.InRangeRequiredStraight", "bool", True),
    ("Range:ZoneSize.width", "float", 14), ("Range:ZoneSize.height", "float", 8),
    ("Range:ZoneSize.offsetX", "float", -7), ("Range:ZoneSize.offsetY", "float", 2)])
s.obj("CatwalkTurret", "Turret", 126 + D, F + 6, [
    ("RobotLaser.cooldown", "float", 3.0),
    ("Range:ZoneSize.width", "float", 24), ("Range:ZoneSize.height", "float", 14),
    ("Range:ZoneSize.offsetY", "float", -6)])
s.obj("Goal", "Portal", 163 + D, F + 4)

# The scene: the stage frame around the foundry's own objects.
world = s.world
frame = {"include": "StageFrame", "overrides": {
    "Main Camera:GameObject": {"transform": {"position": [15, world(0, F + 5)[1], -10]}},
    "Main Camera:Camera": {"backgroundColor": "#2a1420"},
    "Main Camera/BackgroundOverlay/Dusk Tint:SpriteRenderer": {"color": [1, 0.45, 0.2, 0.14]},
    # The view keeps the hall's back wall and end wall at its edges: no sky past them.
    "PlayerCam:VirtualCamera": {"limitBelow": True, "lowestY": 1.5,
                                "limitX": True, "minX": 15, "maxX": 176 + D - 15},
    "DestinationCam:GameObject": {"transform": {"position": world(156 + D, F + 7)}},
    "Run:GameManager": {"currentstage": 2}},
    "children": {"Main Camera": [
        {"prefab": "BackgroundSun", "transform": {"position": [-9, 2.5, 10]}}]}}
objects = [frame,
           {"prefab": "BackgroundFoundry", "transform": {"position": [14, 8, 0]},
            "overrides": {"BackgroundParalax": {"playerCam": "@Main Camera",
                                                "overlay": "@Main Camera/BackgroundOverlay"}}}]
objects += s.scene_objects()
# Prompts at the foot of the ledge block (grab and climb) and at the gap's edge (dash).
objects.append({"prefab": "Tutorial", "name": "Tutorial", "transform": {"position": world(82.5, F)},
                "overrides": {"Zone1:ZoneSize": {"width": 3, "height": 4},
                              "Zone2:GameObject": {"transform": {"position": [7, 4, 0]}},
                              "Zone2:ZoneSize": {"width": 4, "height": 4}}})
objects.append({"prefab": "MapRule", "name": "FallRule"})
# Split times are taken where the route passes these two points (and at the portal).
objects += split_points((64, 7), (119 + D, 4))
objects.append({"prefab": "Hero", "name": "Hero", "transform": {"position": world(6.5, S + 0.7)}})

write_all({"assets/maps/Stage2.tmj": s.map_json(), "assets/scenes/Stage2.json": scene_text(objects)})
