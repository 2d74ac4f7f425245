/*
 * Turns two zone tests into a prompt and fits a glyph beside it. update picks one of two prompt
 * constants and hands it to refreshGlyph, which compares prompt, device and key code with those
 * last drawn and stops there when nothing differs. Otherwise it chooses a sprite or has capLabel
 * fill label_, then passes the measured widths to layOut. awake has to load the font before
 * anything is measured; without it the prompt counts as 0 wide.
 */
#include "game/hazards/tutorial.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/PixelFont.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hazards/RobotLaser.h"
#include "game/settings/DeviceSettings.h"

namespace vesper {

namespace {
constexpr const char* kGrabPrompt = "Grab the platform and move up";
constexpr const char* kDashPrompt = "Use Dash to go further";
constexpr float kGlyphSize = 16;  // logical pixels: icons, pad buttons, the narrowest key cap
constexpr float kCapPadding = 8;  // key cap: its name plus this much
constexpr float kGlyphGap = 4;    // between the glyph and the text
constexpr float kBoxPadding = 16;
constexpr float kMinBoxWidth = 220;

// glyphDevice() hands these numbers out, so they must keep matching the values its comment
// promises.
enum Device { Keyboard = 0, Gamepad = 1, Touch = 2 };

/// A key's or button's name as a cap shows it: upper case, "left shift" as "LSHIFT".
void capLabel(std::string_view name, char* out, size_t size) {
    static constexpr std::pair<std::string_view, std::string_view> kShort[] = {
        {"return", "ENTER"},   {"leftshoulder", "LB"}, {"rightshoulder", "RB"},
        {"lefttrigger", "LT"}, {"righttrigger", "RT"}, {"leftstick", "LS"},
        {"rightstick", "RS"},  {"escape", "ESC"},      {"backspace", "BKSP"},
    };
    size_t n = 0;
    for (const auto& [from, to] : kShort)
        if (name == from) {
            // One byte is kept back for the terminator, so a short buffer cuts the name instead of
            // overrunning.
            n = std::min(to.size(), size - 1);
            std::memcpy(out, to.data(), n);
            out[n] = '\0';
            return;
        }
    // The space belongs to the prefix: "left shift" loses "left " and gains an L, while a plain
    // "left" doesn't match and stays "LEFT". Names such as "leftstick" were already answered by
    // the table.
    for (std::string_view side : {"left ", "right "})
        if (name.substr(0, side.size()) == side && name.size() > side.size()) {
            out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(side[0])));
            name.remove_prefix(side.size());
            break;
        }
    for (char ch : name) {
        if (n + 1 >= size) break;
        // Inner spaces are dropped, so "page up" becomes "PAGEUP".
        if (ch != ' ') out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    out[n] = '\0';
}
}  // namespace

void tutorial::reflect(TypeBuilder<tutorial>& t) {
    t.field("tutorialbox", &tutorial::tutorialbox)
        .field("tutorialtext", &tutorial::tutorialtext)
        .field("PlayerLayer", &tutorial::PlayerLayer)
        .field("tutorialCollider01", &tutorial::tutorialCollider01)
        .field("tutorialCollider02", &tutorial::tutorialCollider02)
        .field("glyph", &tutorial::glyph)
        .field("glyphLabel", &tutorial::glyphLabel)
        .field("keyCap", &tutorial::keyCap)
        .field("padA", &tutorial::padA)
        .field("padB", &tutorial::padB)
        .field("padX", &tutorial::padX)
        .field("padY", &tutorial::padY)
        .field("padUp", &tutorial::padUp)
        .field("touchDash", &tutorial::touchDash);
}

// The font is read at the scene's load, not in its first frame.
void tutorial::awake() {
    std::string error;
    // A failed load is logged and leaves font_ null. The prompts still work, but a key cap then
    // stays at kGlyphSize however long its name is.
    font_ = world().assets().load<PixelFont>("font:pixel", error);
    if (!font_) log::error("tutorial: " + error);
}

void tutorial::start() {
    // Room for the longer prompt now, so that showing it mid-run costs no allocation.
    if (tutorialtext)
        tutorialtext->text.reserve(std::max(std::strlen(kGrabPrompt), std::strlen(kDashPrompt)));
    if (glyphLabel) glyphLabel->text.reserve(sizeof label_);
}

void tutorial::update() {
    const char* prompt = nullptr;
    if (tutorialCollider01 && tutorialCollider01->isTouchingLayers(PlayerLayer))
        prompt = kGrabPrompt;
    else if (tutorialCollider02 && tutorialCollider02->isTouchingLayers(PlayerLayer))
        prompt = kDashPrompt;
    else {
        // This comes before the runLive test, so leaving both zones hides the box even when no run
        // is live.
        if (tutorialbox) tutorialbox->setActive(false);
        return;
    }
    // In a zone before the run starts: the box stays as it is.
    if (!runLive()) return;
    if (tutorialbox) tutorialbox->setActive(true);
    if (tutorialtext) tutorialtext->setText(prompt);
    refreshGlyph(prompt);
}

