#!/usr/bin/env python3
"""Writes the home, result, rating and guide form templates (assets/Game/UI/Form/*.prefab), laid out for
1080 x 1920. Run from the repository root; the output is committed."""
import json
import os

OUT = "assets/Game/UI/Form"
GOLD, WHITE, DARK = "#F2C230FF", "#FFFFFFFF", "#000000A6"


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5), id=None, stretch=False):
    t = {"type": "RectTransform", "anchorMin": [0, 0] if stretch else list(anchor),
         "anchorMax": [1, 1] if stretch else list(anchor), "pivot": list(pivot),
         "sizeDelta": [0, 0] if stretch else list(size), "anchoredPosition": list(pos)}
    if id:
        t["id"] = id
    return t


def node(name, transform, components=(), children=(), id=None):
    n = {"name": name, "transform": transform, "components": list(components)}
    if children:
        n["children"] = list(children)
    if id:
        n["id"] = id
    return n


def image(color, sprite=None, raycast=False, id=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    c = {"type": "Image", "fields": f}
    if id:
        c["id"] = id
    return c


def text(s, size, color=WHITE, id=None, raycast=False):
    c = {"type": "Text", "fields": {"text": s, "fontSize": size, "color": color, "alignment": "MiddleCenter",
                                    "raycastTarget": raycast}}
    if id:
        c["id"] = id
    return c


def safe_area(children):
    # Keeps the form's content out of a phone's notch.
    return node("SafeArea", rect(stretch=True), [{"type": "RectTransformNotchAdapter"}], children)


def form(name, logic_fields, children, backdrop=()):
    return {"root": node(name, {"type": "RectTransform"}, [
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "planeDistance": 100, "sortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "screenMatchMode": "Expand",
                                            "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}},
        {"type": name, "fields": dict(allStaticElements=[], **logic_fields)}], [*backdrop, safe_area(children)])}


def dim():
    # Darkens the level behind the panel and swallows touches meant for it.
    return node("Dim", rect(stretch=True), [image("#00000080", raycast=True)])


# The battle form's steering wheel takes touches over 500 x 500 centred 320 above the bottom
# edge, low and small enough that the truck and trailer show above it. A finger still on the
# wheel when a level ends must not land on a result button, so those sit above it, anchored to
# the bottom edge like the wheel.
WHEEL_CENTRE_Y = 320
WHEEL_AREA_TOP = WHEEL_CENTRE_Y + 500 / 2
# Prompts about the wheel sit just above it.
PROMPT_Y = WHEEL_AREA_TOP + 110
RESULT_BUTTON_HEIGHT = 180
RESULT_BUTTON_Y = WHEEL_AREA_TOP + 40 + RESULT_BUTTON_HEIGHT / 2


def button(name, label_id, label, button_id, color, pos, size=(620, RESULT_BUTTON_HEIGHT), anchor=(0.5, 0.5)):
    return node(name, rect(anchor=anchor, size=size, pos=pos, id=button_id + "Rect"), [
        image(color, "roundedRect:0.45", raycast=True, id=button_id + "Image"),
        {"type": "Button", "fields": {"targetGraphic": "#" + button_id + "Image"}, "id": button_id},
        {"type": "ClickAudioPlayer", "fields": {"soundId": 0}}],  # the button click
        [node("Label", rect(stretch=True), [text(label, 84, id=label_id)])])


def victory():
    # Stacked from the collect button up, below the coin counter at the top right (which ends
    # 355 below the top edge).
    title = node("Title", rect(pos=(0, 450), size=(1000, 180), id="title"), [], [
        node("Banner", rect(stretch=True), [image("#2E9E4FFF", "roundedRect:0.35")]),
        node("Text", rect(stretch=True), [text("LEVEL COMPLETE!", 96)])])
    coin = node("CoinPanel", rect(pos=(0, 190), size=(760, 300), id="coin"), [image(DARK, "roundedRect:0.2")], [
        node("Coin", rect(pos=(0, 40), size=(170, 170)), [image(GOLD, "circle")],
             [node("Ring", rect(stretch=True), [image("#C99A1EFF", "ring:0.2")])]),
        node("Reward", rect(pos=(0, -98), size=(700, 90)), [text("REWARD", 64, GOLD)])])
    collect = button("CollectButton", "gainText", "60", "gain", "#F2A230FF", (0, RESULT_BUTTON_Y), anchor=(0.5, 0))
    collect["children"].append(node("CoinSmall", rect(anchor=(0, 0.5), pos=(110, 0), size=(96, 96)),
                                    [image(GOLD, "circle")]))
    return form("VictoryForm", {"titleRoot": "#title", "coinRoot": "#coin", "gainCoinButton": "#gain",
                                "gainCoinButtonText": "#gainText"}, [title, coin, collect], [dim()])


def fail():
    title = node("Title", rect(pos=(0, 380), size=(1000, 300), id="title"), [], [
        node("Banner", rect(stretch=True), [image("#C0392BFF", "roundedRect:0.35")]),
        node("Text", rect(pos=(0, 40), size=(1000, 140)), [text("CRASHED!", 120)]),
        node("Sub", rect(pos=(0, -80), size=(1000, 80)), [text("LEVEL FAILED", 60)])])
    retry = button("RetryButton", "retryText", "RETRY", "retry", "#2E86DEFF", (0, RESULT_BUTTON_Y), anchor=(0.5, 0))
    return form("FailForm", {"titleRoot": "#title", "retryButton": "#retry"}, [title, retry], [dim()])


def app_score():
    # Submit and cancel are their labels: the form listens for clicks on the text itself, so the
    # labels take the touches and the button only marks them pressable.
    def control(name, label, label_id, color, pos):
        return node(name + "Panel", rect(size=(360, 150), pos=pos), [image(color, "roundedRect:0.45")], [
            node(name, rect(stretch=True), [
                text(label, 68, id=label_id, raycast=True),
                {"type": "Button", "fields": {"targetGraphic": "#" + label_id}},
                {"type": "ClickAudioPlayer", "fields": {"soundId": 0}}])])
    stars = [node("Star%d" % (k + 1), rect(pos=(-300 + 150 * k, 20), size=(140, 140)),
                  [image("#FFFFFF4D", "star", raycast=True, id="star%d" % (k + 1))]) for k in range(5)]
    window = node("Window", rect(size=(900, 820), id="window"), [image("#1F2A3AF2", "roundedRect:0.12")], [
        node("Title", rect(pos=(0, 300), size=(860, 120)), [text("ENJOYING HITCH?", 84, GOLD)]),
        node("Message", rect(pos=(0, 190), size=(860, 90)), [text("Tap a star to rate the game", 54)]),
        node("Stars", rect(pos=(0, 0), size=(760, 160)), [], stars),
        control("CancelButton", "LATER", "cancelText", "#5A6272FF", (-200, -270)),
        control("SubmitButton", "SUBMIT", "submitText", "#2E9E4FFF", (200, -270))])
    return form("AppScoreForm", {"windowRoot": "#window", "starImages": ["#star%d" % (k + 1) for k in range(5)],
                                 "submitText": "#submitText", "cancelText": "#cancelText",
                                 "deActiveStarColor": "#FFFFFF4D", "activeStarColor": GOLD}, [window], [dim()])


def guide(name, message, hand_pos, hand_sprite, bubble_y, logic_fields=()):
    # The steering wheel sits at the bottom centre of the battle form; the hand rests on it.
    hand = node("Hand", rect(anchor=(0.5, 0), pos=hand_pos, size=(170, 170), id="hand"),
                [image(WHITE, hand_sprite, id="handImage")])
    # Wide enough for the message on one line.
    bubble = node("Bubble", rect(anchor=(0.5, 0), pos=(0, bubble_y), size=(980, 150)),
                  [image(DARK, "roundedRect:0.5")],
                  [node("Text", rect(stretch=True), [text(message, 62)])])
    content = node("Content", rect(stretch=True), [], [bubble, hand], id="content")
    return form(name, {"handRoot": "#hand", "handImage": "#handImage", **dict(logic_fields)}, [content])


def home():
    def top(name, pos, size, s, font, color=WHITE):
        return node(name, rect(anchor=(0.5, 1), pos=pos, size=size), [text(s, font, color)])

    def bottom(name, pos, size, components):
        return node(name, rect(anchor=(0.5, 0), pos=pos, size=size), components)

    # Filled disc: sound on; ring: sound off.
    sound = node("SoundButton", rect(anchor=(1, 1), pos=(-130, -130), size=(200, 200)), [
        image(DARK, "roundedRect:0.3", raycast=True, id="soundImage"),
        {"type": "Button", "fields": {"targetGraphic": "#soundImage"}, "id": "soundButton"},
        {"type": "ClickAudioPlayer", "fields": {"soundId": 0}},
        {"type": "ToggleButton", "fields": {"button": "#soundButton", "toggleIconImage": "#soundIcon",
                                            "onSprite": "circle", "offSprite": "ring:0.25"}, "id": "sound"}], [
        node("Icon", rect(pos=(0, 22), size=(90, 90)), [image(WHITE, "circle", id="soundIcon")]),
        node("Label", rect(pos=(0, -62), size=(200, 50)), [text("SOUND", 40)])])
    # Desktop only, on the first screen of a run: the form turns it off elsewhere. It sits just
    # above the start hint.
    keys = node("KeyHelp", rect(anchor=(0.5, 0), pos=(0, PROMPT_Y + 107), size=(1000, 90), id="keyHelp"),
                [image(DARK, "roundedRect:0.3")], [
        node("Line1", rect(pos=(0, 21), size=(980, 44)), [text("ARROWS OR A/D STEER   UP/W/SPACE DRIVE", 34)]),
        node("Line2", rect(pos=(0, -21), size=(980, 44)), [text("TAB OR R GEAR   ENTER OK   F11 FULLSCREEN", 34)])])
    return form("HomeForm", {"soundToggle": "#sound", "keyHelpRoot": "#keyHelp"}, [
        top("Title", (0, -520), (1000, 220), "HITCH", 190, GOLD),
        top("Subtitle", (0, -690), (1000, 110), "TRUCK & TRAILER PARKING", 58),
        bottom("HintBack", (0, PROMPT_Y), (860, 120), [image("#00000073", "roundedRect:0.5")]),
        bottom("Hint", (0, PROMPT_Y), (840, 110), [text("HOLD THE WHEEL TO START", 56)]),
        bottom("Hand", (55, WHEEL_CENTRE_Y - 40), (150, 150), [image("#FFFFFFF2", "hand")]),
        sound, keys])


def main():
    os.makedirs(OUT, exist_ok=True)
    forms = {"HomeForm": home(), "VictoryForm": victory(), "FailForm": fail(), "AppScoreForm": app_score(),
             "FirstLevelHoldGuideForm": guide("FirstLevelHoldGuideForm", "HOLD THE WHEEL TO DRIVE",
                                              (55, WHEEL_CENTRE_Y - 40), "hand", PROMPT_Y, {"contentRoot": "#content"}),
             "FirstLevelReleaseGuideForm": guide("FirstLevelReleaseGuideForm", "LET GO OF THE WHEEL!",
                                                 (110, WHEEL_CENTRE_Y - 20),
                                                 "openHand", 1450)}
    for name, data in forms.items():
        with open(os.path.join(OUT, name + ".prefab"), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=2, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
