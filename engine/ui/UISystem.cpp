/*
 * Drives one UI frame: beginFrame refreshes the safe area, records the hit rectangles of the shown
 * canvases in elements_, then passes script taps, pointers, gamepad buttons and focus keys to the
 * controls, in that order. Drawing and hit testing share one traversal, walk, so what is painted
 * last is also what a press finds first. A press is the control's pressed_ flag, usually with an
 * entry in holds_ or gamepadHolds_, and release() ends it without a click. Control handlers run in
 * the middle of these steps and may hide or remove controls, so press state is updated before a
 * handler is called. The lists hold plain pointers and own nothing: a component has to take itself
 * out before it goes.
 */
#include "engine/ui/UISystem.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/render/ScreenPainter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace vesper {

namespace {

// Rounds the edges, not the size, so two rectangles that share an edge still meet after rounding.
// With x 10.4 and w 5.3 the right edge 15.7 becomes 16 and the width 6; a neighbour starting at
// 15.7 also starts at 16. Rounding the width alone would give 5 and leave a one-pixel gap.
Rect snapped(const Rect& r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

// Removes every entry equal to x and keeps the others in order. The order matters: canvases_ and
// groups_ settle equal sort orders by position in the list.
template <class T>
void eraseValue(std::vector<T>& v, const T& x) {
    for (size_t i = 0; i < v.size();)
        if (v[i] == x)
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
}

// Gives the same answer at each call, whatever the canvas size; the value is fixed when the object
// is made.
class EnvironmentSafeArea : public SafeAreaSource {
public:
    explicit EnvironmentSafeArea(std::optional<Insets> insets) : insets_(insets) {}
    std::optional<Insets> insets(Vec2) override { return insets_; }

private:
    std::optional<Insets> insets_;
};

class FixedSafeArea : public EnvironmentSafeArea {
    using EnvironmentSafeArea::EnvironmentSafeArea;
};

// An unset or empty variable means no insets and logs nothing; one bad part rejects the whole
// value. "0,20,0,44" gives left 0, bottom 20, right 0, top 44.
std::optional<Insets> insetsFromEnvironment() {
    const char* text = std::getenv("VESPER_SAFE_AREA_INSETS");
    if (!text || !*text) return std::nullopt;
    float v[4];
    std::string_view rest(text);
    for (int i = 0; i < 4; ++i) {
        const size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        const auto f = parseFloat(part);
        // The last test is true when the comma is wrong for this position: the first three parts
        // need one after them, the fourth must have none. "1,2,3" fails at i = 2 and "1,2,3,4,5"
        // at i = 3.
        if (!f || *f < 0 || (i < 3) == (comma == std::string_view::npos)) {
            log::warning(std::string("VESPER_SAFE_AREA_INSETS: expected left,bottom,right,top in "
                                     "logical pixels, got '") +
                         text + "'; using the whole screen");
            return std::nullopt;
        }
        v[i] = *f;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return Insets{v[0], v[1], v[2], v[3]};
}

// Shared by the whole process, and read only when a UISystem is constructed, so systems that
// already exist keep the source they have.
std::unique_ptr<SafeAreaSource> (*platformSafeArea)() = nullptr;

std::unique_ptr<SafeAreaSource> defaultSafeAreaSource() {
    const char* text = std::getenv("VESPER_SAFE_AREA_INSETS");
    // Any non-empty variable shuts out the platform's source, even a malformed one: that run then
    // has no insets at all.
    if (platformSafeArea && !(text && *text)) return platformSafeArea();
    return environmentSafeAreaSource();
}

}  // namespace

std::unique_ptr<SafeAreaSource> environmentSafeAreaSource() {
    return std::make_unique<EnvironmentSafeArea>(insetsFromEnvironment());
}

void setPlatformSafeAreaSource(std::unique_ptr<SafeAreaSource> (*make)()) {
    platformSafeArea = make;
}

UISystem::UISystem() : safeAreaSource_(defaultSafeAreaSource()) {
    // A first answer for a nominal canvas. safeAreaCanvas_ is still zero here, so the first
    // refreshSafeArea with a real canvas size asks again and raises the version.
    insets_ = safeAreaSource_->insets(Vec2{480, 270});
    // Starting capacities, not limits: they keep the lists from allocating during a frame until
    // they outgrow them.
    canvases_.reserve(16);
    shown_.reserve(16);
    controls_.reserve(64);
    elements_.reserve(128);
    holds_.reserve(8);
    gamepadHolds_.reserve(8);
    groups_.reserve(16);
    scratch_.reserve(64);
}

void UISystem::addFocusGroup(FocusGroup& g) {
    groups_.push_back(&g);
}
void UISystem::removeFocusGroup(FocusGroup& g) {
    eraseValue(groups_, &g);
    // Forgetting the group makes the next navigate() treat whichever group is then on top as newly
    // opened, and leaves no pointer to the one that went.
    if (group_ == &g) {
        group_ = nullptr;
        focused_ = nullptr;
    }
}

void UISystem::addCanvas(Canvas& c) {
    canvases_.push_back(&c);
}
void UISystem::removeCanvas(Canvas& c) {
    eraseValue(canvases_, &c);
}
void UISystem::addControl(Selectable& s) {
    controls_.push_back(&s);
}

// A handler may remove a control while this frame's elements_ is still in use, so its entries are
// blanked rather than erased. controlAt passes over an entry with no control that does not block,
// so a press there reaches what lies below.
void UISystem::removeControl(Selectable& s) {
    release(s);
    if (focused_ == &s) focused_ = nullptr;
    eraseValue(controls_, &s);
    for (Element& e : elements_)
        if (e.control == &s) e = {nullptr, false, {}};
}

void UISystem::release(Selectable& s) {
    // pressed_ also covers presses from pressAt, which are in neither hold list.
    bool held = s.pressed_;
    for (size_t i = 0; i < holds_.size();) {
        if (holds_[i].control == &s) {
            holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(i));
            held = true;
        } else {
            ++i;
        }
    }
    eraseValue(gamepadHolds_, &s);
    s.pressed_ = false;
    s.over_ = false;
    // Comes last, with the flags and lists already cleared, so a release() called again from the
    // handler finds nothing held and does not cancel twice.
    if (held) s.pointerCancel();
}

void UISystem::setSafeAreaInsets(std::optional<Insets> insets) {
    setSafeAreaSource(std::make_unique<FixedSafeArea>(insets));
}

// The source must not be null: it is asked at once here and again each frame.
void UISystem::setSafeAreaSource(std::unique_ptr<SafeAreaSource> source) {
    safeAreaSource_ = std::move(source);
    const std::optional<Insets> now = safeAreaSource_->insets(ui::canvasSize(world()));
    if (now != insets_) ++safeAreaVersion_;
    insets_ = now;
}

void UISystem::refreshSafeArea() {
    const Vec2 canvas = ui::canvasSize(world());
    const std::optional<Insets> now = safeAreaSource_->insets(canvas);
    // The canvas size counts too, because the same insets leave another area on another canvas:
    // with 20 on the left, a width of 480 leaves 460 and a width of 600 leaves 580.
    if (now != insets_ || !(canvas == safeAreaCanvas_)) {
        insets_ = now;
        safeAreaCanvas_ = canvas;
        ++safeAreaVersion_;
    }
}

Rect UISystem::safeArea() const {
    const Vec2 size = ui::canvasSize(world());
    if (!insets_) return {0, 0, size.x, size.y};
    // On a 480 x 270 canvas, insets of left 20, bottom 10, right 20, top 0 give {20, 10, 440,
    // 260}. Insets larger than the canvas give a size of zero, not a negative one.
    const Insets& i = *insets_;
    return {i.left, i.bottom, std::max(0.0f, size.x - i.left - i.right),
            std::max(0.0f, size.y - i.bottom - i.top)};
}

// A control under no canvas counts as off screen. interactable and hideWithGamepad are not looked
// at here; callers that care test them.
bool UISystem::isOnScreen(const Selectable& s) const {
    if (!s.isActiveAndEnabled()) return false;
    const Canvas* c = s.gameObject().getComponentInParent<Canvas>();
    return c && c->isShown();
}

// Relies on canvasHeight_, which beginFrame and draw set, to turn the bottom-left layout into
// top-left screen coordinates.
Rect UISystem::areaOf(const Selectable& s) const {
    return ui::toScreen(ui::contentRect(s.gameObject()), canvasHeight_);
}

// Layout and traversal --------------------------------------------------------------------------

void UISystem::sortCanvases() {
    shown_.clear();
    for (Canvas* c : canvases_)
        if (c->isShown()) shown_.push_back(c);
    // Few canvases: an insertion sort keeps equal orders in creation order without allocating.
    for (size_t i = 1; i < shown_.size(); ++i)
        for (size_t j = i; j > 0 && shown_[j - 1]->sortOrder > shown_[j]->sortOrder; --j)
            std::swap(shown_[j - 1], shown_[j]);
}

// Visits an object before its children and the children in order, so a later visit lies above an
// earlier one. draw depends on this to paint and controlAt to search.
template <class Visit>
void UISystem::walk(GameObject& o, const Rect& layout, Visit& visit) {
    // Returning before the visit drops the object with everything under it, so a touch control
    // hidden for a gamepad is neither drawn nor hit.
    if (!world().input().onScreenControlsShown()) {
        for (const auto& c : o.components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->hideWithGamepad) return;
    }
    visit(o, layout);
    for (const Transform* t : o.transform().children()) {
        GameObject& child = t->gameObject();
        if (!child.activeSelf() || child.isDestroyed() || child.getComponent<Canvas>())
            continue;  // canvases go on their own
        // An object without a RectTransform hands its parent's rectangle on unchanged, so plain
        // grouping objects do not disturb the layout.
        const RectTransform* rt = child.getComponent<RectTransform>();
        walk(child, rt ? rt->rectIn(layout) : layout, visit);
    }
}

template <class Visit>
void UISystem::forEachShown(Visit&& visit) {
    // shown_ is rebuilt here and then iterated, so a visitor must not start another traversal.
    sortCanvases();
    for (Canvas* c : shown_) walk(c->gameObject(), ui::contentRect(c->gameObject()), visit);
}

void UISystem::collectElements() {
    elements_.clear();
    forEachShown([&](GameObject& o, const Rect& layout) {
        const Rect r = ui::toScreen(layout, canvasHeight_);
        for (const auto& comp : o.components()) {
            if (!comp->enabled()) continue;
            if (auto* s = dynamic_cast<Selectable*>(comp.get())) {
                // A control that is off adds no entry of its own, but its raycast image below
                // still adds a blocking one. A disabled button with such an image swallows the
                // press; without one the press goes through to what is behind.
                if (s->interactable) elements_.push_back({s, false, r});
            } else if (auto* img = dynamic_cast<Image*>(comp.get()); img && img->raycastTarget) {
                Selectable* owner = o.getComponentInParent<Selectable>();
                const bool usable = owner && owner->interactable && owner->isActiveAndEnabled();
                elements_.push_back({usable ? owner : nullptr, !usable, r});
            }
        }
    });
}

Selectable* UISystem::controlAt(Vec2 pos) {
    // Backwards, because the last element collected is the topmost. The first one that contains
    // the point decides, even if it only blocks.
    for (size_t i = elements_.size(); i-- > 0;) {
        const Element& e = elements_[i];
        if (!e.rect.contains(pos) || (!e.control && !e.blocks)) continue;
        return e.blocks ? nullptr : e.control;
    }
    return nullptr;
}

// Input -----------------------------------------------------------------------------------------

void UISystem::routePointer(const PointerEvent& e) {
    // h ends at holds_.size() when this pointer holds nothing; its moves and release are then
    // ignored.
    size_t h = 0;
    while (h < holds_.size() && holds_[h].pointer != e.id) ++h;
    if (e.phase == PointerEvent::Phase::Down) {
        if (h < holds_.size()) release(*holds_[h].control);  // a lost release: start afresh
        if (ScreenLayers* layers = world().system<ScreenLayers>(); layers && layers->tap(e.pos))
            return;  // an overlay above the UI took it
        Selectable* c = controlAt(e.pos);
        // elements_ dates from the start of the frame, and an earlier event may have hidden the
        // control since, hence the fresh isOnScreen test.
        if (!c || c->pressed_ || !isOnScreen(*c)) return;  // one pointer holds a control at a time
        // The hold is recorded before pointerDown so that a handler which disables or removes the
        // control lets release() find it.
        holds_.push_back({e.id, c});
        c->pressed_ = true;
        c->over_ = true;
        c->pointerDown(e.pos, areaOf(*c));
        return;
    }
    if (h >= holds_.size()) return;
    Selectable* c = holds_[h].control;
    // A control switched off or hidden during a hold gets a cancel, not a click, even if this
    // event is the release.
    if (!c->interactable || !isOnScreen(*c)) {
        release(*c);
        return;
    }
    const Rect area = areaOf(*c);
    switch (e.phase) {
        case PointerEvent::Phase::Move:
            c->over_ = area.contains(e.pos);
            c->pointerDrag(e.pos, area);
            break;
        case PointerEvent::Phase::Up:
            // The hold is gone before pointerUp runs, since the click may change holds_ and make h
            // stale. Only the release position decides `over`: dragging out and back in still
            // counts as over.
            holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(h));
            c->pressed_ = false;
            c->over_ = false;
            c->pointerUp(e.pos, area, area.contains(e.pos));
            break;
        case PointerEvent::Phase::Cancel:
            release(*c);
            break;
        case PointerEvent::Phase::Down:
            break;
    }
}

