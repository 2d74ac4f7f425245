"""Shared pieces of the map scripts (the stages' and the lobby's): a grid of solid cells that is
autotiled into the stage tileset's layers, map objects, the scene around the stage frame, and a
guard that keeps hand edits.

Cells are addressed in map units: x from the left, y up from the map's bottom row (row 0).
The scripts write assets/maps/StageN.tmj and assets/scenes/StageN.json. Each write records the
file's hash in tools/maps/written.json; a file that differs from its recorded hash was edited by
hand since, and the script stops rather than overwrite it (run it with --force to overwrite).
"""
import hashlib
import json
import os
import re
import sys

T = dict(GroundTopLeft=0, GroundTop=1, GroundTopRight=2, GroundPillarTop=3, GroundLeft=4,
         GroundFill=5, GroundRight=6, GroundFill2=7, GroundBottomLeft=8, GroundBottom=9,
         GroundBottomRight=10, GroundPillar=11, GroundFill3=12, GroundBlock=13, GroundTopCrack=14,
         GroundPillarBottom=15, WallBrick=16, WallBrick2=17, WallTop=18, WallLeft=19, WallRight=20,
         WallWindow=21, WallVent=22, WallBase=23, PlatformLeft=24, PlatformMid=25,
         PlatformRight=26, PlatformSingle=27, PlatformStrut=28, SlideLeft=29, SlideMid=30,
         SlideRight=31, SlideBody=32, Grass=33, Flowers=34, Bush=35, LampTop=36, LampPole=37,
         LampBase=38, Crate=39, Sign=40, PipeH=41, PipeV=42, PipeElbow=43, Antenna=44, Stars=45,
         Moss=46, Fence=47, DeckTopLeft=48, DeckTop=49, DeckTopRight=50, DeckUnderLeft=51,
         DeckUnder=52, DeckUnderRight=53, ColumnCap=54, Column=55, ColumnLight=56, Rail=57,
         TunnelLintel=58, TunnelDark=59, TunnelJambLeft=60, TunnelJambRight=61, Chevron=62,
         Truss=63)

GUARD = "tools/maps/written.json"


def noise(x, y, s):
    h = (x * 374761393 + y * 668265263 + s * 2147483647) & 0xffffffff
    h = ((h ^ (h >> 13)) * 1274126177) & 0xffffffff
    return (h ^ (h >> 16)) & 0xffff


def ground_tile(x, r, top, bottom, left, right):
    """The ground tile of the cell in column x, map row r (from the top), given which of its
    sides are open: edges, corners and pillars, and noise-picked fills and cracks inside."""
    i = T['GroundFill2'] if noise(x, r, 5) % 3 == 0 else (
        T['GroundFill3'] if noise(x, r, 6) % 5 == 0 else T['GroundFill'])
    if top and bottom and left and right:
        i = T['GroundBlock']
    elif top and left and right:
        i = T['GroundPillarTop']
    elif top and left:
        i = T['GroundTopLeft']
    elif top and right:
        i = T['GroundTopRight']
    elif top:
        i = T['GroundTopCrack'] if noise(x, r, 4) % 6 == 0 else T['GroundTop']
    elif bottom and left and right:
        i = T['GroundPillarBottom']
    elif left and right:
        i = T['GroundPillar']
    elif bottom and left:
        i = T['GroundBottomLeft']
    elif bottom and right:
        i = T['GroundBottomRight']
    elif bottom:
        i = T['GroundBottom']
    elif left:
        i = T['GroundLeft']
    elif right:
        i = T['GroundRight']
    return i


def tile_layer(i, name, g, props=None):
    """A Tiled tile layer from rows of tile ids (-1 empty; gids are ids + 1), top row first."""
    d = {"data": [v + 1 for row in g for v in row], "height": len(g), "id": i, "name": name,
         "opacity": 1, "type": "tilelayer", "visible": True, "width": len(g[0]), "x": 0, "y": 0}
    if props:
        d["properties"] = props
    return d


def map_object(objects, height, name, cls, x, y, props=()):
    """Appends a point object at map units (x, y up from the bottom) to `objects`; its id."""
    o = {"height": 0, "id": len(objects) + 1, "name": name, "point": True,
         "rotation": 0, "type": cls, "visible": True, "width": 0,
         "x": x * 16.0, "y": (height - y) * 16.0}
    if props:
        o["properties"] = [{"name": n, "type": t, "value": v} for n, t, v in props]
    objects.append(o)
    return o["id"]


