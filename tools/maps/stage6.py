#!/usr/bin/env python3
"""Lays out stage 6, "Vesper Core": writes assets/maps/Stage6.tmj and assets/scenes/Stage6.json.

Run it from the repository root (python3 tools/maps/stage6.py); it stops rather than overwrite a
file edited by hand since its last run (--force overwrites). See tools/maps/layout.py.

The finale, in the machine halls round the glowing core, asks for every move and every hazard
seen before. The service road at the start: cars drive out of the core at the hero, to be jumped
(one that is not pushes the hero back into the shaft behind the start). The vent hall: stepping
in wakes the core's plasma surge behind the hero (docs/stages.md), which chases the hero from
there to the portal; down a plasma chute, along a booster strip, over a vent pit and up a
one-way grating under the blast gate. The turret hall: a targeting turret over a covered run, a
ledge to climb, a chimney climbed wall to wall, the upper deck under a targeting turret on a
gantry (a hero who keeps moving is missed; one who stops is hit, or caught by the surge); then a
gap only the dash crosses, a straight turret sweeping the last deck, and the portal before the
core.
"""
import sys

sys.path.insert(0, "tools/maps")
from layout import split_points, Stage, noise, scene_text, write_all  # noqa: E402

F = 14                                  # the service road (map units); world y = F + ORIGIN_Y = 4
L = F - 3                               # the vent hall's floor
U = F + 8                               # the upper deck
GATE = 128                              # the blast gate's x
s = Stage("Stage6", 236, 40, -10, "tiles_core.tsj")

s.fill(0, 2, 0, 40, 'wall')                         # the shaft's far wall
# 2..5: the shaft behind the start, open to the bottom.
s.fill(5, 66, 0, F)                                 # the service road
s.fill(62, 66, F + 4, 40, 'wall')                   # the vent hall's lintel
# The vent hall: a plasma chute down, the booster floor, a vent pit, a grating up to the gate.
s.fill(66, 74, 0, F - 1)
s.fill(66, 74, F - 1, F, 'slide')
s.fill(74, 100, 0, L)
s.fill(100, 104, 0, L, None)                        # the vent pit
s.fill(104, GATE + 8, 0, L)
s.platform(110, 116, L + 2)
s.fill(116, GATE + 8, L, F + 1)                     # up to the gate's sill
s.fill(GATE, GATE + 2, F + 5, 40, 'wall')           # the gate, raised
# The turret hall.
s.fill(GATE + 8, 170, 0, F + 1)
s.fill(142, 158, F + 4, F + 5)                      # the covered run's roof
s.fill(162, 170, F + 1, F + 5)                      # the ledge block
s.ledge(162, F + 5)
# The chimney: a wall hanging on the left, the upper deck's face on the right.
s.fill(170, 178, 0, F + 1)
s.fill(173, 175, F + 8, 40, 'wall')
s.fill(178, 180, F + 1, U, 'wall')
s.fill(180, 204, 0, U)                              # the upper deck
s.fill(188, 189, U, U + 2, 'wall')                  # a parapet to hop, the deck beyond open to
                                                    # the gantry turret's fire
# 204..211: the dash gap, open to the bottom.
s.fill(211, 232, 0, U)
s.fill(228, 231, U, U + 4, 'wall')                  # the straight turret's pillar
s.fill(232, 236, 0, 40, 'wall')                     # the core's shield wall

# Decor: conduits and lamps, glowing pipes in the back.
for x in range(5, 232):
    y = s.surface(x)
    if y is None:
        continue
    n = noise(x, 0, 71) % 14
    if n == 0:
        s.put(x, y, 'PipeV')
        s.put(x, y + 1, 'PipeElbow')
    elif n == 1:
        s.put(x, y, 'LampBase')
        s.put(x, y + 1, 'LampPole')
        s.put(x, y + 2, 'LampTop')
    elif n == 2:
        s.put(x, y, 'Crate')
# Conduits along the halls' ceilings, broken by vents.
for y in (F + 13, F + 19):
    for x in range(2, 232):
        n = noise(x, y, 72) % 13
        if n == 0:
            s.put(x, y, 'WallVent', 'back')
        elif n != 1:
            s.put(x, y, 'PipeH', 'back')
# The hall turret stands on an open truss over the covered run's roof.
for x in (149, 151):
    for y in range(F + 5, F + 7):
        s.put(x, y, 'Truss')
s.put(150, F + 6, 'Truss')
# The gantry turret's truss over the upper deck: with the surge behind, the deck is the place
# where the hourglass, which stops both, pays off.
for x in range(198, 204):
    s.put(x, U + 5, 'Truss')
for y in range(U, U + 5):
    s.put(203, y, 'Truss')
for x, y in ((60, F), (GATE + 3, F + 1), (203, U)):
    s.put(x, y, 'Sign')

# Hazards, the booster and the portal.
s.obj("Booster", "SpeedBooster", 80, L, [
    ("SpeedBooster.Speed", "float", 9), ("SpeedBooster.duration", "float", 1.2)])
# The turrets hang low enough to stay clear of the HUD clock and the gear at the top of the view,
# and aim only where they are in view.
s.obj("HallTurret", "Turret", 150, F + 7, [
    ("RobotLaser.cooldown", "float", 2.6),
    ("Range:ZoneSize.width", "float", 24), ("Range:ZoneSize.height", "float", 14),
    ("Range:ZoneSize.offsetY", "float", -4)])
