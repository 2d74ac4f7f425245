/*
 * Gives tests a component that writes a line such as "a.awake" to a shared HookLog for the hooks
 * it overrides, from awake to onDestroy. The static sink must point at a log before the objects
 * are built, or their first hooks go unrecorded. Fields and operations are reflected, so scene
 * JSON can fill them in and tests can call them by name.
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
    // Adds 1 for each line that equals the text exactly; a text that was never logged gives 0.
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
};

class Probe : public Component {
public:
    // Shared by the probes of every world and not owned, so it must be reset before its log is
    // destroyed.
    static HookLog* sink;
    std::string label = "p";
    int value = 0;
    GameObject* target = nullptr;
    Probe* peer = nullptr;
    std::vector<int> list;

    static void reflect(TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label)
            .field("value", &Probe::value)
            .field("target", &Probe::target)
            .field("peer", &Probe::peer)
            .field("list", &Probe::list)
            .op("Bump", &Probe::Bump)
            .op("Add", &Probe::Add);
    }
    void Bump() { ++value; }
    void Add(int n) { value += n; }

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

// Does nothing if this world already has the type, so fixtures may call it more than once.
inline void registerProbe(World& w) {
    if (!w.types().find("Probe")) w.types().add<Probe>("Probe");
}

}  // namespace vesper::test
