/*
 * Turns the services JSON into ad unit ids and a list of leaderboards, then answers lookups by
 * scanning that list. load fetches the text and hands it to parse, which stops at the first
 * problem with a message naming the place.
 */
#include "services/ServiceConfig.h"

#include "engine/data/Assets.h"
#include "engine/data/Json.h"

namespace vesper {

bool ServiceConfig::load(Assets& assets, std::string& error) {
    std::string text;
    if (!assets.readText(kFile, text, error)) return false;
    return parse(text, kFile, error);
}

bool ServiceConfig::parse(const std::string& text, const std::string& label, std::string& error) {
    Json doc;
    if (!parseJson(text, label, doc, error)) return false;
    if (!doc.is_object()) {
        error = label + ": expected an object at the top";
        return false;
    }
    if (!json::checkKeys(doc, {"ads", "leaderboards"}, label, error)) return false;
    // Read into locals so that a bad file changes nothing.
    std::string banner, rewarded;
    std::vector<LeaderboardConfig> boards;
    auto ads = doc.find("ads");
    if (ads == doc.end() || !ads->is_object()) {
        error = label + ": 'ads' must be an object";
        return false;
    }
    if (!json::name(*ads, "banner", banner, label + ": ads", error) ||
        !json::name(*ads, "rewarded", rewarded, label + ": ads", error))
        return false;
    auto lb = doc.find("leaderboards");
    if (lb == doc.end() || !lb->is_object()) {
        error = label + ": 'leaderboards' must be an object";
        return false;
    }
    // One malformed leaderboard rejects the whole file, including the ad units already read.
    for (auto it = lb->begin(); it != lb->end(); ++it) {
        const std::string place = label + ": leaderboards '" + it.key() + "'";
        if (!it->is_object()) {
            error = place + ": expected an object";
            return false;
        }
        LeaderboardConfig c;
        c.key = it.key();
        if (!json::name(*it, "id", c.id, place, error) ||
            !json::name(*it, "title", c.title, place, error))
            return false;
        boards.push_back(std::move(c));
    }
    // Nothing can be refused from here on, so the members change together or not at all.
    // References handed out earlier by the lookups do not survive this.
    bannerUnitId = std::move(banner);
    rewardedUnitId = std::move(rewarded);
    leaderboards = std::move(boards);
    return true;
}

const std::string& ServiceConfig::leaderboardId(const std::string& key) const {
    // Static, so the reference returned for an unknown key stays valid after the call.
    static const std::string none;
    for (const auto& b : leaderboards)
        if (b.key == key) return b.id;
    return none;
}

const std::string& ServiceConfig::leaderboardTitle(const std::string& id) const {
    for (const auto& b : leaderboards)
        if (b.id == id) return b.title;
    // This hands back the caller's own string, so the reference lasts only as long as the argument
    // does.
    return id;
}

}  // namespace vesper
