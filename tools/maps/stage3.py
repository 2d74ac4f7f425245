#!/usr/bin/env python3
"""Lays out stage 3, "Floodgate": writes assets/maps/Stage3.tmj and assets/scenes/Stage3.json.

Run it from the repository root (python3 tools/maps/stage3.py); it stops rather than overwrite a
file edited by hand since its last run (--force overwrites). See tools/maps/layout.py.

A flood channel under a storm, with the wave behind the hero from the first second. The start
floor shows the wave coming where there is nothing else to mind; then the route splits: the high
road, a long walkway over the channel with one gap, is slower and safe; the low road runs in the
channel, over a booster strip and past an open drain to jump (the fall rule ends a run that
drops into it). Both meet at a wall-jump shaft, climbed wall to
wall, then a run along the upper sluice, down to the gate and over two drains to the portal.
Between the sluice and the gate lies the spillway: down a slide strip into the low channel,
where the sluice gate lets a second wave go right behind the hero (it rises out of the channel
floor when the hero lands), over two open drains and up a ledge to the gate, with that wave a
few units behind. On hard both waves speed up to 6 units/s at lap time 45 s.
"""
import sys

sys.path.insert(0, "tools/maps")
from layout import split_points, Stage, noise, scene_text, write_all  # noqa: E402

F = 14                                  # start floor top (map units); world y = F + ORIGIN_Y = 4
B = F - 3                               # the channel floor
U = F + 5                               # the upper sluice after the shaft
D = 60                                  # the spillway's width: what lies beyond moves right
s = Stage("Stage3", 200 + D, 32, -10, "tiles_flood.tsj")

s.fill(0, 24, 0, F)                                 # the start floor
s.fill(16, 20, F, F + 2)                            # a block to hop (and the high road's step)
s.fill(24, 92, 0, B)                                # the channel
s.fill(21, 48, F + 4, F + 5)                        # the high road's walkway, a gap at 48..51
s.fill(51, 78, F + 4, F + 5)
s.fill(56, 59, 0, B, None)                          # the low road's open drain
# The shaft: a hanging wall on the left, the sluice's face on the right, climbed wall to wall.
s.fill(85, 87, B + 2, 32, 'wall')
s.fill(89, 91, B, U, 'wall')
s.fill(91, 132, 0, U)                               # the upper sluice
s.ledge(89, U)
# The spillway, 128..188: a slide strip down into the low channel, two open drains, a ledge up.
s.fill(132, 144, 0, U - 5)
s.fill(132, 144, U - 5, U - 4, 'slide')
s.fill(144, 178, 0, B)                              # the low channel
s.fill(153, 156, 0, B, None)                        # two open drains
s.fill(166, 169, 0, B, None)
s.fill(178, 188, 0, F + 1)                          # the ledge block up to the gate
s.ledge(178, F + 1)
s.fill(128 + D, 196 + D, 0, F)                      # down at the gate
s.fill(140 + D, 143 + D, 0, F, None)                # two drains
s.fill(160 + D, 164 + D, 0, F, None)
s.fill(196 + D, 200 + D, 0, 32, 'wall')             # the end of the channel

# Decor: pipes, lamps and mossy edges; the storm's stars are clouds, so the back stays dark.
for x in range(0, 196 + D):
    y = s.surface(x)
    if y is None:
        continue
    n = noise(x, 0, 51) % 13
    if n == 0:
        s.put(x, y, 'Moss')
    elif n == 1:
        s.put(x, y, 'Fence')
    elif n == 2:
        s.put(x, y, 'LampBase')
        s.put(x, y + 1, 'LampPole')
        s.put(x, y + 2, 'LampTop')
    elif n == 3:
        s.put(x, y, 'PipeV')
for x in range(24, 92):
    if noise(x, 1, 52) % 3 == 0:
        s.put(x, B + 6, 'PipeH', 'back')
for x in (20, 51, 131, 177, 128 + D):
    s.put(x, s.surface(x) or F, 'Sign')

# The booster and the portal.
s.obj("Booster", "SpeedBooster", 30, B, [
    ("SpeedBooster.Speed", "float", 9), ("SpeedBooster.duration", "float", 1.2)])
s.obj("Goal", "Portal", 185 + D, F)

world = s.world
frame = {"include": "StageFrame", "overrides": {
    "Main Camera:GameObject": {"transform": {"position": [15, world(0, F + 5)[1], -10]}},
    "Main Camera:Camera": {"backgroundColor": "#0c1420"},
    "Main Camera/BackgroundOverlay/Dusk Tint:SpriteRenderer": {"color": [0.4, 0.8, 0.9, 0.12]},
    # The view starts at the channel's left end and stops at its end wall.
    "PlayerCam:VirtualCamera": {"limitBelow": True, "lowestY": 1,
                                "limitX": True, "minX": 15, "maxX": 200 + D - 15},
    "DestinationCam:GameObject": {"transform": {"position": world(181 + D, F + 4.5)}},
    "Run:GameManager": {"currentstage": 3}}}
objects = [frame,
           {"prefab": "BackgroundFlood", "transform": {"position": [14, 7, 0]},
            "overrides": {"BackgroundParalax": {"playerCam": "@Main Camera",
                                                "overlay": "@Main Camera/BackgroundOverlay"}}}]
objects += s.scene_objects()
objects.append({"prefab": "MapRule", "name": "FallRule"})
# The wave starts just behind the hero, its crest at x 2.5; its reach covers the channel up to
# the upper sluice.
objects.append({"prefab": "Wave", "name": "Wave", "transform": {"position": world(2, B - 4)}})
# The sluice gate's wave lies sunk under the low channel until the hero drops off the slide
# strip into it (the gate's zone spans that drop); then it bursts up a couple of units behind the
# hero and chases it to the portal.
objects.append({"name": "SluiceGate", "layer": "Trigger", "transform": {"position": world(144.5, B + 4)},
                "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": True,
                                                                    "size": [1, 8]}}]})
objects.append({"prefab": "Wave", "name": "GateWave", "transform": {"position": world(142, B - 24)},
                "overrides": {"WaveComing": {"startZone": "@SluiceGate", "rise": 24,
                                             "riseSpeed": 30}}})
# Split times are taken where the route passes these two points (and at the portal).
objects += split_points((72, 1), (125, 9))
objects.append({"prefab": "Hero", "name": "Hero", "transform": {"position": world(6.5, F + 0.7)}})

write_all({"assets/maps/Stage3.tmj": s.map_json(), "assets/scenes/Stage3.json": scene_text(objects)})
