#include "engine/input/Input.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <sstream>

#include "engine/core/NumberText.h"

namespace vesper {

int Input::keyCode(std::string_view name) {
    std::string n(name);
    SDL_Scancode sc = SDL_GetScancodeFromName(n.c_str());
    return sc == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(sc);
}

int Input::cachedCode(std::string_view name) const {
    for (const auto& [n, c] : nameCache_)
        if (n == name) return c;
    const int c = keyCode(name);
    nameCache_.emplace_back(std::string(name), c);
    return c;
}

bool Input::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) queueKey(static_cast<int>(e.key.keysym.scancode), true);
            return true;
        case SDL_KEYUP: queueKey(static_cast<int>(e.key.keysym.scancode), false); return true;
        default: return false;
    }
}

void Input::queueKey(int code, bool down) {
    if (code < 0 || code >= kKeyCount) return;
    queued_.emplace_back(code, down);
}

void Input::releaseAll() {
    for (int i = 0; i < kKeyCount; ++i)
        if (held_[static_cast<size_t>(i)]) queueKey(i, false);
}

bool Input::loadScript(const std::string& text, const std::string& label, std::string& error) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = label + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::vector<std::string> tok;
        for (std::string t; ls >> t;) tok.push_back(t);
        if (tok.empty()) continue;
        if (tok[0].size() < 2 || tok[0][0] != '@') return fail("a line starts with @FRAME");
        auto frame = parseInt(std::string_view(tok[0]).substr(1));
        if (!frame || *frame < 0) return fail("bad frame number '" + tok[0] + "'");
        if (tok.size() < 2) return fail("missing event after " + tok[0]);
        ScriptEvent e;
        e.frame = *frame;
        e.line = lineNo;
        const std::string& kind = tok[1];
        if (kind == "key") {
            if (tok.size() < 4) return fail("expected: @FRAME key NAME down|up");
            e.kind = ScriptEvent::Kind::Key;
            e.phase = tok.back();
            if (e.phase != "down" && e.phase != "up") return fail("key events end in down or up, not '" + e.phase + "'");
            for (size_t i = 2; i + 1 < tok.size(); ++i) e.name += (i > 2 ? " " : "") + tok[i];
            if (keyCode(e.name) < 0) return fail("unknown key '" + e.name + "'");
        } else if (kind == "stick") {
            if (tok.size() != 4) return fail("expected: @FRAME stick X Y");
            auto x = parseFloat(tok[2]), y = parseFloat(tok[3]);
            if (!x || !y || *x < -1 || *x > 1 || *y < -1 || *y > 1) return fail("stick deflections are numbers from -1 to 1");
            e.kind = ScriptEvent::Kind::Stick;
            e.x = *x;
            e.y = *y;
        } else if (kind == "tap") {
            if (tok.size() != 3) return fail("expected: @FRAME tap PATH");
            e.kind = ScriptEvent::Kind::Tap;
            e.name = tok[2];
        } else if (kind == "touch") {
            if (tok.size() != 5) return fail("expected: @FRAME touch X Y down|move|up");
            auto x = parseFloat(tok[2]), y = parseFloat(tok[3]);
            if (!x || !y) return fail("touch positions are numbers (logical pixels)");
            e.kind = ScriptEvent::Kind::Touch;
            e.x = *x;
            e.y = *y;
            e.phase = tok[4];
            if (e.phase != "down" && e.phase != "move" && e.phase != "up") return fail("touch phase is down, move or up");
        } else {
            return fail("unknown event '" + kind + "' (key, stick, tap, touch)");
        }
        events.push_back(std::move(e));
    }
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    script_ = std::move(events);
    scriptPos_ = 0;
    scripted_ = true;
    return true;
}

void Input::beginFrame(int64_t frame) {
    frame_ = frame;
    anyPressed_ = false;
    frameEvents_.clear();
    while (scriptPos_ < script_.size() && script_[scriptPos_].frame <= frame) {
        const ScriptEvent& e = script_[scriptPos_++];
        if (e.kind == ScriptEvent::Kind::Key) queueKey(keyCode(e.name), e.phase == "down");
        else frameEvents_.push_back(e);
    }
    for (auto [code, down] : queued_) {
        auto i = static_cast<size_t>(code);
        if (down) {
            if (!held_[i]) {
                held_[i] = true;
                pressedFrame_[i] = frame;
                anyPressed_ = true;
            }
        } else if (held_[i]) {
            held_[i] = false;
            releasedFrame_[i] = frame;
        }
    }
    queued_.clear();
}

}  // namespace vesper
