#include "game/data/ClockText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vesper {

void splitClock(float t, ClockParts& out, const NumberCulture& culture) {
    // A clock never reads below zero: the last frame before a time-out has the time a little
    // under 0, which would read 00:0-0.01.
    if (!(t > 0)) t = 0;
    out.minutes = static_cast<int>(std::trunc(t)) / 60;
    const float rem = std::fmod(t, 60.0f);
    formatFixedTo(out.seconds, sizeof out.seconds, rem, 2, culture);
    out.secondsValue = parseFloat(out.seconds, culture).value_or(rem);
    char* p = out.text;
    const char* end = out.text + sizeof out.text;
    if (out.minutes <= 9) *p++ = '0';
    p += std::snprintf(p, static_cast<size_t>(end - p), "%d", out.minutes);
    std::snprintf(p, static_cast<size_t>(end - p), "%s%s", out.secondsValue < 10 ? ":0" : ":",
                  out.seconds);
}

int goldForDifficulty(int reward, int difficulty) {
    switch (difficulty) {
        case 1:
            return reward;
        case 2:  // ties to even; a huge design reward stops at the largest int
            return static_cast<int>(
                std::min<double>(std::nearbyint(static_cast<double>(reward) * 1.5), INT_MAX));
        case 3:
            return static_cast<int>(std::min<int64_t>(int64_t{2} * reward, INT_MAX));
        default:
            return -1;
    }
}

int64_t leaderboardScore(float seconds) {
    const float ms = seconds * 1000.0f;
    return static_cast<int64_t>(std::trunc(ms));
}

}  // namespace vesper