s.obj("GantryTurret", "Turret", 200, U + 6, [
    ("RobotLaser.cooldown", "float", 3.0),
    ("Range:ZoneSize.width", "float", 19), ("Range:ZoneSize.height", "float", 12),
    ("Range:ZoneSize.offsetX", "float", -1.5), ("Range:ZoneSize.offsetY", "float", -4)])
aim = s.obj("DeckAim", "TurretTarget", 182, U + 1)
s.obj("DeckTurret", "TurretStraight", 229.4, U + 4, [
    ("RobotLaser.StraightTarget", "object", aim), ("RobotLaser.shootDelay", "float", 0.6),
    ("RobotLaser.cooldown", "float", 2.2), ("RobotLaser.InRangeRequiredStraight", "bool", True),
    ("Range:ZoneSize.width", "float", 18), ("Range:ZoneSize.height", "float", 8),
    ("Range:ZoneSize.offsetX", "float", -8), ("Range:ZoneSize.offsetY", "float", -3)])
s.obj("Goal", "Portal", 221, U)

world = s.world
frame = {"include": "StageFrame", "overrides": {
    "Main Camera:GameObject": {"transform": {"position": [15, world(0, F + 5)[1], -10]}},
    "Main Camera:Camera": {"backgroundColor": "#08040e"},
    "Main Camera/BackgroundOverlay/Dusk Tint:SpriteRenderer": {"color": [0.9, 0.3, 1, 0.12]},
    # The shaft's far wall at the view's left edge, the core's shield wall at its right (a 16:9
    # view is 30 units wide): no backdrop past the walls.
    # A little low on the hero, so that a car or the portal on the hero's level stays clear of
    # the on-screen buttons in the bottom-right corner.
    "PlayerCam:VirtualCamera": {"limitBelow": True, "lowestY": 1, "offset": [0, 1.0],
                                "limitX": True, "minX": 15, "maxX": 236 - 15},
    "DestinationCam:GameObject": {"transform": {"position": world(217, U + 4.5)}},
    "Run:GameManager": {"currentstage": 6}},
    "children": {"Main Camera": [
        {"prefab": "BackgroundCoreGlow", "transform": {"position": [8, 2.5, 10]}}]}}
objects = [frame,
           {"prefab": "BackgroundCore", "transform": {"position": [14, 3, 0]},
            "overrides": {"BackgroundParalax": {"playerCam": "@Main Camera",
                                                "overlay": "@Main Camera/BackgroundOverlay"}}}]
objects += s.scene_objects()
# Cars drive out of the core along the service road, at the hero; the shaft behind the start
# switches them off.
cars = [("Sedan", "Car", 36, 2.0), ("Van", "CarVan", 58, 2.5)]
objects.append({"name": "Traffic", "transform": {"position": world(0, F)}, "children": [
    {"prefab": prefab, "name": name, "transform": {"position": [x, 0, 0], "rotation": [0, 180, 0]},
     "overrides": {"CarMoveForward": {"moveSpeed": v}}} for name, prefab, x, v in cars] + [
    {"name": "Exit", "layer": "Trigger", "transform": {"position": [2.5, 1.5, 0]},
     "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [1, 3]}},
                    {"type": "CarExit"}]}]})
# The surge lies under the road until the hero steps into the vent hall; then it bursts up a few
# units behind and chases the hero to the portal.
objects.append({"name": "VentHall", "layer": "Trigger", "transform": {"position": world(67, F + 2)},
                "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": True,
                                                                    "size": [2, 4]}}]})
# Asleep it lies deep enough for its crest to stay below the lowest view (the camera stops at
# y 1, 8.4 units over the view's foot). It chases on a leash: never more than SURGE_LEASH units
# behind the hero, so it stays in view at a fast run's heels and a stop anywhere lets it close
# in, all the way to the portal.
SURGE_LEASH = 11
objects.append({"prefab": "Surge", "name": "Surge", "transform": {"position": world(60, L - 25)},
                "overrides": {"CoreSurge": {"startZone": "@VentHall", "rise": 21, "riseSpeed": 12,
                                            "speed01": 3, "speed02": 3.8, "speed03": 4.5,
                                            "leash": SURGE_LEASH, "stopX": 221}}})
# Prompts at the foot of the ledge block (grab and climb) and at the gap's edge (dash).
objects.append({"prefab": "Tutorial", "name": "Tutorial", "transform": {"position": world(160.5, F + 1)},
                "overrides": {"Zone1:ZoneSize": {"width": 3, "height": 4},
                              "Zone2:GameObject": {"transform": {"position": [42, 7, 0]}},
                              "Zone2:ZoneSize": {"width": 4, "height": 4}}})
objects.append({"prefab": "MapRule", "name": "FallRule"})
# Split times are taken where the route passes these two points (and at the portal).
objects += split_points((87, 1), (161, 5))
objects.append({"prefab": "Hero", "name": "Hero", "transform": {"position": world(9.5, F + 0.7)}})

write_all({"assets/maps/Stage6.tmj": s.map_json(), "assets/scenes/Stage6.json": scene_text(objects)})