// Finds the control by its object's path, not by position, so nothing drawn above it stops the
// tap. A leading '@' is dropped from the path.
void UISystem::tap(const ScriptEvent& e) {
    std::string_view path(e.name);
    if (!path.empty() && path.front() == '@') path.remove_prefix(1);
    const std::string where =
        "input script line " + std::to_string(e.line) + ": tap '" + std::string(path) + "': ";
    GameObject* o = world().findObject(path);
    if (!o) {
        log::warning(where + "no such object");
        return;
    }
    Selectable* s = o->getComponent<Selectable>();
    if (!s) {
        log::warning(where + "the object has no UI control");
        return;
    }
    if (!isOnScreen(*s)) {
        log::warning(where + "the control is not on screen");
        return;
    }
    pressAt(*s);
}

// Records no hold: pressed_ alone marks the press, and release() clears it, which is how the check
// after pointerDown notices that a handler ended it.
void UISystem::pressAt(Selectable& s) {
    if (!s.interactable || s.pressed_) return;  // as a finger on it would do: nothing
    // A finger that goes down and up at the control's centre.
    const Rect area = areaOf(s);
    const Vec2 at = area.center();
    s.pressed_ = true;
    s.over_ = true;
    s.pointerDown(at, area);
    if (!s.pressed_) return;  // the press itself took the control away
    s.pressed_ = false;
    s.over_ = false;
    s.pointerUp(at, area, true);
}

