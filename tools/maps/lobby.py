#!/usr/bin/env python3
"""Lays out the lobby hub: writes assets/maps/Lobby.tmj and assets/scenes/Lobby.json.

Run it from the repository root (python3 tools/maps/lobby.py), then look at the lobby
(vesper --scene Lobby ...). Rerunning the script overwrites edits made to either file.

The hub is a rooftop about one and a half screens wide at dusk, in stage 1's look: a floor, a
step and two catwalks to jump about on, props, and the glowing portal near the right end. The
camera follows the hero but stops at the two end walls, so while the hero stands in the portal
the portal sits at a fixed place on screen and its start button is drawn just above it.
"""
import json
import sys

sys.path.insert(0, "tools/maps")
from layout import BACKGROUND, T, ground_tile, map_text, noise, tile_layer  # noqa: E402

W, H = 48, 24
ORIGIN_Y = -9.5        # as stage 1: the layered background lines up behind the world
FLOOR = 6              # map row of the floor's top (world y -3.5)
def grid():
    return [[-1] * W for _ in range(H)]


back, wall, ground, platform, decor = grid(), grid(), grid(), grid(), grid()
solid = [[False] * W for _ in range(H)]


def row(y):
    return H - 1 - y


def cells(x0, x1, y0, y1):
    for x in range(x0, x1):
        for y in range(y0, y1):
            solid[row(y)][x] = True


# --- The hub -------------------------------------------------------------------------------
WALL_L, WALL_R = 2, 46             # the room between its end walls
cells(WALL_L, WALL_R, 0, FLOOR)    # the floor
cells(22, 27, FLOOR, FLOOR + 2)    # a step in the middle
CATWALKS = [(11, 16, FLOOR + 3), (29, 35, FLOOR + 4)]  # one-way, jumped onto from below
PORTAL_X = 38.5                    # the portal's foot, world x


def wallrect(x0, x1, y0, y1):
    for x in range(x0, x1):
        for y in range(y0, y1):
            wall[row(y)][x] = T['WallBrick']


wallrect(0, WALL_L, 0, H)
wallrect(WALL_R, W, 0, H)
for x in range(W):
    for r in range(H):
        if wall[r][x] < 0:
            continue
        t = T['WallBrick2'] if noise(x, r, 3) % 4 == 0 else T['WallBrick']
        if noise(x, r, 8) % 9 == 0:
            t = T['WallWindow']
        elif noise(x, r, 9) % 11 == 0:
            t = T['WallVent']
        left = x > 0 and wall[r][x - 1] >= 0
        right = x + 1 < W and wall[r][x + 1] >= 0
        if not left and t in (T['WallBrick'], T['WallBrick2']):
            t = T['WallLeft']
        if not right and t in (T['WallBrick'], T['WallBrick2']):
            t = T['WallRight']
        wall[r][x] = t


def s(x, r):
    if x < 0 or x >= W or r >= H:
        return True
    if r < 0:
        return False
    return solid[r][x] or wall[r][x] >= 0


for r in range(H):
    for x in range(W):
        if not solid[r][x]:
            continue
        left, right = not s(x - 1, r), not s(x + 1, r)
        top, bottom = not s(x, r - 1), not s(x, r + 1)
        ground[r][x] = ground_tile(x, r, top, bottom, left, right)

for x0, x1, top in CATWALKS:
    r = row(top - 1)
    for x in range(x0, x1):
        platform[r][x] = T['PlatformLeft'] if x == x0 else T['PlatformRight'] if x == x1 - 1 else T['PlatformMid']
    for x in (x0 + 1, x1 - 2):
        for y in range(FLOOR, top - 1):
            decor[row(y)][x] = T['PlatformStrut']


def put(x, y, name):
    r = row(y)
    if decor[r][x] < 0 and not solid[r][x] and wall[r][x] < 0:
        decor[r][x] = T[name]