def map_text(width, height, layers, tileset, objects=None):
    """The .tmj text of a map: its layers (and an object layer when `objects` is given), one row
    of tile data per line."""
    layers = list(layers)
    if objects is not None:
        layers.append({"draworder": "topdown", "id": len(layers) + 1, "name": "Hazards",
                       "objects": objects, "opacity": 1, "type": "objectgroup",
                       "visible": True, "x": 0, "y": 0})
    m = {"compressionlevel": -1, "height": height, "infinite": False, "layers": layers,
         "nextlayerid": len(layers) + 1,
         "nextobjectid": len(objects) + 1 if objects is not None else 1,
         "orientation": "orthogonal", "renderorder": "right-down", "tiledversion": "1.8.2",
         "tileheight": 16, "tilesets": [{"firstgid": 1, "source": tileset}],
         "tilewidth": 16, "type": "map", "version": "1.8", "width": width}
    text = json.dumps(m, indent=1)

    def rows(match):
        nums = json.loads(match.group(0)[len('"data": '):])
        lines = [",".join(str(v) for v in nums[i:i + width]) for i in range(0, len(nums), width)]
        return '"data": [\n  ' + ",\n  ".join(lines) + "]"

    return re.sub(r'"data": \[[^\]]*\]', rows, text) + "\n"


BACKGROUND = [{"name": "sortingLayer", "type": "string", "value": "Background"}]
FOREGROUND = [{"name": "sortingLayer", "type": "string", "value": "Foreground"}]


class Stage:
    """One stage's map: solid cells by kind, decor, map objects."""

    def __init__(self, name, width, height, origin_y, tileset):
        self.name, self.W, self.H, self.origin_y, self.tileset = name, width, height, origin_y, tileset
        self.solid = [[None] * width for _ in range(height)]   # 'ground', 'wall', 'slide', 'platform'
        self.back = [[-1] * width for _ in range(height)]
        self.decor = [[-1] * width for _ in range(height)]
        self.objects = []
        self.ledges = []     # (x, y) corners: the top-left of a block's top row
        self.floors = []     # one-way platform runs (x0, x1, y): the hero stands on them

    def r(self, y):
        return self.H - 1 - y

    def fill(self, x0, x1, y0, y1, kind='ground'):
        """Cells x0..x1-1, y0..y1-1 become `kind` (None clears them)."""
        for x in range(max(0, x0), min(self.W, x1)):
            for y in range(max(0, y0), min(self.H, y1)):
                self.solid[self.r(y)][x] = kind

    def platform(self, x0, x1, y):
        """A one-way catwalk whose top is at y + 1."""
        self.fill(x0, x1, y, y + 1, 'platform')
        self.floors.append((x0, x1, y))

    def ledge(self, x, top, side='left'):
        """A ledge to hang from at the corner of a block whose top is `top`: the left corner of
        column x (the hero comes from the left) or the right corner of column x."""
        self.ledges.append((x if side == 'left' else x + 1, top, side))

    def kind(self, x, y):
        if x < 0 or x >= self.W or y < 0:
            return 'ground'
        if y >= self.H:
            return None
        return self.solid[self.r(y)][x]

    def put(self, x, y, name, layer='decor'):
        g = self.decor if layer == 'decor' else self.back
        if 0 <= x < self.W and 0 <= y < self.H and self.solid[self.r(y)][x] is None:
            g[self.r(y)][x] = T[name]

    def surface(self, x):
        """The lowest free row above the top solid cell in column x (None over a pit)."""
        for y in range(self.H - 1, -1, -1):
            if self.kind(x, y) not in (None, 'platform'):
                return y + 1 if y + 1 < self.H else None
        return None

    def obj(self, name, cls, x, y, props=()):
        return map_object(self.objects, self.H, name, cls, x, y, props)

    def world(self, x, y):
        return [x, y + self.origin_y, 0]

    # --- Tiles ------------------------------------------------------------------------------
    def tiles(self):
        W, H = self.W, self.H
        layers = {k: [[-1] * W for _ in range(H)] for k in ('ground', 'wall', 'slide', 'platform')}

        def same(x, y, k):
            return self.kind(x, y) == k

        for r in range(H):
            y = H - 1 - r
            for x in range(W):
                k = self.solid[r][x]
                if k is None:
                    continue
                top, bottom = not same(x, y + 1, k), not same(x, y - 1, k)
                left, right = not same(x - 1, y, k), not same(x + 1, y, k)
                if k == 'platform':
                    i = (T['PlatformSingle'] if left and right else T['PlatformLeft'] if left
                         else T['PlatformRight'] if right else T['PlatformMid'])
                elif k == 'slide':
                    i = (T['SlideBody'] if not top else T['SlideLeft'] if left
                         else T['SlideRight'] if right else T['SlideMid'])
                elif k == 'wall':
                    i = T['WallBrick2'] if noise(x, r, 3) % 4 == 0 else T['WallBrick']
                    if noise(x, r, 8) % 11 == 0:
                        i = T['WallWindow']
                    elif noise(x, r, 9) % 13 == 0:
                        i = T['WallVent']
                    if left and not right:
                        i = T['WallLeft']
                    elif right and not left:
                        i = T['WallRight']
                    if bottom:
                        i = T['WallBase']
                    if top:
                        i = T['WallTop']
                else:
                    i = ground_tile(x, r, top, bottom, left, right)
                layers[k][r][x] = i
        return layers

    def map_json(self):
        t = self.tiles()
        layers = [tile_layer(1, "Back", self.back, BACKGROUND), tile_layer(2, "Decor", self.decor),
                  tile_layer(3, "Wall", t['wall']), tile_layer(4, "Ground", t['ground']),
                  tile_layer(5, "Slide", t['slide']), tile_layer(6, "Platform", t['platform'])]
        return map_text(self.W, self.H, layers, self.tileset, self.objects)

    # --- Scene ------------------------------------------------------------------------------
    def scene_objects(self):
        """The map, its ledges and one-way floors, as scene objects."""
        oy = self.origin_y
        out = [{"name": "Map", "transform": {"position": [0, oy, 0]},
                "components": [{"type": "TiledMap", "fields": {"map": "map:" + self.name}}]}]
        ledges = []
        for k, (x, top, side) in enumerate(self.ledges):
            ledges.append({
                "name": "Ledge %d" % (k + 1), "layer": "Ledge",
                "transform": {"position": [x, top, 0]},
                "components": [
                    {"type": "BoxCollider2D", "fields": {
                        "isTrigger": True, "size": [0.4, 0.3],
                        "offset": [0.2 if side == 'left' else -0.2, -0.15]}},
                    {"type": "GrabableLedge", "fields": {
                        "leftGrabPosition": [-0.3, -0.615], "rightGrabPosition": [0.3, -0.615],
                        "topClimbPosition": [0.3 if side == 'left' else -0.3, 0.655]}}]})
        if ledges:
            out.append({"name": "Ledges", "transform": {"position": [0, oy, 0]},
                        "children": ledges})
        floors = []
        for k, (x0, x1, y) in enumerate(self.floors):
            floors.append({"name": "Floor %d" % (k + 1), "layer": "Ground",
                           "transform": {"position": [(x0 + x1) / 2, y + 0.5, 0]},
                           "components": [{"type": "BoxCollider2D", "fields": {
                               "size": [x1 - x0, 1], "oneWay": True}}]})
        if floors:
            out.append({"name": "PlatformFloors", "transform": {"position": [0, oy, 0]},
                        "children": floors})
        return out


