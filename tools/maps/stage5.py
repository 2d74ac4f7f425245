#!/usr/bin/env python3
"""Lays out stage 5, "Signal Tower": writes assets/maps/Stage5.tmj and assets/scenes/Stage5.json.

Run it from the repository root (python3 tools/maps/stage5.py); it stops rather than overwrite a
file edited by hand since its last run (--force overwrites). See tools/maps/layout.py.

A climb up the inside of a radio mast before dawn, floor over floor, and out over the top. The
hall at the foot: steps, then the first chimney in the right corner, climbed wall to wall; a
targeting turret on a truss shelf across the first floor aims at the hero all the way up, and its
bursts break on the chimney's wall (the turret is met where it cannot hit). The first floor
leads back left under that turret, with low parapets to wait behind while it fires, to an
equipment block whose corner is climbed by its ledge; from its top a zigzag of one-way gratings
rises to the second floor, and the second chimney climbs the left corner under a second turret.
Out of the mast's top: the wind-swept roof of the beacon, over gaps open to the city far below
(the fall rule ends a run that drops into one), one wide enough to need the dash, swept by a
straight turret on the beacon housing with parapets to wait behind, and the portal under the
beacon. Camera zones frame each climb so the next handhold is in view.
"""
import sys

sys.path.insert(0, "tools/maps")
from layout import split_points, Stage, noise, scene_text, write_all  # noqa: E402

F0 = 14                                 # the hall at the foot (map units); world y = F0 - 10 = 4
F1 = 40                                 # the first floor, over the first chimney
F2 = 59                                 # the second floor, over the gratings
TOP = 84                                # the beacon roof, over the second chimney
MAST = 36                               # the mast's width; the roof reaches out past it
W, H = 78, 100
s = Stage("Stage5", W, H, -10, "tiles_tower.tsj")

s.fill(0, 2, 0, TOP + 8, 'wall')                    # the mast's outer walls
s.fill(MAST - 2, MAST, 0, TOP, 'wall')
# The hall: two steps up, then the first chimney in the right corner.
s.fill(2, MAST - 2, 0, F0)
s.fill(11, 15, F0, F0 + 1)
s.fill(15, 19, F0, F0 + 2)
s.fill(19, 22, F0, F0 + 1)
s.fill(28, 30, F0 + 3, F1, 'wall')                  # the chimney's inner wall, hung from the floor
s.ledge(29, F1, 'right')                            # the climb out of it onto the first floor
# The first floor, back to the left: parapets, the equipment block and its ledge.
s.fill(2, 30, F1 - 3, F1)
for x in (17, 23):
    s.fill(x, x + 1, F1, F1 + 2, 'wall')
s.fill(7, 12, F1, F1 + 4)
s.ledge(11, F1 + 4, 'right')
# Gratings zigzag up from the block's top to the second floor.
# Each grating overlaps the next by a unit at x 20, so a climb can also go straight up there.
for k in range(5):                                  # the last one level with the floor
    x0, x1 = ((15 if k == 4 else 13), 21) if k % 2 == 0 else (20, 27)
    s.platform(x0, x1, F1 + 6 + 3 * k)
s.fill(2, 15, F2 - 2, F2)                           # the second floor, left of the gratings
s.fill(10, 11, F2, F2 + 2, 'wall')                  # a parapet against the upper turret
s.fill(6, 8, F2 + 3, TOP, 'wall')                   # the second chimney's inner wall
s.ledge(6, TOP, 'left')                             # the climb out of it onto the roof
# The beacon roof: out of the second chimney to the right, past the mast's wall and over the
# city, broken by gaps; the beacon housing at the far end.
ROOF = [(6, 44), (47, 58), (65, 72)]
for x0, x1 in ROOF:
    s.fill(x0, x1, TOP - 2, TOP)
s.fill(6, 8, TOP - 2, TOP, 'wall')
for x0, x1 in ROOF[1:]:                             # the pylons under the roof outside the mast
    s.fill(x0 + 2, x0 + 3, 0, TOP - 2, 'wall')
