/*
 * Shows leaderboard entries as a modal panel and turns taps and key moves into a request to race a
 * run. open() converts the entries to finished text rows and registers the object with the screen
 * layers, which then call back into draw() and handleTap() until close() removes it. Taps and the
 * keyboard selection both end in race(), which passes the row's run to onRace. Drawing and hit
 * testing share panelRect(), closeRect() and the row constants, so a change to the layout must
 * keep them in step. A non-empty note_ replaces the list and switches off row input.
 */
#include "services/gameservices/LeaderboardScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/ScreenPainter.h"
#include "services/OverlayKit.h"

namespace vesper {

std::string formatScoreTime(int64_t ms) {
    const bool negative = ms < 0;
    // Adding 1 before negating keeps the smallest int64_t from overflowing. For -1500 this gives
    // 1499 + 1 = 1500, printed as "-00:01.500". Minutes are not folded into hours: 3600000 is
    // "60:00.000".
    const uint64_t a = negative ? static_cast<uint64_t>(-(ms + 1)) + 1 : static_cast<uint64_t>(ms);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%02llu:%02llu.%03llu", negative ? "-" : "",
                  static_cast<unsigned long long>(a / 60000),
                  static_cast<unsigned long long>(a / 1000 % 60),
                  static_cast<unsigned long long>(a % 1000));
    return buf;
}

// May be called while already open: the contents are replaced and the selection is cleared, while
// the registration is kept if the layers are the same.
void LeaderboardScreen::open(ScreenLayers* layers, const std::string& title,
                             const std::vector<LeaderboardEntry>& entries,
                             const std::string& player, const std::string& note) {
    title_ = title;
    note_ = note;
    rows_.clear();
    selected_ = -1;
    if (note_.empty() && entries.empty()) note_ = "NO SCORES YET";
    if (note_.empty()) {
        for (const auto& e : entries) {
            if (static_cast<int>(rows_.size()) == kRows + 1) break;
            // Long names would run into the time column.
            std::string name = e.player.size() > 24 ? e.player.substr(0, 22) + ".." : e.player;
            // A 30-character name arrives here as its first 22 characters plus "..". Ownership is
            // decided on the full name, so shortening cannot lose the highlight.
            rows_.push_back({std::to_string(e.rank), std::move(name), formatScoreTime(e.score),
                             e.player == player, e.run});
        }
    }
    // close() clears open_, so the block below registers again with the new layers. Without it the
    // old layers would keep calling this object.
    if (open_ && layers_ != layers) close();
    layers_ = layers;
    if (!open_ && layers_) {
        layers_->add(overlay::kOrder, this, [this](ScreenPainter& p) { draw(p); });
        // Over the game it takes every press and keeps the screens below still.
        layers_->setInputCatcher(
            this, [this](Vec2 p) { return handleTap(p); }, [this] { return open_; });
    }
    open_ = true;
}

// A second call does nothing, because the registration is removed only while open_ is set.
void LeaderboardScreen::close() {
    if (open_ && layers_) layers_->remove(this);
    open_ = false;
}

bool LeaderboardScreen::handleTap(Vec2 point) {
    if (!open_) return false;
    const Vec2 canvas = layers_ ? layers_->canvasSize() : Vec2{480, 270};
    if (closeRect(canvas).contains(point)) {
        // With a note showing, rowAt is given zero rows, so no row can be hit.
        close();
    } else if (const int row = rowAt(canvas, point, note_.empty() ? rows_.size() : 0); row >= 0) {
        race(static_cast<size_t>(row));
    }
    return true;
}

// From no selection, either direction picks row 0. After that the ends hold rather than wrap: with
// ten rows, a step of 1 from row 9 stays at 9.
void LeaderboardScreen::moveSelection(int step) {
    if (!note_.empty() || rows_.empty()) return;
    const int last = static_cast<int>(rows_.size()) - 1;
    selected_ = selected_ < 0 ? 0 : std::clamp(selected_ + step, 0, last);
}

bool LeaderboardScreen::race(size_t index) {
    if (index >= rows_.size() || rows_[index].run == 0 || !onRace) return false;
    onRace(rows_[index].run);
    return true;
}

namespace {
// Used by both rowAt() and draw(); row i has its text at 42 + 15 * i below the panel's top.
constexpr float kFirstRowY = 42;  // below the panel's top
constexpr float kRowStep = 15;
}  // namespace