void UISystem::pressGamepadButtons() {
    const Input& in = world().input();
    const FocusGroup* top = topGroup();
    // By index, because a press handler may add or remove controls, which would invalidate
    // iterators.
    for (size_t i = 0; i < controls_.size(); ++i) {
        auto* b = dynamic_cast<Button*>(controls_[i]);
        if (!b || (b->gamepadCode() < 0 && !b->hasShortcuts())) continue;
        const int code = b->gamepadCode();
        bool down = code >= 0 && in.gamepadPressed(code);
        bool up = code >= 0 && in.gamepadReleased(code);
        if (b->hasShortcuts()) {
            const Canvas* canvas = b->gameObject().getComponentInParent<Canvas>();
            // Only a group with a strictly higher order covers a shortcut: a button on canvas
            // order 10 is covered by a group at 20, one also at 20 is not. The release below
            // ignores this, so a hold begun before the group opened can still end. The button's
            // own gamepad code is not affected.
            const bool covered = top && canvas && top->canvasOrder() > canvas->sortOrder;
            const int k1 = b->shortcutKey(0), k2 = b->shortcutKey(1), pad = b->shortcutPad();
            if (!covered) down = down || in.pressed(k1) || in.pressed(k2) || in.gamepadPressed(pad);
            up = up || in.released(k1) || in.released(k2) || in.gamepadReleased(pad);
        }
        if (down && !b->pressed_ && b->interactable && isOnScreen(*b)) {
            const Rect area = areaOf(*b);
            gamepadHolds_.push_back(b);
            b->pressed_ = true;
            b->over_ = true;
            b->pointerDown(area.center(), area);
        }
        // Tested after the press, so a button pressed and released within one frame gets both
        // calls. If the press handler released the button, it is no longer in the list and is left
        // alone.
        if (up && std::find(gamepadHolds_.begin(), gamepadHolds_.end(), b) != gamepadHolds_.end()) {
            eraseValue(gamepadHolds_, static_cast<Selectable*>(b));
            b->pressed_ = false;
            b->over_ = false;
            if (b->interactable && isOnScreen(*b)) {
                const Rect area = areaOf(*b);
                b->pointerUp(area.center(), area, true);
            }
        }
    }
}