# Lamps, a fence, greenery and pipes on the floor; antennas on the step.
for x in (6, 20, 36, 44):
    put(x, FLOOR, 'LampBase')
    put(x, FLOOR + 1, 'LampPole')
    put(x, FLOOR + 2, 'LampTop')
for x in range(3, 10):
    put(x, FLOOR, 'Fence')
for x, name in ((17, 'Bush'), (18, 'Grass'), (28, 'Flowers'), (34, 'Grass'), (35, 'Bush'),
                (40, 'Flowers'), (42, 'Grass'), (43, 'Bush')):
    put(x, FLOOR, name)
for x in (23, 25):
    put(x, FLOOR + 2, 'Antenna')
put(27, FLOOR, 'Crate')
for y in range(FLOOR, FLOOR + 6):
    put(3, y, 'PipeV') if y > FLOOR else None
for r in range(0, 12):
    for x in range(W):
        if back[r][x] < 0 and wall[r][x] < 0 and noise(x, r, 21) % 100 < 4:
            back[r][x] = T['Stars']


with open("assets/maps/Lobby.tmj", "w") as f:
    f.write(map_text(W, H, [tile_layer(1, "Back", back, BACKGROUND), tile_layer(2, "Decor", decor),
                            tile_layer(3, "Wall", wall), tile_layer(4, "Ground", ground),
                            tile_layer(5, "Platform", platform)], "tiles.tsj"))


# --- UI helpers ----------------------------------------------------------------------------
GOLD, CREAM, TEAL, STEEL, ORANGE = "#ffcf5c", "#fff1cf", "#8ff0da", "#c4cde6", "#f7a24e"
SLICED_BUTTON = {"sprite": "sprite:ui#button_normal/0", "type": "sliced",
                 "border": {"left": 5, "bottom": 5, "right": 5, "top": 5}}
SLICED_PANEL = {"sprite": "sprite:ui#panel/0", "type": "sliced",
                "border": {"left": 8, "bottom": 8, "right": 8, "top": 8}}


def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "fields": {"anchorMin": amin, "anchorMax": amax, "pivot": pivot,
                                                  "anchoredPosition": pos, "sizeDelta": size}}


def fill():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def at(anchor, pos, size, pivot=None):
    return rect(anchor, anchor, pivot or anchor, pos, size)


def text(name, r, s, color=CREAM, align="middleCenter", scale=1, wrap=False):
    f = {"text": s, "color": color, "alignment": align, "scale": scale}
    if wrap:
        f["wrap"] = True
    return {"name": name, "components": [r, {"type": "Text", "fields": f}]}


def image(name, r, sprite=None, color=None, raycast=False, extra=None):
    f = dict(extra or {})
    if sprite:
        f["sprite"] = sprite
    if color:
        f["color"] = color
    if raycast:
        f["raycastTarget"] = True
    return {"name": name, "components": [r, {"type": "Image", "fields": f}]}


def panel(name, r, children, color=None):
    f = dict(SLICED_PANEL)
    if color:
        f["color"] = color
    f["raycastTarget"] = True
    return {"name": name, "components": [r, {"type": "Image", "fields": f}], "children": children}


def button(name, r, label=None, on=None, icon=None, scale=1, active=True, interactable=True,
           label_color=CREAM, children=(), extra=None):
    fields = {"pressedSprite": "sprite:ui#button_pressed/0",
              "disabledSprite": "sprite:ui#button_disabled/0",
              "pressedColor": "#ffffff", "disabledColor": "#a0a0a8"}
    if on:
        fields["onClick"] = on
    if not interactable:
        fields["interactable"] = False
    fields.update(extra or {})
    kids = []
    if icon:
        kids.append(image("Icon", at([0, 0.5], [6, 0], [16, 16]), "sprite:ui#%s/0" % icon))
    if label is not None:
        left = 22 if icon else 0
        kids.append(text("Label", rect([0, 0], [1, 1], [0.5, 0.5], [left / 2, 1], [-left - 4, 0]),
                         label, label_color, scale=scale))
    kids.extend(children)
    o = {"name": name, "components": [r, {"type": "Image", "fields": dict(SLICED_BUTTON)},
                                      {"type": "Button", "fields": fields}], "children": kids}
    if not active:
        o["active"] = False
    return o


