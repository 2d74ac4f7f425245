#!/usr/bin/env python3
"""Lays out stage 4, "Night Overpass": writes assets/maps/Stage4.tmj and assets/scenes/Stage4.json.

A one-off authoring script kept for the next pass over the stage: run it from the repository
root (python3 tools/maps/stage4.py), then look at the stage (vesper --scene Stage4 ...). The map
may also be edited in Tiled afterwards; the script then stops rather than overwrite such edits
(--force overwrites them; see tools/maps/layout.py).

The stage is an elevated road at night. Its deck is two tiles thick and broken by open gaps;
below it there is nothing but the city far down, and a hero whose body drops below y = 0 loses
the run (the scene's fall rule). Oncoming cars drive left along the middle stretch between two
tunnel mouths and vanish inside the left one; a targeting turret watches the road from a gantry
(cars stop its bullets), a booster strip throws the hero over the widest gap, a straight turret
sweeps the stepping stones and a ledge climb leads on; the off-ramp then steps up over the drop on
three more stones, runs down to a second booster gap and ends at the portal.
"""
import sys

sys.path.insert(0, "tools/maps")
from layout import (BACKGROUND, FOREGROUND, T, ground_tile, map_object, map_text,  # noqa: E402
                    noise, scene_text, split_points, tile_layer, write_all)

W, H = 248, 36
ORIGIN_Y = -14         # world y of the map's bottom edge: the deck top (18) sits at y 4
def grid():
    return [[-1] * W for _ in range(H)]


back, wall, ground, decor, front = grid(), grid(), grid(), grid(), grid()
solid = [[0] * W for _ in range(H)]   # 1: rock (ground tiles), 2: road deck


def row(y):                           # world row (cell spanning y..y+1 above the map's bottom)
    return H - 1 - y


def cells(x0, x1, y0, y1, kind):
    for x in range(x0, x1):
        for y in range(y0, y1):
            solid[row(y)][x] = kind


# --- The course, left to right ---------------------------------------------------------------
TOP = 18
decks = [                 # road deck pieces: (first column, end column, top)
    (2, 24, TOP),         # the start
    (27, 110, TOP),       # the long road: tunnel L at 31..36, traffic, tunnel R at 84..89
    (116, 134, TOP),      # after the booster's gap, up to the ledge block
    # The stones; the last two gaps a unit narrower, for a beginner's late or early jump.
    (138, 141, TOP + 1), (144, 147, TOP + 2), (150, 153, TOP + 1), (155, 159, TOP),
    (161, 186, TOP),      # the run past the tower
    # The off-ramp: stones stepping up over the drop, a run down, a second booster gap, the portal.
    (190, 194, TOP + 1), (197, 201, TOP + 2), (204, 208, TOP + 3),
    (211, 226, TOP),
    (231, 246, TOP),      # the last deck and the portal
]
for x0, x1, top in decks:
    cells(x0, x1, top - 2, top, 2)
# Tunnel roofs: rock over the road with three tiles of headroom.
TUNNELS = [(31, 36), (84, 89)]
for x0, x1 in TUNNELS:
    cells(x0, x1, TOP + 3, TOP + 6, 1)
# The ledge block at the end of the third deck: four up, grab its corner and climb.
cells(128, 134, TOP, TOP + 4, 1)
LEDGE = (128, TOP + 4)
# The gantry over the traffic carries the targeting turret.
# A lattice, not a solid deck: the turret's bullets must get through it to reach the road.
GANTRY = (58, 64, TOP + 6)           # columns x0..x1, top of the gantry at this height
# (low enough for its turret to stay under the HUD clock's band of the view)

# End walls.
def wallrect(x0, x1, y0, y1):
    for x in range(x0, x1):
        for y in range(y0, y1):
            wall[row(y)][x] = T['WallBrick']
            solid[row(y)][x] = 0


wallrect(0, 2, TOP - 2, H)
wallrect(246, 248, TOP - 2, H)
# The straight turret's tower beside the stepping stones.
wallrect(159, 161, TOP + 5, H)
for x in range(W):
    for r in range(H):
        if wall[r][x] < 0:
            continue
        up = r > 0 and wall[r - 1][x] >= 0
        down = r + 1 < H and wall[r + 1][x] >= 0
        t = T['WallBrick2'] if noise(x, r, 3) % 4 == 0 else T['WallBrick']
        if noise(x, r, 8) % 11 == 0:
            t = T['WallWindow']
        elif noise(x, r, 9) % 13 == 0:
            t = T['WallVent']
        left = x > 0 and wall[r][x - 1] >= 0
        right = x + 1 < W and wall[r][x + 1] >= 0
        if not left and right and t in (T['WallBrick'], T['WallBrick2']):
            t = T['WallLeft']
        if not right and left and t in (T['WallBrick'], T['WallBrick2']):
            t = T['WallRight']
        if not down:
            t = T['WallBase']
        if not up:
            t = T['WallTop']
        wall[r][x] = t


