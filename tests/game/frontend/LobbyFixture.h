#pragma once
// The shipped lobby scene in a test world on the real local game service, whose files live in a
// fresh temporary folder (player "alice").
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Harness.h"

namespace vesper::test {

struct LobbyFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<TestWorld> w;
    LocalGameServices* gs = nullptr;

    using Fault = std::function<ServiceFault(std::string_view, const std::string&)>;
    /// Loads the lobby and runs its first frame.
    void open(Fault fault = {}) {
        Options o;
        o.dataDir = dir.path();
        o.player = "alice";
        w = std::make_unique<TestWorld>(o);
        gs = (*w)->system<LocalGameServices>();
        if (fault) gs->settings.fault = fault;
        ASSERT_TRUE(w->loadScene("Lobby"));
        w->step();
    }
    /// Runs past the 8 s load gate.
    void loadData() { w->stepSeconds(8.2f); }

    bool shown(const std::string& path) {
        GameObject* o = w->find(path);
        return o && o->activeInHierarchy();
    }
    bool canvasOn(const std::string& path) {
        Canvas* c = w->get<Canvas>(path);
        return c && c->isShown();
    }
    void tap(const std::string& path) {
        w->script("@0 tap " + path);  // due at once: runs in the next frame
        w->step();
    }
    void moveTo(const std::string& path, float x, float y) {
        GameObject* o = w->find(path);
        ASSERT_NE(o, nullptr) << path;
        o->transform().setPosition({x, y, 0});
        w->step(3);
    }
    float portalX() { return w->find("Portal")->transform().position().x; }
    void enterPortal() { moveTo("Hero", portalX(), -2.8f); }
};

}  // namespace vesper::test