def call(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


LOBBY = "@LobbyUIManager:LobbyUIManager"
STAGE = "@StageChooseUI:StageChoose"


def canvas(name, order, children, enabled=True, comps=(), safe=True):
    c = {"type": "Canvas", "fields": {"sortOrder": order}}
    if not enabled:
        c["enabled"] = False
    kids = children
    if safe:
        kids = [{"name": "Safe", "components": [fill(), {"type": "SafeArea"}], "children": children}]
    return {"name": name, "layer": "UI", "components": [c] + list(comps), "children": kids}


def dim():
    return image("Dim", fill(), color="#140c22b0", raycast=True)


def mark():
    """The gold face of a chosen control, drawn under its label."""
    return image("Mark", fill(), "sprite:ui#button_pressed/0", GOLD,
                 extra={"type": "sliced", "border": {"left": 5, "bottom": 5, "right": 5, "top": 5}})


# --- The main canvas: currencies and the portal's start button -----------------------------
view_half = 15.0                     # half of the 480-px view, world units
WALL_GAP = 2                         # how much of each end wall stays in view
cam_min, cam_max = WALL_L + view_half - WALL_GAP, WALL_R - view_half + WALL_GAP
CAM_OFFSET = [2, 2.5]
hero_y = FLOOR + 0.7 + ORIGIN_Y      # standing on the floor
cam_y = hero_y + CAM_OFFSET[1]       # the dead zone keeps it there while the hero jumps about
# With the camera at its right stop the portal is at a fixed place: the button sits on its top.
START_AT = [(PORTAL_X - cam_max) * 16, round((FLOOR + ORIGIN_Y + 3.2 - cam_y) * 16) + 4]

def currency(name, icon, y):
    return [image(name + "Icon", at([0, 1], [10, y], [16, 16], [0, 1]), "sprite:ui#%s/0" % icon),
            text(name, at([0, 1], [30, y], [70, 16], [0, 1]), "0", GOLD if icon == "icon_gold" else TEAL,
                 align="middleLeft")]


ui = canvas("UI", 10, [
    panel("Wallet", at([0, 1], [6, -6], [96, 44], [0, 1]),
          currency("Gold", "icon_gold", -6) + currency("Crystal", "icon_crystal", -22)),
    button("GameStartButton", at([0.5, 0.5], START_AT, [80, 30], [0.5, 0]), "ENTER",
           [call(LOBBY, "OpenGameStartPortalUI")], icon="icon_lobby", active=False,
           extra={"gamepadButton": "y"}),
# Enter presses the portal's button; the gamepad keeps walking and jumping (Y presses it).
], comps=[{"type": "FocusGroup", "fields": {"gamepad": False}}])

# --- The portal menu ---------------------------------------------------------------------------
def big(name, label, icon, op, x):
    return button(name, at([0.5, 0.5], [x, -4], [94, 64], [0.5, 0.5]), None, [call(LOBBY, op)],
                  interactable=False, children=[
                      image("Icon", at([0.5, 1], [0, -10], [16, 16], [0.5, 1]), "sprite:ui#%s/0" % icon),
                      text("Label", rect([0, 0], [1, 0], [0.5, 0], [0, 12], [0, 16]), label, scale=2)])


portal_menu = canvas("GameStartPortalUI", 20, [
    dim(),
    panel("Panel", at([0.5, 0.5], [0, 0], [320, 168], [0.5, 0.5]), [
        text("Title", rect([0, 1], [1, 1], [0.5, 1], [0, -12], [-16, 16]), "PORTAL", GOLD, scale=2),
        button("Close", at([1, 1], [-8, -8], [30, 30], [1, 1]), "X", [call(LOBBY, "CloseUIs")]),
        big("Stages", "STAGES", "icon_jump", "ClickedStageChoose", -100),
        big("Mastery", "MASTERY", "icon_gold", "ClickedMastery", 0),
        big("Shop", "SHOP", "icon_crystal", "ClickedShop", 100),
        text("WarningBox", rect([0, 0], [1, 0], [0.5, 0], [0, 12], [-16, 14]), "Loading your data...",
             ORANGE),
    ]),
], enabled=False, comps=[
    {"type": "GameStartUIManager", "fields": {
        "ShopButton": "@GameStartPortalUI/Safe/Panel/Shop:Button",
        "GameStartButton": "@GameStartPortalUI/Safe/Panel/Stages:Button",
        "MasteryButton": "@GameStartPortalUI/Safe/Panel/Mastery:Button",
        "WarningBox": "@GameStartPortalUI/Safe/Panel/WarningBox"}},
    {"type": "FocusGroup", "fields": {"backButton": "@GameStartPortalUI/Safe/Panel/Close:Button",
                                       "firstSelected": "@GameStartPortalUI/Safe/Panel/Stages:Button"}}])

# --- Stage selection ---------------------------------------------------------------------------
NAMES = [json.load(open("assets/config/stages.json"))["Stage%d" % n]["StageName"] for n in range(1, 7)]
P = "@StageChooseUI/Safe/Panel/"
stage_buttons = []
for n in range(1, 7):
    col, r = (n - 1) % 2, (n - 1) // 2
    stage_buttons.append(button(
        "Stage%d" % n, at([0, 1], [12 + col * 114, -44 - r * 34], [110, 30], [0, 1]), None,
        [call(STAGE, "LevelSelect", n)], children=[
            mark(),
            text("Number", rect([0, 0], [0, 1], [0, 0.5], [5, 1], [18, 0]), str(n), GOLD, scale=2),
            text("Name", rect([0, 0], [1, 1], [0, 0.5], [24, 1], [-28, 0]), NAMES[n - 1], CREAM,
                 align="middleLeft")]))


def toggle(name, label, num, x, on=False):
    path = P + name
    return {"name": name, "components": [
        at([0, 1], [12 + x, -158], [74, 30], [0, 1]),
        {"type": "Image", "fields": dict(SLICED_BUTTON)},
        {"type": "Toggle", "fields": {
            "isOn": on, "graphic": path + "/Check:Image", "pressedColor": "#ffffff",
            "pressedSprite": "sprite:ui#button_pressed/0",
            # Choosing the chosen one keeps it on.
            "onValueChanged": [call(STAGE, "ToggleSelector", num), call(path + ":Toggle", "SetIsOn", True)]}}],
        "children": [dict(mark(), name="Check"),
                     text("Label", rect([0, 0], [1, 1], [0.5, 0.5], [0, 1], [0, 0]), label, CREAM)]}


DASHES = [("DashDefault", 1, "#6fe3ff"), ("DashRed", 2, "#f06a5e"), ("DashGreen", 3, "#5cb86a"),
          ("DashYellow", 4, "#ffcf5c"), ("DashRGB", 5, None)]
dash_buttons = []
for k, (name, num, colour) in enumerate(DASHES):
    if colour:
        swatch = [image("Swatch", rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [14, 14]), color=colour)]
    else:  # three bands for the rainbow dash
        swatch = [image("Swatch%d" % i, rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [-5 + 5 * i, 0], [5, 14]), color=c)
                  for i, c in enumerate(("#f06a5e", "#5cb86a", "#6fe3ff"))]
    lock = [] if num == 1 else [image("Lock", rect([1, 0], [1, 0], [1, 0], [2, -2], [16, 16]), "sprite:ui#icon_lock/0")]
    # A column of its own beside the difficulty row (which ends at x 238), so that the arrows go
    # from HARD down to START and the focus frame of HARD stays clear of the title.
    dash_buttons.append(button(name, at([0, 0], [248 + k * 34, 52], [30, 30], [0, 0]), None,
                               [call(STAGE, "SelectDashColor", num)], interactable=(num == 1),
                               children=[mark()] + swatch + lock))