for x in (22, 38, 51):                              # parapets against the beacon turret
    s.fill(x, x + 1, TOP, TOP + 2, 'wall')
s.fill(72, W, 0, H, 'wall')                         # the beacon housing

# Decor: antennas, lamps and fences on the floors; the mast's lattice on the back wall.
for x in range(2, 72):
    y = s.surface(x)
    if y is None or y < F0:
        continue
    for fy in (F0, F1, F2, TOP):
        if s.kind(x, fy - 1) not in (None, 'platform') and s.kind(x, fy) is None:
            n = noise(x, fy, 61) % 13
            if n == 0:
                s.put(x, fy, 'Antenna')
            elif n == 1:
                s.put(x, fy, 'LampBase')
                s.put(x, fy + 1, 'LampPole')
                s.put(x, fy + 2, 'LampTop')
            elif n == 2:
                s.put(x, fy, 'Fence')
for y in range(F0, TOP):
    for x in range(2, MAST - 2):
        if x % 8 == 2:
            s.put(x, y, 'Truss', 'back')
        elif x % 8 == 6 and noise(x, y // 6, 62) % 3 == 0:
            s.put(x, y, 'PipeV', 'back')
# The turrets stand on open truss shelves (a solid deck would stop their own bullets).
for x in range(2, 8):
    s.put(x, F1 + 5, 'Truss')
for y in range(F1, F1 + 5):
    s.put(2, y, 'Truss')
for x in range(19, 34):
    s.put(x, F2 + 6, 'Truss')
for y in range(TOP, TOP + 4):
    s.put(71, y, 'Truss')
s.put(70, TOP + 3, 'Truss')
for x, y in ((27, F0), (27, F1), (12, F2), (43, TOP), (57, TOP)):
    s.put(x, y, 'Sign')

# Hazards and the portal.
# Every turret aims only where the player sees it: the shaft turret over the first floor and the
# gratings' foot (not up the first chimney, where it would shoot from out of view), the upper
# turret over the second floor and the second chimney's foot, the beacon turret over the roof's
# last stretch. Their range boxes cover the same ground as when they hung further out.
# As the hero climbs away, the two inside the mast sink out of the view through its bottom edge,
# where the touch controls sit in the corners: the shaft turret stands 4 units out from the left
# wall, clear of the joystick, and the upper turret hangs 7 units over the second floor, 21 units
# across, between the buttons below and the clock above (the view stays at the mast's left wall
# from the gratings up, so both pass the same place on screen in every run).
s.obj("ShaftTurret", "Turret", 6, F1 + 6, [
    ("RobotLaser.cooldown", "float", 2.4),
    ("Range:ZoneSize.width", "float", 16), ("Range:ZoneSize.height", "float", 18),
    ("Range:ZoneSize.offsetX", "float", 6), ("Range:ZoneSize.offsetY", "float", 0)])
s.obj("UpperTurret", "Turret", 21, F2 + 7, [
    ("RobotLaser.cooldown", "float", 2.6),
    ("Range:ZoneSize.width", "float", 16), ("Range:ZoneSize.height", "float", 13.5),
    ("Range:ZoneSize.offsetX", "float", -12), ("Range:ZoneSize.offsetY", "float", -1.75)])
aim = s.obj("RoofAim", "TurretTarget", 59, TOP + 1)
s.obj("BeaconTurret", "TurretStraight", 71.4, TOP + 4, [
    ("RobotLaser.StraightTarget", "object", aim), ("RobotLaser.shootDelay", "float", 0.6),
    ("RobotLaser.cooldown", "float", 2.2), ("RobotLaser.InRangeRequiredStraight", "bool", True),
    ("Range:ZoneSize.width", "float", 18), ("Range:ZoneSize.height", "float", 8),
    ("Range:ZoneSize.offsetX", "float", -8), ("Range:ZoneSize.offsetY", "float", -2)])
s.obj("Goal", "Portal", 69, TOP)

world = s.world
# Every camera keeps the mast's outer wall at the view's left edge and the beacon housing at its
# right (a 16:9 view is 30 units wide): no backdrop past the walls.
CAMERA_X = {"limitX": True, "minX": 15, "maxX": W - 15}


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
                "damping": [0.4, 0.5], "deadZone": [1.5, 0.5], **CAMERA_X}}]}]}


