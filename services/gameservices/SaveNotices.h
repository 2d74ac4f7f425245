#pragma once
// What the player must be told about their progress: a save that failed, a load that failed or
// never came, another copy of the game holding the player folder. The failure points post here
// (one call each); the game shows the newest as a short notice on screen. Main thread only.
#include <cstdint>

#include "engine/scene/World.h"

namespace vesper {

enum class SaveNotice {
    None,
    NotSaved,     ///< a save failed; the value stays in memory and is saved again
    Offline,      ///< a load failed or did not answer in time
    AnotherCopy,  ///< another copy of the game holds the player folder: nothing is saved
};

/// The player's words for a notice ("" for None).
const char* saveNoticeText(SaveNotice notice);

class SaveNotices : public System {
public:
    /// A repeat of the notice last posted within this many seconds is not shown again (a save
    /// group fails file by file; a failed load fails on every one of its files).
    static constexpr double kRepeatSeconds = 10;

    void post(SaveNotice notice);
    /// The newest notice posted, and how many were shown so far (a change means a new one).
    SaveNotice latest() const { return latest_; }
    uint32_t serial() const { return serial_; }

private:
    SaveNotice latest_ = SaveNotice::None;
    uint32_t serial_ = 0;
    double postedAt_ = 0;
    bool copyHoldsFolder_ = false;
};

/// Posts through the world's notices; nothing in a world without them.
void postSaveNotice(World& world, SaveNotice notice);

}  // namespace vesper
