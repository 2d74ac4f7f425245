/*
 * Reads stage and skill records from their JSON files and checks skill levels against them. A
 * single record is parsed by the loader registered for its asset kind; the whole-file lists walk
 * the file's names and request each record through Assets, so the kinds must be registered first.
 * Failures return null or false with the reason in `error`, and one bad record fails the whole
 * list.
 */
#include "game/data/DesignRecords.h"

#include "engine/data/Json.h"

namespace vesper {

namespace {

bool readDoc(Assets& assets, const char* file, Json& doc, std::string& error) {
    std::string text;
    if (!assets.readText(file, text, error)) return false;
    if (!parseJson(text, file, doc, error)) return false;
    // An array or a bare number can be valid JSON but is refused here, because the callers look
    // records up by name.
    if (!doc.is_object()) {
        error = std::string(file) + ": expected an object of named records";
        return false;
    }
    return true;
}

template <class T>
std::shared_ptr<void> loadRecord(Assets& assets, const std::string& name, std::string& error) {
    Json doc;
    if (!readDoc(assets, T::kFile, doc, error)) return nullptr;
    auto it = doc.find(name);
    if (it == doc.end()) {
        error = std::string(T::kFile) + ": no record '" + name + "'";
        return nullptr;
    }
    auto record = std::make_shared<T>();
    LoadContext ctx;
    ctx.world = &assets.world();
    ctx.file = T::kFile;
    std::string why;
    if (!FieldTraits<T>::load(*record, *it, ctx, why)) {
        error = std::string(T::kFile) + ": '" + name + "': " + why;
        return nullptr;
    }
    return record;
}

template <class T>
bool loadAll(Assets& assets, std::vector<AssetRef<T>>& out, std::string& error) {
    Json doc;
    if (!readDoc(assets, T::kFile, doc, error)) return false;
    std::vector<AssetRef<T>> list;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        AssetRef<T> ref;
        ref.ref = std::string(T::kAssetKind) + ":" + it.key();
        ref.asset = assets.load<T>(ref.ref, error);
        if (!ref.asset) return false;
        list.push_back(std::move(ref));
    }
    // Replaced only once every record has loaded, so a failure leaves the caller's list as it was.
    out = std::move(list);
    return true;
}

}  // namespace

void addDesignRecordLoaders(Assets& assets) {
    assets.addLoader(Stagedata::kAssetKind, loadRecord<Stagedata>);
    assets.addLoader(Skilldata::kAssetKind, loadRecord<Skilldata>);
}

bool loadAllStages(Assets& assets, std::vector<AssetRef<Stagedata>>& out, std::string& error) {
    return loadAll(assets, out, error);
}

bool loadAllSkills(Assets& assets, std::vector<AssetRef<Skilldata>>& out, std::string& error) {
    return loadAll(assets, out, error);
}

bool checkMasteryLevels(Assets& assets, const std::array<int, 6>& levels, std::string& error) {
    std::vector<AssetRef<Skilldata>> skills;
    if (!loadAllSkills(assets, skills, error)) return false;
    for (size_t k = 0; k < levels.size(); ++k) {
        // A skill without a record has highest 0, so only level 0 passes: with five records, a
        // sixth level of 1 is refused.
        const int highest = k < skills.size() && skills[k] ? skills[k]->MasterLevel : 0;
        if (levels[k] < 0 || levels[k] > highest) {
            error = "mastery level " + std::to_string(levels[k]) + " of skill " +
                    std::to_string(k + 1) + " is outside 0 to " + std::to_string(highest);
            return false;
        }
    }
    return true;
}

}  // namespace vesper