void tutorial::refreshGlyph(const char* prompt) {
    const Input& in = world().input();
    const int device = in.gamepadInUse() ? Gamepad : in.onScreenControlsShown() ? Touch : Keyboard;
    // Compares addresses, not text: prompt must be one of the two constants themselves. An equal
    // string stored elsewhere would count as the climb.
    const bool dash = prompt == kDashPrompt;
    const HeroAction action = dash ? HeroAction::Dash : HeroAction::Climb;
    const HeroKeys& keys = heroKeys(world());
    // The code is looked up on each call so that a key remapped while the box is open counts as a
    // change. Touch has no code and uses -1.
    const int code = device == Keyboard  ? keys.key(action)
                     : device == Gamepad ? keys.button(action)
                                         : -1;
    // The first call gets past this because shownPrompt_ starts null. Any new input to the drawing
    // below must join this test, or the glyph goes stale when only that input changes.
    if (prompt == shownPrompt_ && device == shownDevice_ && code == shownCode_) return;
    shownPrompt_ = prompt;
    shownDevice_ = device;
    shownCode_ = code;

    const HeroBindings& bindings = deviceSettings(world()).bindings;
    const Sprite* sprite = nullptr;
    // An empty label also means "no key cap" further down, so it's cleared before a device branch
    // may fill it.
    label_[0] = '\0';
    if (device == Keyboard) {
        if (!bindings.key(action).empty()) capLabel(bindings.key(action), label_, sizeof label_);
    } else if (device == Gamepad) {
        const std::string& button = bindings.button(action);
        // With no button bound, or with "dpup", the climb shows the pushed-up picture and the dash
        // gets no sprite, which hides the glyph.
        if (button.empty() || button == "dpup")
            sprite = action == HeroAction::Climb ? padUp.get() : nullptr;  // the stick, pushed up
        else if (button == "a")
            sprite = padA.get();
        else if (button == "b")
            sprite = padB.get();
        else if (button == "x")
            sprite = padX.get();
        else if (button == "y")
            sprite = padY.get();
        else
            capLabel(button, label_, sizeof label_);
    } else if (dash) {
        sprite = touchDash.get();
    }
    const bool cap = label_[0] != '\0';
    if (cap) sprite = keyCap.get();

    float glyphWidth = 0;
    if (glyph) {
        // Type and border are set again on every redraw, because the same image switches between a
        // stretched cap and a plain icon.
        glyph->spriteOverride = sprite;
        glyph->type = cap ? Image::Type::Sliced : Image::Type::Simple;
        glyph->border = cap ? SliceBorder{5, 5, 5, 5} : SliceBorder{};
        glyph->gameObject().setActive(sprite != nullptr);
        if (sprite) {
            glyphWidth = kGlyphSize;
            if (cap && font_)
                glyphWidth = std::max(kGlyphSize, font_->measure(label_, 1).x + kCapPadding);
            // A name 13 wide gives 13 + 8 = 21, raised here to 22, so that half the width is a
            // whole 11.
            glyphWidth += static_cast<float>(static_cast<int>(glyphWidth) % 2);  // even: no half
        }
    }
    // Without a cap this writes the empty string, which wipes the key name left from an earlier
    // device.
    if (glyphLabel) glyphLabel->setText(label_);
    layOut(glyphWidth, font_ ? font_->measure(prompt, 1).x : 0);
}

void tutorial::layOut(float glyphWidth, float promptWidth) {
    // The glyph and the text side by side, the pair centred in the box; the box grows for a long
    // key name.
    const float lead = glyphWidth > 0 ? glyphWidth + kGlyphGap : 0;
    // A 16 wide glyph and a 140 wide prompt give lead 20 and group 160. The box stays at 220,
    // since 160 + 16 is less; the text moves to x = 10 and the glyph to x = -80.
    const float group = lead + promptWidth;
    if (auto* box = tutorialbox ? tutorialbox->getComponent<RectTransform>() : nullptr)
        box->sizeDelta.x = std::max(kMinBoxWidth, group + kBoxPadding);
    if (auto* text =
            tutorialtext ? tutorialtext->gameObject().getComponent<RectTransform>() : nullptr)
        text->anchoredPosition.x = lead / 2;
    if (auto* g = glyph ? glyph->gameObject().getComponent<RectTransform>() : nullptr) {
        // floor keeps the glyph on a whole pixel: a group of 161 gives -80.5, placed at -81.
        g->anchoredPosition.x = std::floor(-group / 2);
        g->sizeDelta.x = glyphWidth > 0 ? glyphWidth : kGlyphSize;
    }
}

}  // namespace vesper
