#!/usr/bin/env python3
"""Lays out the lobby's mastery and shop screens: writes assets/prefabs/MasteryScreen.json and
assets/prefabs/ShopScreen.json. Run from the repository root; the output is committed.

Each screen is a root object with a canvas that starts hidden, the screen's component, and a
safe-area panel holding every control. Positions are logical pixels from the top-left corner of
the parent rectangle (the canvas is 270 pixels high, 480 wide at 16:9). The back controls carry
no binding here: the lobby scene binds them to its LobbyUIManager.
"""
import json
import os

CREAM, GOLD, TEAL, INK, ROSE, STEEL = "#fff1cf", "#ffcf5c", "#8ff0da", "#140c22", "#f06a5e", "#c4cde6"
BORDER5 = {"left": 5, "bottom": 5, "right": 5, "top": 5}
BORDER8 = {"left": 8, "bottom": 8, "right": 8, "top": 8}


def at(x, y, w, h):
    """A fixed rectangle with its top-left corner at (x, y) from the parent's top-left."""
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                                "anchoredPosition": [x, -y], "sizeDelta": [w, h]}}


def fill(margin=0):
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                "anchoredPosition": [0, 0], "sizeDelta": [-2 * margin, -2 * margin]}}


def centred(w, h, dx=0, dy=0):
    return {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                                "anchoredPosition": [dx, dy], "sizeDelta": [w, h]}}


def text(s, color=CREAM, align="middleLeft", scale=1, wrap=False):
    f = {"text": s, "color": color, "alignment": align, "scale": scale}
    if wrap:
        f["wrap"] = True
    return {"type": "Text", "fields": f}


def label(name, rect, s, **kw):
    return {"name": name, "components": [rect, text(s, **kw)]}


def image(name, rect, sprite, **fields):
    f = {"sprite": sprite}
    f.update(fields)
    return {"name": name, "components": [rect, {"type": "Image", "fields": f}]}


def panel(name, rect, children=(), blocks=False):
    f = {"sprite": "sprite:ui#panel/0", "type": "sliced", "border": BORDER8}
    if blocks:
        f["raycastTarget"] = True
    return {"name": name, "components": [rect, {"type": "Image", "fields": f}], "children": list(children)}