stage_select = canvas("StageChooseUI", 20, [
    dim(),
    panel("Panel", at([0.5, 0.5], [0, 0], [452, 254], [0.5, 0.5]), [
        button("Back", at([0, 1], [10, -8], [66, 30], [0, 1]), "BACK", [call(LOBBY, "BackToMenu")],
               icon="icon_lobby"),
        text("Title", rect([0, 1], [1, 1], [0.5, 1], [0, -14], [-180, 18]), "STAGE SELECT", GOLD, scale=2),
        button("Ranking", at([1, 1], [-40, -8], [66, 30], [1, 1]), "RANK", [call(STAGE, "Ranking")],
               icon="icon_leaderboard"),
        *stage_buttons,
        text("DifficultyLabel", at([0, 1], [12, -147], [120, 9], [0, 1]), "DIFFICULTY", STEEL, align="upperLeft"),
        toggle("Easy", "BEGINNER", 1, 0, on=True),
        toggle("Medium", "INTERMEDIATE", 2, 76),
        toggle("Hard", "HARD", 3, 152),
        # The chosen stage.
        image("InfoBack", at([0, 1], [236, -44], [206, 112], [0, 1]), "sprite:ui#panel/0", "#ffffff60",
              extra={"type": "sliced", "border": {"left": 8, "bottom": 8, "right": 8, "top": 8}}),
        text("StageTitle", at([0, 1], [246, -51], [186, 18], [0, 1]), "Stage 1", GOLD, "upperLeft", 2),
        text("StageName", at([0, 1], [246, -71], [186, 10], [0, 1]), "", TEAL, "upperLeft"),
        text("DifficultyText", at([0, 1], [246, -85], [186, 10], [0, 1]), "", CREAM, "upperLeft"),
        text("TimelimitText", at([0, 1], [246, -99], [186, 10], [0, 1]), "", CREAM, "upperLeft"),
        text("HighestScoreText", at([0, 1], [246, -112], [186, 10], [0, 1]), "", CREAM, "upperLeft"),
        text("MedalText", at([0, 1], [246, -125], [186, 10], [0, 1]), "", TEAL, "upperLeft"),
        text("RewardLabel", at([0, 1], [246, -138], [60, 16], [0, 1]), "REWARD", STEEL, "middleLeft"),
        image("GoldIcon", at([0, 1], [300, -138], [16, 16], [0, 1]), "sprite:ui#icon_gold/0"),
        text("GoldRewardText", at([0, 1], [320, -138], [60, 16], [0, 1]), "", GOLD, "middleLeft"),
        text("DashLabel", at([0, 0], [248, 86], [120, 9], [0, 0]), "DASH COLOUR", STEEL, align="lowerLeft"),
        *dash_buttons,
        button("Start", at([0, 0], [12, 12], [226, 34], [0, 0]), "START", [call(STAGE, "GameStartButtonClicked")],
               scale=2, label_color=GOLD),
    ]),
], enabled=False, comps=[
    {"type": "StageChoose", "fields": {
        "StageTitle": P + "StageTitle:Text", "StageName": P + "StageName:Text",
        "HighestScoreText": P + "HighestScoreText:Text", "DifficultyText": P + "DifficultyText:Text",
        "TimelimitText": P + "TimelimitText:Text", "GoldRewardText": P + "GoldRewardText:Text",
        "MedalText": P + "MedalText:Text",
        "Easy": P + "Easy:Toggle", "Medium": P + "Medium:Toggle", "Hard": P + "Hard:Toggle",
        "GameStartButton": P + "Start:Button", "DashRed": P + "DashRed:Button",
        "DashGreen": P + "DashGreen:Button", "DashYellow": P + "DashYellow:Button",
        "DashRGB": P + "DashRGB:Button"}},
    {"type": "FocusGroup", "fields": {"backButton": P + "Back:Button", "firstSelected": P + "Stage1:Button"}},
    {"type": "StageChooseMarks", "fields": {
        "stageChoose": "@StageChooseUI:StageChoose",
        "stageMarks": [P + "Stage%d/Mark" % n for n in range(1, 7)],
        "dashMarks": [P + name + "/Mark" for name, _, _ in DASHES],
        "dashLocks": [P + name + "/Lock" for name, num, _ in DASHES if num != 1]}}])


