#pragma once
// The stage clock as the HUD shows it, "mm:ss.ss", and the sums of a run's result.
#include <cstdint>
#include <string>

#include "engine/core/NumberText.h"

namespace vesper {

/// A time split the way the HUD shows it.
struct ClockParts {
    int minutes = 0;         ///< the time truncated to whole seconds, then divided by 60
    char seconds[32] = "";   ///< the floating remainder of the time by 60, two decimals
    float secondsValue = 0;  ///< `seconds` read back as a number
    char text[48] = "";  ///< "0" if minutes <= 9, minutes, ":0" if seconds < 10 else ":", seconds
};

/// Splits `t` seconds without allocating: 65.237 reads 01:05.24, 600 reads 10:00.00 and 59.996
/// reads 00:60.00 (the two-decimal text rounds while the minutes come from the truncated time).
/// 0 and below read 00:00.00.
void splitClock(float t, ClockParts& out,
                const NumberCulture& culture = NumberCulture::invariant());

/// Gold paid for a win: the reward as it is (1), x1.5 with halves to the even neighbour (2),
/// doubled (3); nullopt-like -1 for any other difficulty (nothing paid).
int goldForDifficulty(int reward, int difficulty);

/// A best time as a leaderboard score: milliseconds, the product taken in 32-bit floating point
/// and truncated toward zero.
int64_t leaderboardScore(float seconds);

}  // namespace vesper