frame = {"include": "StageFrame", "overrides": {
    "Main Camera:GameObject": {"transform": {"position": [16, world(0, F0 + 6)[1], -10]}},
    "Main Camera:Camera": {"backgroundColor": "#080c24"},
    "Main Camera/BackgroundOverlay/Dusk Tint:SpriteRenderer": {"color": [0.5, 0.6, 1, 0.12]},
    # A little low on the hero: the portal and the floor ahead stay clear of the on-screen
    # buttons in the bottom-right corner.
    "PlayerCam:VirtualCamera": {"limitBelow": True, "lowestY": 1.5, "offset": [0, 1.0],
                                **CAMERA_X},
    "DestinationCam:GameObject": {"transform": {"position": world(62, TOP + 4.5)}},
    "Run:GameManager": {"currentstage": 5}}}
objects = [frame,
           {"prefab": "BackgroundTower", "transform": {"position": [14, 3, 0]},
            "overrides": {"BackgroundParalax": {"playerCam": "@Main Camera",
                                                "overlay": "@Main Camera/BackgroundOverlay",
                                                "startSensitivity": 0.6,
                                                "endSensitivity": 1}}}]
objects += s.scene_objects()
objects.append({"name": "ClimbCameras", "children": [
    camera_zone("Chimney", 27, 34, F0 + 3, F1 + 2, [-4, 4.5]),
    camera_zone("Gratings", 12, 27, F1 + 4, F2 + 1, [-12, 4]),
    camera_zone("UpperChimney", 2, 8, F2 + 1, TOP + 1, [5, 4.5])]})
# Prompts at the foot of the equipment block (grab and climb) and before the wide gap (dash).
objects.append({"prefab": "Tutorial", "name": "Tutorial",
                "transform": {"position": world(13.5, F1)},
                "overrides": {"Zone1:ZoneSize": {"width": 3, "height": 4},
                              "Zone2:GameObject": {"transform": {"position": [43, TOP - F1, 0]}},
                              "Zone2:ZoneSize": {"width": 3, "height": 4}}})
# Wind over the top: streaks blown left across the roof.
objects.append({"name": "Wind", "children": [
    {"name": "Gust %d" % (k + 1), "transform": {"position": world(x, TOP + 5)},
     "components": [{"type": "ParticleSystem", "fields": {
         "playOnAwake": True, "looping": True, "lifetime": [0.6, 1.2], "speed": [9, 14],
         "size": [0.0625, 0.125], "startColor": "#e8f0ffc0", "endColor": "#8d9ac400",
         "gravity": 0, "direction": 180, "coneAngle": 6, "radius": 7, "rateOverTime": 14,
         "maxParticles": 24, "simulationSpace": 1, "sortingLayer": "Effects",
         "sortingOrder": 1}}]}
    for k, x in enumerate((20, 38, 54, 68))]})
objects.append({"prefab": "MapRule", "name": "FallRule"})
# Split times are taken where the route passes these two points (and at the portal): out of the
# first chimney onto the first floor, and out of the second chimney onto the beacon roof. The
# boxes span a floor's height beside a chimney, not the chimney itself.
objects += split_points((27, world(0, F1 + 7)[1]), (10, world(0, TOP + 7)[1]), size=(2, 14))
objects.append({"prefab": "Hero", "name": "Hero", "transform": {"position": world(5.5, F0 + 0.7)}})

write_all({"assets/maps/Stage5.tmj": s.map_json(), "assets/scenes/Stage5.json": scene_text(objects)})