def s(x, r):
    if x < 0 or x >= W or r >= H:
        return True
    if r < 0:
        return False
    return solid[r][x] != 0 or wall[r][x] >= 0


# Autotiling: the deck pieces get the overpass tiles, rock the stage's ground tiles.
for r in range(H):
    for x in range(W):
        k = solid[r][x]
        if not k:
            continue
        left, right = not s(x - 1, r), not s(x + 1, r)
        top, bottom = not s(x, r - 1), not s(x, r + 1)
        if k == 2:
            # The deck is two tiles thick: the kerb and slab face on top, the girder below.
            if r == 0 or solid[r - 1][x] != 2:
                i = T['DeckTopLeft'] if left else T['DeckTopRight'] if right else T['DeckTop']
            else:
                i = T['DeckUnderLeft'] if left else T['DeckUnderRight'] if right else T['DeckUnder']
            ground[r][x] = i
            continue
        ground[r][x] = ground_tile(x, r, top, bottom, left, right)

# Columns under the deck, every eight tiles and under each stepping stone, down to the bottom.
def column(x, top):
    decor[row(top - 3)][x] = T['ColumnCap']
    for y in range(0, top - 3):
        decor[row(y)][x] = T['ColumnLight'] if y == top - 6 and noise(x, y, 2) % 2 else T['Column']


for x0, x1, top in decks:
    if x1 - x0 <= 4:
        column((x0 + x1) // 2, top)
        continue
    for x in range(x0 + 2, x1 - 1, 8):
        column(x, top)
# The gantry's legs and lattice.
for x in (GANTRY[0], GANTRY[1] - 1):
    for y in range(TOP, GANTRY[2] - 1):
        decor[row(y)][x] = T['Truss']
for x in range(GANTRY[0], GANTRY[1]):
    decor[row(GANTRY[2] - 1)][x] = T['Truss']

# Tunnel mouths in front of everything: the cars vanish inside, the hero runs through.
for x0, x1 in TUNNELS:
    for y in range(TOP, TOP + 3):
        for x in range(x0, x1):
            t = T['TunnelDark']
            if x == x0:
                t = T['TunnelJambLeft']
            elif x == x1 - 1:
                t = T['TunnelJambRight']
            front[row(y)][x] = t
    for x in range(x0, x1):
        front[row(TOP + 3)][x] = T['TunnelLintel']

# Rails along the kerbs, warning boards at the gaps, lamps.
def surface(x):
    for r in range(H):
        if solid[r][x] or wall[r][x] >= 0:
            return H - r
    return None


def put(x, name, dy=0):
    y = surface(x)
    if y is None:
        return
    r = row(y + dy)
    if 0 <= r < H and decor[r][x] < 0 and wall[r][x] < 0 and not solid[r][x]:
        decor[r][x] = T[name]


def in_tunnel(x):
    return any(x0 - 1 <= x <= x1 for x0, x1 in TUNNELS)


for x0, x1, top in decks:
    for x in range(x0, x1):
        if in_tunnel(x) or surface(x) != top:
            continue
        if x in (x0, x1 - 1) and x1 - x0 > 4:
            put(x, 'Chevron')
        elif noise(x, 0, 31) % 3:
            put(x, 'Rail')
for x in (8, 40, 72, 100, 120, 170, 214, 238):
    decor[row(TOP)][x] = -1
    put(x, 'LampBase')
    put(x, 'LampPole', 1)
    put(x, 'LampTop', 2)
# Antennas on the tunnel roofs and the ledge block.
for x in (33, 86, 131):
    put(x, 'Antenna')

# A sparse night sky.
for r in range(0, 16):
    for x in range(W):
        if noise(x, r, 21) % 100 < 5:
            back[r][x] = T['Stars']


# --- Hazards placed by the map's object layer (pixels from the top-left, y down) -------------
objects = []


def obj(name, cls, x, y, props=()):
    return map_object(objects, H, name, cls, x, y, props)


obj("GantryTurret", "Turret", GANTRY[0] + 3, GANTRY[2], [
    ("RobotLaser.cooldown", "float", 2.5),
    ("Range:ZoneSize.width", "float", 22), ("Range:ZoneSize.height", "float", 12),
    ("Range:ZoneSize.offsetY", "float", -3)])
aim = obj("TowerAim", "TurretTarget", 132, TOP + 3)
obj("TowerTurret", "TurretStraight", 158.4, TOP + 6, [
    ("RobotLaser.StraightTarget", "object", aim), ("RobotLaser.shootDelay", "float", 0.6),
    ("RobotLaser.cooldown", "float", 2),
    # It fires only while the hero is near enough for the tower to be in view: a shot from
    # off screen would come out of nowhere.
    ("RobotLaser.InRangeRequiredStraight", "bool", True),
    ("Range:ZoneSize.width", "float", 18), ("Range:ZoneSize.height", "float", 8),
    ("Range:ZoneSize.offsetX", "float", -8), ("Range:ZoneSize.offsetY", "float", -4)])
obj("Booster", "SpeedBooster", 106, TOP, [
    ("SpeedBooster.Speed", "float", 9), ("SpeedBooster.duration", "float", 1.2)])
obj("Booster2", "SpeedBooster", 221, TOP, [
    ("SpeedBooster.Speed", "float", 9), ("SpeedBooster.duration", "float", 1.2)])
obj("Goal", "Portal", 240, TOP)

tmj = map_text(W, H, [tile_layer(1, "Back", back, BACKGROUND), tile_layer(2, "Decor", decor),
                     tile_layer(3, "Wall", wall), tile_layer(4, "Ground", ground),
                     tile_layer(5, "Front", front, FOREGROUND)], "tiles.tsj", objects)


# --- The scene: the stage frame (stores, menu, cameras, HUD, boards, controls) around this map --
def world(x, y):
    return [x, y + ORIGIN_Y, 0]


out = [{"include": "StageFrame", "overrides": {
    "Main Camera:GameObject": {"transform": {"position": [14, world(0, TOP + 5)[1], -10]}},
    "Main Camera:Camera": {"backgroundColor": "#0a0a20"},  # the night sky's top
    "Main Camera/BackgroundOverlay/Dusk Tint:SpriteRenderer": {"color": [0.55, 0.6, 1, 0.12]},
    # A hero falling through a gap drops out of the view; the camera stays with the road.
    # The view sits a little low on the hero, so that a car or the portal on the hero's own
    # level stays clear of the on-screen buttons in the bottom-right corner; the end walls stay
    # at the view's edges.
    "PlayerCam:VirtualCamera": {"limitBelow": True, "lowestY": 1.5, "offset": [0, 1.0],
                                "limitX": True, "minX": 15, "maxX": W - 15},
    "DestinationCam:GameObject": {"transform": {"position": world(W - 16, TOP + 4.5)}},  # the view ends at the end wall
    "Run:GameManager": {"currentstage": 4}},
    "children": {"Main Camera": [
        {"prefab": "LoginBackgroundMoon", "transform": {"position": [8.5, 4, 10]}}]}}]
# The night skyline of the start screen, moving as a stage background.
out.append({"prefab": "BackgroundNight", "transform": {"position": [14, 3, 0]},
            "overrides": {"BackgroundParalax": {"playerCam": "@Main Camera",
                                                "overlay": "@Main Camera/BackgroundOverlay"}}})
hero = {"prefab": "Hero", "name": "Hero", "transform": {"position": world(6.5, TOP + 0.7)}}
out.append({"name": "Map", "transform": {"position": [0, ORIGIN_Y, 0]},
            "components": [{"type": "TiledMap", "fields": {"map": "map:Stage4"}}]})
out.append({"prefab": "MapRule", "name": "FallRule"})
# Split times are taken where the route passes these two points (and at the portal).
out += split_points((67, 4), (131, 8))
ledge = {"name": "BlockLedge", "layer": "Ledge", "transform": {"position": list(LEDGE) + [0]},
         "components": [
             {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [0.4, 0.3], "offset": [0.2, -0.15]}},
             {"type": "GrabableLedge", "fields": {"leftGrabPosition": [-0.3, -0.615], "rightGrabPosition": [0.3, -0.615], "topClimbPosition": [0.3, 0.655]}}]}