// Focus -----------------------------------------------------------------------------------------

FocusGroup* UISystem::topGroup() const {
    FocusGroup* top = nullptr;
    // Groups are in creation order, and >= lets a later one of equal order replace the earlier.
    for (FocusGroup* g : groups_)
        if (g->isOpen() && (!top || g->canvasOrder() >= top->canvasOrder())) top = g;
    return top;
}

bool UISystem::usable(const Selectable& s) const {
    return s.interactable && !s.hideWithGamepad && !dynamic_cast<const Joystick*>(&s) &&
           isOnScreen(s);
}

// Call only after navigate() has filled scratch_ for this group; the fallback is its first entry,
// or null when nothing is usable.
Selectable* UISystem::firstUsable(const FocusGroup& g) {
    if (g.firstSelected && usable(*g.firstSelected)) return g.firstSelected;
    return scratch_.empty() ? nullptr : scratch_.front();
}

Selectable* UISystem::nearest(Selectable& from, Vec2 dir) {
    // The control the arrow points at, as the eye reads the layout: of the controls lying that
    // way (their centre past this one's), those that overlap this one across the direction (in
    // its row for left and right, in its column for up and down) come first; then the smallest
    // gap along the way plus twice the gap across it, then the nearest centre across.
    const Rect a = areaOf(from);
    const bool vertical = dir.y != 0;
    const float sign = vertical ? dir.y : dir.x;
    const auto lo = [&](const Rect& r) { return vertical ? r.y : r.x; };
    const auto hi = [&](const Rect& r) { return vertical ? r.y + r.h : r.x + r.w; };
    const auto crossLo = [&](const Rect& r) { return vertical ? r.x : r.y; };
    const auto crossHi = [&](const Rect& r) { return vertical ? r.x + r.w : r.y + r.h; };
    const auto centre = [&](const Rect& r) { return (lo(r) + hi(r)) * 0.5f; };
    const auto crossCentre = [&](const Rect& r) { return (crossLo(r) + crossHi(r)) * 0.5f; };
    Selectable* best = nullptr;
    bool bestInLine = false;
    float bestScore = 0, bestCross = 0;
    for (Selectable* s : scratch_) {
        if (s == &from) continue;
        const Rect b = areaOf(*s);
        // The centre must lie at least one pixel along the arrow. sign turns the distance positive
        // for left and up, so one test serves all four directions.
        if ((centre(b) - centre(a)) * sign < 1) continue;  // not that way
        const float gapAlong = std::max(0.0f, sign > 0 ? lo(b) - hi(a) : lo(a) - hi(b));
        // Sharing a few pixels of a row or column is not standing in it.
        const float overlap = std::min(crossHi(a), crossHi(b)) - std::max(crossLo(a), crossLo(b));
        // Against the smaller of the two: for rows 20 and 40 tall the shared part must exceed 5
        // pixels, so a small button beside a tall one still counts as in its row.
        const float smaller = std::min(crossHi(a) - crossLo(a), crossHi(b) - crossLo(b));
        const float gapAcross = std::max(0.0f, -overlap);
        const bool inLine = overlap > 0.25f * smaller;
        const float score = gapAlong + 2 * gapAcross;
        const float cross = std::fabs(crossCentre(b) - crossCentre(a));
        // Being in line beats any score. Going right from x 100-140, y 100-120: a control at x
        // 160-200 in the same row scores 20; one at x 142-182, y 122-142 scores 2 + 2 * 2 = 6 but
        // shares no row, so the first wins.
        const bool better = !best || (inLine && !bestInLine) ||
                            (inLine == bestInLine &&
                             (score < bestScore || (score == bestScore && cross < bestCross)));
        if (better) {
            best = s;
            bestInLine = inLine;
            bestScore = score;
            bestCross = cross;
        }
    }
    return best;
}