def button(name, rect, caption=None, on_click=(), icon=None, children=(), sprite="button_normal",
           pressed="button_pressed", caption_rect=None, gamepad=None, extra=()):
    f = {"pressedColor": "#ffffff", "disabledColor": "#ffffff", "onClick": list(on_click),
         "pressedSprite": "sprite:ui#" + pressed + "/0", "disabledSprite": "sprite:ui#button_disabled/0"}
    if gamepad:
        f["gamepadButton"] = gamepad
    kids = []
    if icon:
        kids.append(image("Icon", at(6, (rect["fields"]["sizeDelta"][1] - 16) // 2, 16, 16), "sprite:ui#" + icon + "/0"))
    if caption is not None:
        cr = caption_rect or (at(22, 0, rect["fields"]["sizeDelta"][0] - 26, rect["fields"]["sizeDelta"][1]) if icon
                              else fill())
        kids.append(label("Label", cr, caption, align="middleCenter"))
    kids.extend(children)
    border = BORDER8 if sprite == "panel" else BORDER5
    if sprite == "panel":
        # Tiles: pressed and disabled tint the panel; the tile's own parts tell what it is.
        f.update({"pressedColor": "#c8b4ff", "disabledColor": "#8c8ca8"})
        del f["pressedSprite"], f["disabledSprite"]
    return {"name": name, "components": [
        rect,
        {"type": "Image", "fields": {"sprite": "sprite:ui#" + sprite + "/0", "type": "sliced", "border": border}},
        {"type": "Button", "fields": f}] + list(extra), "children": kids}


def bind(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def header(title, count_sprite, count_name, count_components):
    back = button("Back", at(10, 8, 64, 30), "BACK", icon="icon_lobby")
    return [
        back,
        label("Title", at(86, 8, 200, 30), title, color=TEAL, scale=2),
        image(count_name + "Icon", at(352, 15, 16, 16), "sprite:ui#" + count_sprite + "/0"),
        {"name": count_name, "components": [at(372, 8, 70, 30), text("0", color=GOLD if count_sprite == "icon_gold" else TEAL)]
         + count_components},
    ]


def focus(back, first):
    """Arrows / d-pad move the focus, Enter / A press, Escape / B press `back`."""
    return {"type": "FocusGroup", "fields": {"backButton": back + ":Button", "firstSelected": first + ":Button"}}


def screen(root_name, component, children, first, sort_order=20):
    return {"object": {"name": root_name, "layer": "UI", "components": [
        {"type": "Canvas", "enabled": False, "fields": {"sortOrder": sort_order}},
        component, focus("@Safe/Back", first)], "children": [
        {"name": "Safe", "components": [fill(), {"type": "SafeArea"}], "children": [
            panel("Frame", fill(2), blocks=True)] + children}]}}


# Mastery ----------------------------------------------------------------------------------------

SKILLS = [("dash_cooldown", "COOLDOWN"), ("dash_force", "FORCE"), ("run_speed", "SPEED"),
          ("afterburn", "AFTERBURN"), ("jump_force", "JUMP"), ("hourglass", "HOURGLASS")]


def mastery():
    me = "@.:MasteryManager"
    skills = []
    for k, (icon, short) in enumerate(SKILLS, start=1):
        col, row = (k - 1) % 3, (k - 1) // 3
        skills.append(button(
            "Skill%02d" % k, at(12 + col * 74, 50 + row * 84, 70, 78), sprite="panel", pressed="panel",
            on_click=[bind(me, "SelectMastery", k)],
            # The chosen skill wears a teal frame inside its button; the keyboard's focus is the
            # UI's gold frame outside it, so the two never look alike.
            children=[{"name": "Selected", "active": False, "components": [fill(2), {"type": "Image", "fields": {
                          "sprite": "sprite:skills#selected/0", "type": "sliced", "color": TEAL,
                          "border": {"left": 4, "bottom": 4, "right": 4, "top": 4}}}]},
                      image("Icon", at(19, 6, 32, 32), "sprite:skills#%s/0" % icon),
                      label("Name", at(0, 40, 70, 12), short, color=STEEL, align="middleCenter"),
                      label("Level", at(0, 54, 70, 16), "0 / 5", color=GOLD, align="middleCenter")],
            extra=[{"type": "MasterySkillMark", "fields": {"screen": me, "skill": k, "mark": "@Safe/Skill%02d/Selected" % k}}]))
    detail = panel("Detail", at(240, 50, 228, 162), children=[
        label("SkillName", at(10, 8, 208, 20), "Skill", color=GOLD, scale=2),
        label("Description", at(10, 34, 208, 34), "", align="upperLeft", wrap=True),
        label("Description2", at(10, 72, 208, 34), "", color=STEEL, align="upperLeft", wrap=True),
        label("PriceLabel", at(10, 128, 80, 20), "PER LEVEL", color=STEEL),
        image("PriceIcon", at(150, 130, 16, 16), "sprite:ui#icon_gold/0"),
        label("Price", at(170, 128, 50, 20), "0G", color=GOLD),
    ])
    actions = [
        button("Invest", at(240, 222, 84, 32), "INVEST", on_click=[bind(me, "InvestOnSkill")]),
        button("Reset", at(330, 222, 64, 32), "RESET", on_click=[bind("@Safe/ResetBox:ActiveSwitch", "SetActive", True)]),
        button("Save", at(400, 222, 68, 32), "SAVE", on_click=[bind(me, "MasterySave")]),
        label("SaveState", at(12, 226, 220, 24), "SAVED", color=TEAL, align="middleLeft"),
    ]
    box_switch = "@Safe/ResetBox:ActiveSwitch"
    reset_box = {"name": "ResetBox", "active": False, "components": [fill(), {"type": "ActiveSwitch"},
                                                                     focus("@Safe/ResetBox/Box/No", "@Safe/ResetBox/Box/No"),
                                                                     {"type": "Image", "fields": {"color": "#140c22c0", "raycastTarget": True}}],
                 "children": [panel("Box", centred(250, 110), children=[
                     label("Question", at(12, 10, 226, 20), "Reset every skill to 0?", color=GOLD, align="middleCenter"),
                     label("Refund", at(12, 32, 226, 24), "All the gold they cost comes back.", align="middleCenter", wrap=True),
                     button("Yes", at(30, 66, 84, 32), "RESET", on_click=[bind(me, "ResetSkillPoints"), bind(box_switch, "SetActive", False)]),
                     button("No", at(136, 66, 84, 32), "KEEP", on_click=[bind(box_switch, "SetActive", False)]),
                 ])]}
    fields = {"InvestButton": "@Safe/Invest:Button",
              "description": "@Safe/Detail/Description:Text",
              "description2": "@Safe/Detail/Description2:Text",
              "SkillName": "@Safe/Detail/SkillName:Text",
              "GoldRequiredText": "@Safe/Detail/Price:Text",
              "SaveStateText": "@Safe/SaveState:Text"}
    for k in range(1, 7):
        fields["CurrentLevelText%02d" % k] = "@Safe/Skill%02d/Level:Text" % k
    # The gold count is the lobby's GoldAmountMastery text: the lobby writes it.
    return screen("MasteryUI", {"type": "MasteryManager", "fields": fields},
                  header("MASTERY", "icon_gold", "Gold", []) + skills + [detail] + actions + [reset_box],
                  first="@Safe/Skill01")


# Shop -------------------------------------------------------------------------------------------

COLOURS = [("DashRed", 1, "dash_red", "RED", 30), ("DashGreen", 2, "dash_green", "GREEN", 30),
           ("DashYellow", 3, "dash_yellow", "YELLOW", 30), ("DashRGB", 4, "dash_rgb", "RGB", 60)]
PACKS = [("Gold100", 100, "gold_small", 10), ("Gold650", 650, "gold_medium", 60), ("Gold1750", 1750, "gold_large", 150)]


def price_row(y, width, price):
    return [{"name": "PriceTag", "components": [at(0, y, width, 20)], "children": [
        image("Icon", at(width // 2 - 16, 2, 16, 16), "sprite:ui#icon_crystal/0"),
        # Dimmed while the crystals do not reach it (the box still opens and refuses as before).
        {"name": "Price", "components": [at(width // 2 + 2, 0, 40, 20), text(str(price), color=TEAL),
                                         {"type": "CrystalPrice", "fields": {"price": price}}]}]}]


def shop():
    me = "@.:ShopScript"
    box = "@Safe/ConfirmBox:ActiveSwitch"
    items = [label("ColoursTitle", at(12, 46, 200, 14), "DASH COLOURS", color=STEEL)]
    for i, (name, code, sprite, caption, price) in enumerate(COLOURS):
        items.append(button(name, at(12 + i * 114, 62, 108, 76), sprite="panel", pressed="panel",
                            on_click=[bind(me, "CurrentItem", code), bind(box, "SetActive", True)],
                            children=[image("Swatch", at(34, 8, 40, 16), "sprite:shop#%s/0" % sprite),
                                      label("Name", at(0, 28, 108, 14), caption, align="middleCenter"),
                                      {"name": "Owned", "active": False, "components": [at(0, 46, 108, 20), text("OWNED", color=GOLD, align="middleCenter")]}]
                            + price_row(46, 108, price),
                            extra=[{"type": "StateSwap", "fields": {"whenEnabled": "@Safe/%s/PriceTag" % name,
                                                                    "whenDisabled": "@Safe/%s/Owned" % name}}]))
    items.append(label("PacksTitle", at(12, 146, 200, 14), "GOLD PACKS", color=STEEL))
    for i, (name, code, sprite, price) in enumerate(PACKS):
        items.append(button(name, at(12 + i * 114, 162, 108, 96), sprite="panel", pressed="panel",
                            on_click=[bind(me, "CurrentItem", code), bind(box, "SetActive", True)],
                            children=[image("Pile", at(36, 8, 36, 28), "sprite:shop#%s/0" % sprite),
                                      image("GoldIcon", at(26, 42, 16, 16), "sprite:ui#icon_gold/0"),
                                      label("Amount", at(44, 40, 60, 20), str(code), color=GOLD)]
                            + price_row(66, 108, price)))
    ad = button("WatchAd", at(354, 162, 114, 96), sprite="panel", pressed="panel",
                children=[image("Icon", at(49, 10, 16, 16), "sprite:ui#icon_ad/0"),
                          label("Label", at(0, 32, 114, 14), "WATCH AN AD", align="middleCenter"),
                          image("PriceIcon", at(41, 68, 16, 16), "sprite:ui#icon_crystal/0"),
                          label("Reward", at(59, 66, 40, 20), "+1", color=TEAL)])
    confirm = {"name": "ConfirmBox", "active": False, "components": [fill(), {"type": "ActiveSwitch"},
                                                                     focus("@Safe/ConfirmBox/Box/Cancel", "@Safe/ConfirmBox/Box/Buy"),
                                                                     {"type": "Image", "fields": {"color": "#140c22c0", "raycastTarget": True}}],
               "children": [panel("Box", centred(250, 110), children=[
                   label("Question", at(12, 10, 226, 20), "Buy this?", color=GOLD, align="middleCenter"),
                   {"name": "Item", "components": [at(12, 32, 226, 24), text("", align="middleCenter"),
                                                   {"type": "ShopItemText", "fields": {"shop": me}}]},
                   button("Buy", at(30, 66, 84, 32), "BUY", on_click=[bind(me, "ConfirmBoxOpen")]),
                   button("Cancel", at(136, 66, 84, 32), "CANCEL", on_click=[bind(box, "SetActive", False)]),
               ])]}
    warning = {"name": "WarningBox", "active": False, "components": [centred(220, 36, 0, 90)], "children": [
        panel("Notice", fill(), children=[label("Text", fill(), "Not enough crystals", color=ROSE, align="middleCenter")])]}
    fields = {"ConfirmBox": "@Safe/ConfirmBox", "WarningBox": "@Safe/WarningBox"}
    for name, *_ in COLOURS:
        fields[name] = "@Safe/%s:Button" % name
    gold = [image("GoldIcon", at(272, 15, 16, 16), "sprite:ui#icon_gold/0"),
            {"name": "Gold", "components": [at(292, 8, 56, 30), text("0", color=GOLD),
                                            {"type": "CurrencyText", "fields": {"currency": "gold"}}]}]
    root = screen("ShopUI", {"type": "ShopScript", "fields": fields},
                  header("SHOP", "icon_crystal", "Crystals", [{"type": "CurrencyText", "fields": {"currency": "crystal"}}])
                  + gold + items + [ad, confirm, warning], first="@Safe/DashRed")
    return root


def write(name, doc):
    path = os.path.join("assets", "prefabs", name + ".json")
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    os.replace(tmp, path)


if __name__ == "__main__":
    write("MasteryScreen", mastery())
    write("ShopScreen", shop())