out.append({"name": "Ledges", "transform": {"position": [0, ORIGIN_Y, 0]}, "children": [ledge]})
# Oncoming traffic: turned a half turn about y, so each drives along its own x axis to the left.
cars = [("Sedan", "Car", 66, 2.0), ("Taxi", "CarTaxi", 86.5, 2.5), ("Van", "CarVan", 104, 1.75)]
traffic = []
for name, prefab, x, v in cars:
    traffic.append({"prefab": prefab, "name": name, "transform": {"position": [x, 0, 0], "rotation": [0, 180, 0]},
                    "overrides": {"CarMoveForward": {"moveSpeed": v}}})
out.append({"name": "Traffic", "transform": {"position": [0, TOP + ORIGIN_Y, 0]}, "children": traffic + [
    {"name": "Exit", "layer": "Trigger", "transform": {"position": [TUNNELS[0][0] + 0.5, 1.5, 0]},
     "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [1, 3]}},
                    {"type": "CarExit"}]}]})
# Inside the tunnels the hero is drawn over the dark that hides the cars.
out.append({"name": "TunnelReveal", "transform": {"position": [0, TOP + ORIGIN_Y, 0]}, "children": [
    {"name": "Tunnel %d" % (k + 1), "layer": "Trigger",
     "transform": {"position": [(x0 + x1) / 2, 1.5, 0]},
     "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [x1 - x0, 3]}},
                    {"type": "ForegroundReveal", "fields": {"PlayerLayer": ["Player"]}}]}
    for k, (x0, x1) in enumerate(TUNNELS)]})
out.append(hero)
write_all({"assets/maps/Stage4.tmj": tmj, "assets/scenes/Stage4.json": scene_text(out)})