void UISystem::navigate() {
    const Input& in = world().input();
    // Cleared before any early return, so last frame's answer does not linger while an overlay or
    // no group is open.
    backTaken_ = false;
    for (const PointerEvent& e : in.pointerEvents())
        if (e.phase == PointerEvent::Phase::Down) focusVisible_ = false;
    if (const ScreenLayers* layers = world().system<ScreenLayers>(); layers && layers->modalOpen())
        return;

    FocusGroup* g = topGroup();
    if (g != group_) {
        group_ = g;
        focused_ = nullptr;
        autoFocus_ = true;
    }
    if (!g) return;

    // The group's usable controls, in tree order; a group inside it keeps its own.
    scratch_.clear();
    // The lambda gets itself as an argument because it cannot call itself by name. The group's own
    // object is not tested for a FocusGroup, only its children, or nothing would be collected
    // below a nested start.
    auto collect = [&](auto& self, GameObject& o) -> void {
        for (const auto& c : o.components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && usable(*s))
                scratch_.push_back(s);
        for (const Transform* t : o.transform().children()) {
            GameObject& child = t->gameObject();
            if (child.activeSelf() && !child.isDestroyed() && !child.getComponent<FocusGroup>())
                self(self, child);
        }
    };
    collect(collect, g->gameObject());
    // While autoFocus_ holds, the choice is made anew each frame. Losing the focused control, by
    // its being disabled or hidden, returns to that automatic choice.
    if (autoFocus_ || !focused_ || !usable(*focused_)) {
        focused_ = firstUsable(*g);
        autoFocus_ = true;
    }

    static const int kUp = Input::gamepadButtonCode("dpup"),
                     kDown = Input::gamepadButtonCode("dpdown"),
                     kLeft = Input::gamepadButtonCode("dpleft"),
                     kRight = Input::gamepadButtonCode("dpright"),
                     kA = Input::gamepadButtonCode("a"), kB = Input::gamepadButtonCode("b");
    const bool pad = g->gamepad;
    Vec2 dir{};
    // Later lines overwrite earlier ones, so keys pressed together give one direction and no
    // diagonal: right wins over left, left over down, down over up.
    if (in.getKeyDown("up") || (pad && in.gamepadPressed(kUp))) dir = {0, -1};  // y grows down
    if (in.getKeyDown("down") || (pad && in.gamepadPressed(kDown))) dir = {0, 1};
    if (in.getKeyDown("left") || (pad && in.gamepadPressed(kLeft))) dir = {-1, 0};
    if (in.getKeyDown("right") || (pad && in.gamepadPressed(kRight))) dir = {1, 0};
    const bool alt = in.getKey("left alt") || in.getKey("right alt");  // Alt+Enter: fullscreen
    const bool press = ((in.getKeyDown("return") || in.getKeyDown("keypad enter")) && !alt) ||
                       (pad && in.gamepadPressed(kA));
    const bool back = in.getKeyDown("escape") || (pad && in.gamepadPressed(kB));
    // A group that holds its keys does its own handling: the focus neither moves nor becomes
    // visible, and only Back is reported as taken.
    if (g->keysHeld) {
        backTaken_ = back;
        return;
    }
    if (dir.x == 0 && dir.y == 0 && !press && !back) return;
    // Kept from before the frame is shown, since only an arrow that found it already visible may
    // move the focus. Enter and Back act even when it was hidden.
    const bool wasVisible = focusVisible_;
    focusVisible_ = true;

    if (dir.x != 0 || dir.y != 0) {
        if (!wasVisible || !focused_) return;  // the first arrow only shows where the focus is
        if (auto* slider = dynamic_cast<Slider*>(focused_); slider && dir.x != 0) {
            const float range = slider->maxValue - slider->minValue;
            // A range of 0 to 1 steps by 0.1. With whole numbers 0 to 50 steps by 5, and 0 to 3
            // gives round(0.3) = 0, raised to 1 so that the slider still moves.
            const float step =
                slider->wholeNumbers ? std::max(1.0f, std::round(range / 10)) : range / 10;
            const bool up =
                (slider->direction == Slider::Direction::RightToLeft) ? dir.x < 0 : dir.x > 0;
            slider->SetValue(slider->value + (up ? step : -step));
            return;
        }
        if (Selectable* next = nearest(*focused_, dir)) {
            focused_ = next;
            autoFocus_ = false;
        }
    } else if (press) {
        if (focused_) pressAt(*focused_);
    } else if (g->backButton && g->backButton->interactable && isOnScreen(*g->backButton)) {
        // Set before the press, so the click's handlers already see that Back was used.
        backTaken_ = true;
        pressAt(*g->backButton);
    }
}