// Each row's band is 13 pixels high in a step of 15, so two pixels between rows hit nothing. In a
// 480x270 canvas the panel starts at y 17, row 0 covers 57 to 70 and row 1 starts at 72, so a tap
// at 71 gives -1.
int LeaderboardScreen::rowAt(Vec2 canvas, Vec2 point, size_t rows) {
    const Rect p = panelRect(canvas);
    for (size_t i = 0; i < rows; ++i) {
        const Rect r{p.x + 12, p.y + kFirstRowY + kRowStep * static_cast<float>(i) - 2, p.w - 24,
                     13};
        if (r.contains(point)) return static_cast<int>(i);
    }
    return -1;
}

// Centred, with at least 8 pixels left on each side: a 480x270 canvas gives 340x236 at (70, 17),
// while one 300 wide gives a panel 284 wide.
Rect LeaderboardScreen::panelRect(Vec2 canvas) {
    const float w = std::min(340.0f, canvas.x - 16);
    const float h = std::min(236.0f, canvas.y - 16);
    return {(canvas.x - w) * 0.5f, (canvas.y - h) * 0.5f, w, h};
}

Rect LeaderboardScreen::closeRect(Vec2 canvas) {
    const Rect p = panelRect(canvas);
    const float w = 64, h = 16;
    return {p.x + (p.w - w) * 0.5f, p.y + p.h - h - 8, w, h};
}

void LeaderboardScreen::draw(ScreenPainter& painter) const {
    const Vec2 canvas = painter.canvasSize();
    painter.fillRect({0, 0, canvas.x, canvas.y}, overlay::kDim);
    const Rect p = panelRect(canvas);
    overlay::panel(painter, p, overlay::kPanel, overlay::kPanelEdge);
    const float cx = p.x + p.w * 0.5f;
    overlay::textCentred(painter, title_, cx, p.y + 8, overlay::kHighlight, 1);

    const float rankX = p.x + 16, playerX = p.x + 56, timeRight = p.x + p.w - 16;
    const float headerY = p.y + 26;
    painter.drawText("RANK", {rankX, headerY}, overlay::kMuted, 1);
    painter.drawText("PLAYER", {playerX, headerY}, overlay::kMuted, 1);
    const Vec2 timeSize = painter.measureText("TIME", 1);
    painter.drawText("TIME", {timeRight - timeSize.x, headerY}, overlay::kMuted, 1);
    painter.fillRect({p.x + 12, headerY + 11, p.w - 24, 1}, overlay::kPanelEdge);

    if (!note_.empty()) {
        overlay::textCentred(painter, note_, cx, p.y + p.h * 0.5f - 4, overlay::kText, 1);
    } else {
        float y = p.y + kFirstRowY;
        if (selected_ >= 0 && selected_ < static_cast<int>(rows_.size())) {
            const float sy = y + kRowStep * static_cast<float>(selected_) - 2;
            // The same box that rowAt() tests, outlined with four one-pixel strips.
            const Rect r{p.x + 12, sy, p.w - 24, 13};
            painter.fillRect({r.x, r.y, r.w, 1}, overlay::kHighlight);
            painter.fillRect({r.x, r.y + r.h - 1, r.w, 1}, overlay::kHighlight);
            painter.fillRect({r.x, r.y, 1, r.h}, overlay::kHighlight);
            painter.fillRect({r.x + r.w - 1, r.y, 1, r.h}, overlay::kHighlight);
        }
        for (const Row& r : rows_) {
            const Color c = r.mine ? overlay::kHighlight : overlay::kText;
            if (r.mine)
                painter.fillRect({p.x + 12, y - 2, p.w - 24, 13}, Color::rgba8(70, 62, 40, 200));
            painter.drawText(r.rank, {rankX, y}, c, 1);
            painter.drawText(r.player, {playerX, y}, c, 1);
            const Vec2 s = painter.measureText(r.time, 1);
            painter.drawText(r.time, {timeRight - s.x, y}, c, 1);
            y += kRowStep;
        }
        // The eleventh row's band spans 190 to 203 below the panel's top and would collide with
        // the hint at 196; ten rows end at 188.
        if (rows_.size() <= static_cast<size_t>(kRows) &&
            std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.run != 0; }))
            overlay::textCentred(painter, "TAP A RUN TO RACE ITS GHOST", cx, p.y + p.h - 40,
                                 overlay::kMuted, 1);
    }
    overlay::button(painter, closeRect(canvas), "CLOSE");
}

}  // namespace vesper
