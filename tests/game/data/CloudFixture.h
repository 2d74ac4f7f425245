#pragma once
// A world with a player data store and the cloud records on the real local game service, whose
// files live in a fresh temporary folder (player "alice").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/data/DataSaver.h"
#include "game/data/GoogleCloudSave.h"
#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Harness.h"

namespace vesper::test {

/// Stands in for the options menu's two volume sliders.
class TestSliders : public Component, public CloudVolumeSliders {
public:
    float music = -12;
    float effects = -6;
    int drags = 0;
    float cloudVolume(int slider) const override { return slider == 0 ? music : effects; }
    void setCloudVolume(int slider, float value) override {
        (slider == 0 ? music : effects) = value;
        ++drags;
    }
    void awake() override { GoogleCloudSave::volumeSliders = this; }
    void onDestroy() override { GoogleCloudSave::volumeSliders.clearIf(this); }
};

struct CloudFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<TestWorld> w;
    LocalGameServices* gs = nullptr;
    std::vector<std::string> saves;  // SaveFile requests, in order

    static constexpr const char* kScene = R"({"objects": [
        {"name": "Store", "components": [{"type": "DataSaver"}]},
        {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]}]})";

    /// A world with `scene` built (not stepped yet).
    void start(const std::string& scene = kScene, Options o = {}) {
        w.reset();
        o.dataDir = dir.path();
        o.player = "alice";
        w = std::make_unique<TestWorld>(o);
        (*w)->types().add<TestSliders>("TestSliders");
        gs = (*w)->system<LocalGameServices>();
        gs->settings.fault = [this](std::string_view call, const std::string& name) {
            if (call == "SaveFile") saves.push_back(name);
            return ServiceFault{};
        };
        w->build(scene);
    }
    DataSaver& store() { return *DataSaver::instance; }

    std::string folder() const { return dir.path() + "/alice"; }
    void put(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder());
        std::ofstream(folder() + "/" + name, std::ios::binary) << text;
    }
    std::string get(const std::string& name) {
        gs->finishWork();
        std::ifstream in(folder() + "/" + name, std::ios::binary);
        if (!in) return "<missing>";
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

}  // namespace vesper::test