void UISystem::beginFrame() {
    refreshSafeArea();
    // Needed before the elements are collected and events routed, as both convert rectangles with
    // it.
    canvasHeight_ = ui::canvasSize(world()).y;
    collectElements();
    const Input& in = world().input();
    for (const ScriptEvent& e : in.frameEvents()) {
        if (e.kind == ScriptEvent::Kind::Stick) {
            // The scripted stick keeps its value over the following frames until another Stick
            // event; 0, 0 lets it go.
            scriptStickValue_ = {e.x, e.y};
            scriptStick_ = e.x != 0 || e.y != 0;
        } else if (e.kind == ScriptEvent::Kind::Tap) {
            tap(e);
        }
    }
    for (const PointerEvent& e : in.pointerEvents()) routePointer(e);
    pressGamepadButtons();
    navigate();
    // Holds on controls that went away or were switched off end without a click.
    for (size_t i = 0; i < holds_.size();) {
        // release() takes the entry out of holds_, so i already stands at the next one and must
        // not advance.
        Selectable* c = holds_[i].control;
        if (!c->interactable || !isOnScreen(*c))
            release(*c);
        else
            ++i;
    }
    // Last, so the joysticks read the state left by this frame's touches and script events.
    for (size_t i = 0; i < controls_.size(); ++i)
        if (auto* j = dynamic_cast<Joystick*>(controls_[i]); j && j->isActiveAndEnabled())
            j->refresh(in, scriptStick_, scriptStickValue_);
}

