/*
 * Turns a comma-separated fault list into switches, then lays those switches over a world's game
 * service and ads network. parseServiceFaults cuts the list at its commas and hands each piece to
 * parseItem, which tries the table of plain items before the two prefixes that take seconds.
 * applyServiceFaults copies the result into the settings of whichever of the two systems the world
 * has. Neither step turns off a fault that is already on.
 */
#include "app/ServiceFaults.h"

#include "engine/core/NumberText.h"
#include "engine/scene/World.h"
#include "services/ads/AdsNetwork.h"
#include "services/gameservices/LocalGameServices.h"

namespace vesper {

namespace {

struct FaultItem {
    std::string_view text;
    // A pointer to member lets one loop set whichever bool the matching row names.
    bool ServiceFaultSwitches::*flag;
};

// Every item without a value; `delay=SECONDS` and `slow-disk=SECONDS` take one.
constexpr FaultItem kItems[] = {
    {"signin=fail", &ServiceFaultSwitches::signInFails},
    {"load=fail", &ServiceFaultSwitches::loadFails},
    {"save=fail", &ServiceFaultSwitches::saveFails},
    {"callback=never", &ServiceFaultSwitches::callbacksNever},
    {"reorder", &ServiceFaultSwitches::reorder},
    {"crash=before-rename", &ServiceFaultSwitches::crashBeforeRename},
    {"crash=between-files", &ServiceFaultSwitches::crashBetweenFiles},
    {"ads=nofill", &ServiceFaultSwitches::adsNoFill},
    {"ads=loadfail", &ServiceFaultSwitches::adsLoadFail},
    {"ads=showfail", &ServiceFaultSwitches::adsShowFail},
};
constexpr std::string_view kDelay = "delay=";
constexpr float kMaxDelay = 600;  // seconds; a headless run lasts 10 minutes of game time
constexpr std::string_view kSlowDisk = "slow-disk=";
constexpr float kMaxSlowDisk = 10;  // seconds of real time per request

bool parseItem(std::string_view item, ServiceFaultSwitches& out, std::string& error) {
    // The whole item must match, so "reorder " with a trailing space ends as an unknown item.
    for (const FaultItem& f : kItems)
        if (item == f.text) {
            out.*f.flag = true;
            return true;
        }
    if (item.substr(0, kDelay.size()) == kDelay) {
        const std::string value(item.substr(kDelay.size()));
        const auto seconds = parseFloat(value);
        // Written as !(x >= 0) so that NaN is refused too; x < 0 would let it through. Both 0 and
        // 600 are accepted.
        if (!seconds || !(*seconds >= 0) || *seconds > kMaxDelay) {
            error = "--service-faults: delay takes seconds from 0 to 600, not '" + value + "'";
            return false;
        }
        // A repeated item replaces the earlier value: "delay=1,delay=3" leaves 3.
        out.delay = *seconds;
        return true;
    }
    if (item.substr(0, kSlowDisk.size()) == kSlowDisk) {
        const std::string value(item.substr(kSlowDisk.size()));
        const auto seconds = parseFloat(value);
        if (!seconds || !(*seconds >= 0) || *seconds > kMaxSlowDisk) {
            error = "--service-faults: slow-disk takes seconds from 0 to 10, not '" + value + "'";
            return false;
        }
        out.slowDisk = *seconds;
        return true;
    }
    std::string known;
    for (const FaultItem& f : kItems) known += std::string(f.text) + " ";
    error = "--service-faults: unknown item '" + std::string(item) + "' (known: " + known +
            "delay=SECONDS slow-disk=SECONDS)";
    return false;
}

}  // namespace

bool parseServiceFaults(std::string_view list, ServiceFaultSwitches& out, std::string& error) {
    ServiceFaultSwitches parsed = out;  // a bad list changes nothing
    size_t begin = 0;
    for (;;) {
        const size_t comma = list.find(',', begin);
        // For "reorder,delay=2" the comma is at 7, so the first item is characters 0 to 6 and
        // begin moves to 8; the next search finds no comma and takes the rest.
        const std::string_view item = list.substr(
            begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin);
        // An empty list, a doubled comma and a trailing comma all end here.
        if (item.empty()) {
            error = "--service-faults: empty item in '" + std::string(list) + "'";
            return false;
        }
        if (!parseItem(item, parsed, error)) return false;
        if (comma == std::string_view::npos) break;
        begin = comma + 1;
    }
    out = parsed;
    return true;
}

void applyServiceFaults(World& world, const ServiceFaultSwitches& f) {
    if (auto* gs = world.system<LocalGameServices>()) {
        GameServiceSettings& s = gs->settings;
        s.signInFails = s.signInFails || f.signInFails;
        s.reverseCallbacks = s.reverseCallbacks || f.reorder;
        s.crashBeforeRename = s.crashBeforeRename || f.crashBeforeRename;
        s.crashBetweenFiles = s.crashBetweenFiles || f.crashBetweenFiles;
        // Tests that a value was given, not that it is nonzero: slow-disk=0 still overwrites the
        // setting.
        if (f.slowDisk) s.slowDisk = *f.slowDisk;
        if (f.delay) {
            s.callbackDelay = *f.delay;
            s.signInDelay = *f.delay;
        }
        // Without one of these three switches, a fault function already set stays in place.
        if (f.loadFails || f.saveFails || f.callbacksNever) {
            // Copied by value because the stored function can be called after f is gone.
            const bool load = f.loadFails, save = f.saveFails, never = f.callbacksNever;
            s.fault = [load, save, never](std::string_view call, const std::string&) {
                ServiceFault fault;
                // Never wins over Fail and applies to whatever call is passed; load and save
                // faults touch only their own call.
                if (never)
                    fault.kind = ServiceFault::Never;
                else if ((load && call == "LoadFile") || (save && call == "SaveFile"))
                    fault.kind = ServiceFault::Fail;
                return fault;
            };
        }
    }
    if (auto* ads = world.system<AdsNetwork>()) {
        if (f.adsNoFill) ads->settings.fill = false;
        if (f.adsLoadFail) ads->settings.loadFails = true;
        if (f.adsShowFail) ads->settings.showFails = true;
    }
}

}  // namespace vesper
