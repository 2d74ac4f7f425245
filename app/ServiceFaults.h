#pragma once
// --service-faults LIST: faults of the local game service and the ads network switched on from
// the command line, so the game can be seen (and checked) with a failing service. LIST is
// comma-separated items:
//   signin=fail  load=fail  save=fail  callback=never  delay=SECONDS  reorder
//   crash=before-rename  crash=between-files  slow-disk=SECONDS  ads=nofill  ads=loadfail
//   ads=showfail
#include <optional>
#include <string>
#include <string_view>

namespace vesper {

class World;

struct ServiceFaultSwitches {
    bool signInFails = false;
    bool loadFails = false;
    bool saveFails = false;
    bool callbacksNever = false;
    std::optional<float> delay;  ///< seconds before every callback, the sign-in's included
    bool reorder = false;
    bool crashBeforeRename = false;
    bool crashBetweenFiles = false;
    std::optional<float> slowDisk;  ///< seconds every sync (and read) takes on the service's worker
    bool adsNoFill = false;
    bool adsLoadFail = false;
    bool adsShowFail = false;
};

/// Adds the items of `list` to `out`; false with a one-line error naming the bad item.
bool parseServiceFaults(std::string_view list, ServiceFaultSwitches& out, std::string& error);
/// Sets the switches on the world's game service and ads network.
void applyServiceFaults(World& world, const ServiceFaultSwitches& faults);

}  // namespace vesper