# --- Mastery and shop: their own screens where they exist, a titled placeholder otherwise ----
def placeholder(name, title, gold_text):
    kids = [text("Title", rect([0, 1], [1, 1], [0.5, 1], [0, -14], [-16, 18]), title, GOLD, scale=2),
            button("Back", at([0, 1], [10, -8], [66, 30], [0, 1]), "BACK", [call(LOBBY, "BackToMenu")],
                   icon="icon_lobby"),
            text("Soon", rect([0, 0.5], [1, 0.5], [0.5, 0.5], [0, 0], [-16, 10]), "OPENS SOON", STEEL)]
    if gold_text:
        kids += [image("GoldIcon", at([0.5, 0.5], [-30, -24], [16, 16], [0.5, 0.5]), "sprite:ui#icon_gold/0"),
                 text("Gold", at([0.5, 0.5], [10, -24], [60, 16], [0.5, 0.5]), "0", GOLD, "middleLeft")]
    return canvas(name, 20, [dim(), panel("Panel", at([0.5, 0.5], [0, 0], [300, 160], [0.5, 0.5]), kids)],
                  enabled=False, comps=[{"type": "FocusGroup", "fields": {
                      "backButton": "@%s/Safe/Panel/Back:Button" % name}}])


# The screens' back buttons and the shop's ad button call the lobby's own components, which a
# prefab cannot name: the scene binds them.
BACK_TO_MENU = {"Safe/Back:Button": {"onClick": [call(LOBBY, "BackToMenu")]}}
try:
    open("assets/prefabs/MasteryScreen.json").close()
    mastery = {"prefab": "MasteryScreen", "name": "MasteryUI", "overrides": BACK_TO_MENU}
    mastery_gold = "@MasteryUI/Safe/Gold:Text"
