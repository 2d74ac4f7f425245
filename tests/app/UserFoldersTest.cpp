#include "engine/core/UserFolders.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 5> kVariables = {"XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                   "XDG_STATE_HOME", "XDG_CACHE_HOME", "HOME"};

// Sets the folder variables for one case and puts the test process's own back afterwards.
class FolderEnvironment {
public:
    explicit FolderEnvironment(const std::map<std::string, std::string>& set) {
        for (const char* v : kVariables) {
            const char* now = std::getenv(v);
            saved_[v] = now ? std::optional<std::string>(now) : std::nullopt;
            const auto it = set.find(v);
            if (it == set.end())
                unsetenv(v);
            else
                setenv(v, it->second.c_str(), 1);
        }
    }
    ~FolderEnvironment() {
        for (const auto& [v, value] : saved_)
            if (value)
                setenv(v.c_str(), value->c_str(), 1);
            else
                unsetenv(v.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(UserFolders, XdgFirstThenHomeThenSdlsPerUserFolder) {
    test::TempDir data;  // where SDL's per-user folder lands on Linux: it honours XDG_DATA_HOME
    const std::string pref = data.path() + "/vesper";
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::array<std::string, 4> want;  // config, data, state, cache
    };
    const Case cases[] = {
        {"every XDG variable",
         {{"XDG_CONFIG_HOME", "/c"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_STATE_HOME", "/s"},
          {"XDG_CACHE_HOME", "/k"},
          {"HOME", "/h"}},
         {"/c/vesper", "/d/vesper", "/s/vesper", "/k/vesper"}},
        {"HOME only",
         {{"HOME", "/h"}},
         {"/h/.config/vesper", "/h/.local/share/vesper", "/h/.local/state/vesper",
          "/h/.cache/vesper"}},
        {"relative XDG variables are ignored",
         {{"XDG_CONFIG_HOME", "c"}, {"XDG_CACHE_HOME", ""}, {"HOME", "/h"}},
         {"/h/.config/vesper", "/h/.local/share/vesper", "/h/.local/state/vesper",
          "/h/.cache/vesper"}},
        {"no HOME: SDL's per-user folder for what has no variable",
         {{"XDG_DATA_HOME", data.path()}},
         {pref + "/config", pref, pref + "/state", pref + "/cache"}},
        {"nothing at all: no folder", {}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FolderEnvironment env(c.env);
        EXPECT_EQ(userFolder(UserFolder::Config), c.want[0]);
        EXPECT_EQ(userFolder(UserFolder::Data), c.want[1]);
        EXPECT_EQ(userFolder(UserFolder::State), c.want[2]);
        EXPECT_EQ(userFolder(UserFolder::Cache), c.want[3]);
        // The saved games are in the data folder's cloud/.
        if (!c.want[1].empty()) {
            EXPECT_EQ(defaultServiceRoot(), c.want[1] + "/cloud");
        }
    }
}

// The game itself, started without HOME and without the XDG variables but the one SDL's
// per-user folder follows on Linux (with none at all SDL has no folder here): its settings, log
// and music cache go to that folder (the saved games' folder is checked above: a run of two
// frames may write none).
TEST(UserFolders, WithoutHomeTheGameKeepsEverythingInSdlsPerUserFolder) {
    test::TempDir data;
    test::TempDir out;  // a recorded mix waits for its music, so the track is surely cached
    const std::string pref = data.path() + "/vesper";
    fs::create_directories(pref + "/config");
    std::ofstream(pref + "/config/settings.json") << "{ not json";
    const std::string cmd =
        "env -u HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME -u LC_ALL LANG=C "
        "XDG_DATA_HOME='" +
        data.path() + "' " + VESPER_BINARY + " --headless --frames 2 --scene Login --audio-out " +
        out.file("mix.wav") + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string log;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) log.append(buf.data(), n);
    EXPECT_EQ(pclose(p), 0) << log;
    // The broken settings file was the one read, and reported by its place.
    EXPECT_NE(log.find("settings " + pref + "/config/settings.json"), std::string::npos) << log;
    const std::string logFile = test::readFile(pref + "/state/vesper.log");
    EXPECT_NE(logFile.find("info: vesper "), std::string::npos) << logFile;
    bool track = false;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pref + "/cache/music", ec))
        track = track || e.path().extension() == ".ogg";
    EXPECT_TRUE(track) << "no music cached in " << pref << "/cache/music";
    // Nothing went anywhere else in the folder given.
    for (const auto& e : fs::directory_iterator(data.path())) EXPECT_EQ(e.path(), fs::path(pref));
}

}  // namespace
}  // namespace vesper