def _digest(text):
    return hashlib.sha256(text.encode()).hexdigest()


def write_all(files):
    """Writes {path: text}, each through a temporary file, unless a file was edited by hand."""
    force = "--force" in sys.argv[1:]
    guard = json.load(open(GUARD)) if os.path.exists(GUARD) else {}
    for path in files:
        if os.path.exists(path) and not force:
            now = _digest(open(path).read())
            if guard.get(path) not in (None, now):
                sys.exit("error: %s was edited since this script wrote it; "
                         "rerun with --force to overwrite it" % path)
    for path, text in files.items():
        tmp = path + ".tmp"
        with open(tmp, "w") as f:
            f.write(text)
        os.replace(tmp, path)
        guard[path] = _digest(text)
    with open(GUARD + ".tmp", "w") as f:
        json.dump(dict(sorted(guard.items())), f, indent=1)
        f.write("\n")
    os.replace(GUARD + ".tmp", GUARD)
    print("ok")


def split_points(first, second, size=(2, 60)):
    """The two marked split points of a stage's route, at world (x, y): a box the hero passes
    through (tall, so any line through that stretch counts); the portal is the third split."""
    return [{"name": "Split %d" % i, "transform": {"position": [x, y, 0]},
             "components": [{"type": "SplitPoint", "fields": {"index": i, "size": list(size)}}]}
            for i, (x, y) in enumerate((first, second), 1)]


def scene_text(objects):
    return json.dumps({"objects": objects}, indent=1, ensure_ascii=False) + "\n"
