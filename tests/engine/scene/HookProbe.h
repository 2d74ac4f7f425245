/*
 * Gives lifecycle tests a component whose hooks each add a line such as "a.start" to a shared
 * HookLog. A test points the static sink at its own log, registers the type, builds objects and
 * then compares the lines. The reflected fields and operations also let tests check references,
 * copying and calls by name.
 */
#pragma once
// A component that records the hooks it receives, for lifecycle tests.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace vesper::test {

struct HookLog {
    std::vector<std::string> lines;
    void add(const std::string& who, const char* hook) { lines.push_back(who + "." + hook); }
    // Counts lines equal to the whole text, so "a.start" does not match "aa.start".
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
};

class HookProbe : public Component {
public:
    // Not owned. While it is null the hooks record nothing, so clear it before the log it points
    // at goes away.
    static HookLog* sink;
    std::string label = "p";
    int value = 0;
    GameObject* target = nullptr;
    HookProbe* peer = nullptr;
    std::vector<int> list;

    static void reflect(TypeBuilder<HookProbe>& t) {
        t.field("label", &HookProbe::label)
            .field("value", &HookProbe::value)
            .field("target", &HookProbe::target)
            .field("peer", &HookProbe::peer)
            .field("list", &HookProbe::list)
            .op("Bump", &HookProbe::Bump)
            .op("Add", &HookProbe::Add);
    }
    void Bump() { ++value; }
    void Add(int n) { value += n; }

    void prepare() override { log("prepare"); }
    void awake() override { log("awake"); }
    void onEnable() override { log("onEnable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void fixedUpdate() override { log("fixedUpdate"); }
    void lateUpdate() override { log("lateUpdate"); }
    void onDisable() override { log("onDisable"); }
    void onDestroy() override { log("onDestroy"); }

private:
    void log(const char* hook) {
        if (sink) sink->add(label, hook);
    }
};

// Looks the type up first, so a second call for the same world does not add it again.
inline void registerHookProbe(World& w) {
    if (!w.types().find("HookProbe")) w.types().add<HookProbe>("HookProbe");
}

}  // namespace vesper::test