void UISystem::lateUpdate() {
    for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->refreshLooks();
}

void UISystem::draw(ScreenPainter& painter) {
    // Taken again because the canvas may have changed size since beginFrame.
    canvasHeight_ = ui::canvasSize(world()).y;
    forEachShown([&](GameObject& o, const Rect& layout) {
        const Rect r = ui::toScreen(snapped(layout), canvasHeight_);
        for (const auto& comp : o.components()) {
            if (!comp->enabled()) continue;
            if (auto* img = dynamic_cast<Image*>(comp.get()))
                img->draw(painter, r);
            else if (auto* text = dynamic_cast<Text*>(comp.get()))
                text->draw(painter, r);
        }
        // Painted right after this object's own images and texts, so its children and later
        // objects can still cover the frame.
        if (focusVisible_ && focused_ && &focused_->gameObject() == &o) {
            // A gold frame with a dark rim, just outside the control.
            const auto frame = [&](float out, Color c) {
                // Each call draws a ring one pixel thick, `out` pixels outside the control: for 40
                // x 20 and out 3 it measures 46 x 26. The side bars are two pixels shorter so that
                // the corners are not filled twice.
                const Rect f{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
                painter.fillRect({f.x, f.y, f.w, 1}, c);
                painter.fillRect({f.x, f.y + f.h - 1, f.w, 1}, c);
                painter.fillRect({f.x, f.y + 1, 1, f.h - 2}, c);
                painter.fillRect({f.x + f.w - 1, f.y + 1, 1, f.h - 2}, c);
            };
            frame(3, Color::rgba8(20, 12, 34));
            frame(2, Color::rgba8(255, 207, 92));
            frame(1, Color::rgba8(255, 241, 207));
        }
    });
}

}  // namespace vesper
