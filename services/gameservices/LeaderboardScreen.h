#pragma once
// The game service's own leaderboard screen: a panel over the game listing the top scores with
// rank, player and time (mm:ss.mmm), the signed-in player's row highlighted, and a close control.
// Escape closes it too (the service checks the key; up, down and enter choose a run to race on an
// online board, as does the gamepad); while it is open it takes every press
// (handleTap, through the screen layers' input catcher), so nothing below reacts.
#include <cstdint>
#include <functional>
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

    /// Shows the entries (best first; one more after the top ten: the player's own further
    /// down) through `layers` (may be null: nothing is drawn); `note` replaces the list when not
    /// empty.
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
        int64_t run = 0;  ///< an online entry whose ghost a tap races (0: none)
    };
    /// A tap on a row with a run (online boards): race that run's ghost.
    std::function<void(int64_t run)> onRace;
    /// Races the ghost of the row at `index`; false when it has none.
    bool race(size_t index);
    /// Keys and gamepad: moves the chosen row by `step` (the first move chooses the first row).
    void moveSelection(int step);
    /// The chosen row, or -1.
    int selected() const { return selected_; }
    /// The row at a canvas point, or -1.
    static int rowAt(Vec2 canvas, Vec2 point, size_t rows);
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
    int selected_ = -1;
    std::string title_;
    std::string note_;
    std::vector<Row> rows_;
};

}  // namespace vesper
