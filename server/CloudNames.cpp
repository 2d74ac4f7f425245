/*
 * Checks a name against a fixed list; the file routes answer 404 for a name that is not on it.
 */
#include "server/CloudNames.h"

#include <string_view>

namespace vesper::server {

bool isCloudValueName(const std::string& name) {
    static constexpr std::string_view kNames[] = {
        "BGMVolume", "SFXVolume", "Gold",    "Crystal",   "BT01",       "BT02",      "BT03",
        "BT04",      "BT05",      "BT06",    "Mastery01", "Mastery02",  "Mastery03", "Mastery04",
        "Mastery05", "Mastery06", "DashRed", "DashGreen", "DashYellow", "DashRGB",   "CurrentDash",
    };
    // Exact match, case included: "Gold" passes, "gold" does not.
    for (std::string_view n : kNames)
        if (n == name) return true;
    return false;
}

}  // namespace vesper::server