except OSError:
    mastery = placeholder("MasteryUI", "MASTERY", True)
    mastery_gold = "@MasteryUI/Safe/Panel/Gold:Text"
try:
    open("assets/prefabs/ShopScreen.json").close()
    shop = {"prefab": "ShopScreen", "name": "ShopUI", "overrides": {
        **BACK_TO_MENU,
        "Safe/WatchAd:Button": {"onClick": [call("@Ads:AdmobManager", "WatchCrystalReward")]}}}
except OSError:
    shop = placeholder("ShopUI", "SHOP", False)


# --- The scene ---------------------------------------------------------------------------------
def world(x, y):
    return [x, y + ORIGIN_Y, 0]


hero_pos = world(7.5, FLOOR + 0.7)
lobby = {
    "name": "LobbyUIManager", "components": [{"type": "LobbyUIManager", "fields": {
        "UI": "@UI:Canvas", "GameStartPortalUI": "@GameStartPortalUI:Canvas",
        "StageChooseUI": "@StageChooseUI:Canvas", "MasteryUI": "@MasteryUI:Canvas",
        "ShopUI": "@ShopUI:Canvas", "Controller": "@Controls",
        "GoldAmount": "@UI/Safe/Wallet/Gold:Text", "CrystalAmount": "@UI/Safe/Wallet/Crystal:Text",
        "Hero": "@Hero", "Portal": "@Portal",
        **({"GoldAmountMastery": mastery_gold} if mastery_gold else {})}}]}

