#pragma once
// The game service's own leaderboard screen: a panel over the game listing the top scores with
// rank, player and time (mm:ss.mmm), the signed-in player's row highlighted, and a close control.
// Escape closes it too (the service checks the key); while it is open it takes every press
// (handleTap, through the screen layers' input catcher), so nothing below reacts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "services/gameservices/Leaderboards.h"

namespace vesper {

class ScreenLayers;
class ScreenPainter;

/// A score in milliseconds as the screen shows it: 65237 is "01:05.237".
std::string formatScoreTime(int64_t milliseconds);

class LeaderboardScreen {
public:
    static constexpr int kRows = 10;

    LeaderboardScreen() = default;
    LeaderboardScreen(const LeaderboardScreen&) = delete;
    LeaderboardScreen& operator=(const LeaderboardScreen&) = delete;

    /// Shows the entries (best first) through `layers` (may be null: nothing is drawn); `note`
    /// replaces the list when not empty.
    void open(ScreenLayers* layers, const std::string& title,
              const std::vector<LeaderboardEntry>& entries, const std::string& player,
              const std::string& note = {});
    void close();
    bool isOpen() const { return open_; }

    /// A tap at a logical canvas pixel; true if the screen took it (it takes every tap while
    /// open, so that nothing below reacts).
    bool handleTap(Vec2 point);

    /// What the screen shows, for the state dump and tests.
    struct Row {
        std::string rank, player, time;
        bool mine = false;
    };
    const std::string& title() const { return title_; }
    const std::vector<Row>& rows() const { return rows_; }
    const std::string& note() const { return note_; }

    void draw(ScreenPainter& painter) const;
    /// The close control in a canvas of `canvas` pixels.
    static Rect closeRect(Vec2 canvas);

private:
    static Rect panelRect(Vec2 canvas);
    ScreenLayers* layers_ = nullptr;
    bool open_ = false;
    std::string title_;
    std::string note_;
    std::vector<Row> rows_;
};

}  // namespace vesper
