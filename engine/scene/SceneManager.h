#pragma once
// The build table of scenes and deferred scene loads: a load requested during a frame happens at
// its end. Scenes are files assets/scenes/<Name>.json. The game fills the build table
// (setBuildTable); a world without one loads scenes by name only.
#include <string>
#include <utility>
#include <vector>

namespace vesper {

class World;

class SceneManager {
public:
    explicit SceneManager(World& world);

    /// Build index: name, as the game set it.
    const std::vector<std::string>& buildTable() const { return table_; }
    void setBuildTable(std::vector<std::string> table) { table_ = std::move(table); }
    /// Build index of `name`, or -1 for scenes outside the table (galleries, labs).
    int indexOf(const std::string& name) const;

    /// Loads at the end of this frame. An index outside the table logs an error and does nothing.
    void load(int buildIndex);
    void load(const std::string& name);
    /// Accepts a build index or a name.
    void loadByNameOrIndex(const std::string& nameOrIndex);
    /// Loads at once (start-up, tests); false if the scene could not be loaded.
    bool loadNow(const std::string& name);

    const std::string& activeName() const { return active_; }
    /// The scene that ran before the active one ("" for the first).
    const std::string& previousName() const { return previous_; }
    int activeBuildIndex() const { return activeIndex_; }
    bool hasPendingLoad() const { return !pending_.empty(); }

    // Called by the world.
    void processRequest();
    void setActive(const std::string& name, int index) {
        previous_ = active_;
        active_ = name;
        activeIndex_ = index;
    }

private:
    World& world_;
    std::vector<std::string> table_;
    std::string pending_;
    std::string active_;
    std::string previous_;
    int activeIndex_ = -1;
};

}  // namespace vesper