objects = [
    {"name": "Store", "components": [{"type": "DataSaver"}]},
    {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
    {"name": "Ads", "components": [{"type": "AdmobManager"}]},
    {"name": "Music", "components": [{"type": "MusicBootstrap", "fields": {"prefab": "prefab:AudioManager"}}]},
    {"prefab": "OptionMenu"},
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [cam_min, hero_pos[1] + 2.5, -10]},
     "components": [{"type": "Camera", "fields": {"backgroundColor": "#2b1f4c"}},
                    {"type": "CameraBrain", "fields": {"blendTime": 1}}],
     "children": [{"prefab": "BackgroundOverlay"}, {"prefab": "BackgroundSun"}]},
    {"prefab": "Background", "transform": {"position": [cam_min, 3.0, 0]},
     "overrides": {"BackgroundParalax": {"playerCam": "@Main Camera", "overlay": "@Main Camera/BackgroundOverlay"}}},
    {"name": "PlayerCam", "components": [{"type": "VirtualCamera", "fields": {
        "Priority": 1, "Follow": "@Hero", "offset": CAM_OFFSET, "damping": [0.25, 0.4],
        # Jumps about the hub leave the view still; the ends of the room stop it.
        "deadZone": [0.5, 9], "limitX": True, "minX": cam_min, "maxX": cam_max}}]},
    {"name": "Map", "transform": {"position": [0, ORIGIN_Y, 0]},
     "components": [{"type": "TiledMap", "fields": {"map": "map:Lobby"}}]},
    {"name": "PlatformFloors", "transform": {"position": [0, ORIGIN_Y, 0]}, "children": [
        {"name": "Catwalk%d" % (k + 1), "layer": "Ground",
         "transform": {"position": [(x0 + x1) / 2, top - 0.5, 0]},
         "components": [{"type": "BoxCollider2D", "fields": {"size": [x1 - x0, 1], "oneWay": True}}]}
        for k, (x0, x1, top) in enumerate(CATWALKS)]},
    {"name": "Props", "children": [
        {"name": name, "transform": {"position": world(x, y)}, "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "sprite:props#%s/0" % sprite, "sortingLayer": "Props"}}]}
        for name, sprite, x, y in (("Arrow", "sign_arrow", 35.5, FLOOR), ("Palm", "plant_tall", 9.5, FLOOR),
                                   ("Crates", "crate_stack", 31.5, FLOOR), ("Billboard", "sign_neon", 24.5, FLOOR + 2),
                                   ("Pot", "plant_pot", 41.5, FLOOR), ("Barrel", "barrel", 20.8, FLOOR))]},
    {"name": "Portal", "layer": "Trigger", "transform": {"position": world(PORTAL_X, FLOOR)}, "components": [
        # Behind the hero, who walks into it (the props' layer would hide the hero inside).
        {"type": "SpriteRenderer", "fields": {"sprite": "sprite:portal#idle/0", "sortingLayer": "Default",
                                              "sortingOrder": 5}},
        {"type": "Animator", "fields": {"controller": "animator:Portal"}},
        {"type": "SpriteOutline", "fields": {"outlineColor": "#8ff0da",
                                             "directions": {"top": True, "bottom": False, "left": True, "right": True}}},
        {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [1.6, 2.8], "offset": [0, 1.4]}},
        {"type": "ColliderWithLobbyPortal", "fields": {"GameStartButton": "@UI/Safe/GameStartButton"}}]},
    {"prefab": "Hero", "name": "Hero", "transform": {"position": hero_pos},
     "overrides": {"Player": {"Gamestarted": True}}},
    {"prefab": "HeroSounds", "name": "HeroSounds"},
    {"prefab": "Controls", "name": "Controls", "overrides": {
        "Dash:GameObject": {"active": False}, "Slide:GameObject": {"active": False},
        "Jump:Button": {"onClick": [call("@Hero:Player", "JumpMobile")], "gamepadButton": "a",
                        "hideWithGamepad": True}}},
    ui, portal_menu, stage_select, mastery, shop, lobby,
]
json.dump({"objects": objects}, open("assets/scenes/Lobby.json", "w"), indent=1, ensure_ascii=False)
open("assets/scenes/Lobby.json", "a").write("\n")
print("ok")
