/*
 * Compares a hard clear's time with limits scaled from the stage's author time to pick a medal,
 * and finds the next medal to aim for. medalFor and nextMedal share limitOf, so the time given as
 * a goal is exactly the time that earns that medal.
 */
#include "game/data/Medals.h"

namespace vesper {

namespace {
constexpr float kGold = 1.1f;
constexpr float kSilver = 1.25f;

float limitOf(Medal medal, float authorTime) {
    switch (medal) {
        case Medal::Author:
            return authorTime;
        case Medal::Gold:
            return authorTime * kGold;
        case Medal::Silver:
            return authorTime * kSilver;
        default:
            return 0;
    }
}
}  // namespace

Medal medalFor(float time, float authorTime) {
    // The negated comparison makes a NaN time count as no clear, along with zero and negative
    // ones.
    if (!(time > 0)) return Medal::None;
    if (!(authorTime > 0)) return Medal::Bronze;
    // Strictest limit first: for an author time of 40 the limits are 40, 44 and 50, so a time of
    // 43 misses Author and returns Gold.
    for (Medal m : {Medal::Author, Medal::Gold, Medal::Silver})
        if (time <= limitOf(m, authorTime)) return m;
    return Medal::Bronze;
}

const char* medalName(Medal medal) {
    switch (medal) {
        case Medal::Author:
            return "AUTHOR";
        case Medal::Gold:
            return "GOLD";
        case Medal::Silver:
            return "SILVER";
        case Medal::Bronze:
            return "BRONZE";
        default:
            return "";
    }
}

Medal nextMedal(Medal medal, float authorTime, float& time) {
    time = 0;
    if (medal == Medal::None) return Medal::Bronze;
    if (medal == Medal::Author || !(authorTime > 0)) return Medal::None;
    // Relies on the enum running from worst to best: Silver (2) plus one is Gold (3).
    const Medal next = static_cast<Medal>(static_cast<int>(medal) + 1);
    time = limitOf(next, authorTime);
    return next;
}

}  // namespace vesper
