#include "tests/support/GameRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

#include "tests/support/Harness.h"

namespace vesper::test {

namespace {
GameRun runBinary(const std::string& launch, const std::string& args, const std::string& env) {
    GameRun r;
    std::unique_ptr<TempDir> profile;
    std::string home;
    if (args.find("--data-dir") == std::string::npos && env.empty()) {
        profile = std::make_unique<TempDir>();
        home = "XDG_DATA_HOME='" + profile->path() + "' ";
    }
    // No developer's own settings file (remapped keys) reaches a test run unless `env` says so,
    // and test runs keep their log files out of the developer's own state folder.
    const std::string cmd =
        "env -u LC_ALL -u LC_NUMERIC LANG=C "
        "XDG_CONFIG_HOME=/nonexistent/vesper-test-config XDG_STATE_HOME=" +
        testing::TempDir() + "vesper-test-state " + home + env + " " + launch +
        std::string(VESPER_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    std::array<char, 65536> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("{\"frame\"", 0) == 0) {
            Json j = Json::parse(line);
            const int frame = j["frame"].get<int>();
            r.dumps[frame] = std::move(j);
        } else {
            r.log += line + "\n";
        }
    }
    return r;
}
}  // namespace

GameRun runGame(const std::string& args, const std::string& env) {
    GameRun r = runBinary("", "--headless " + args, env);
    // Now and then LeakSanitizer's own exit check crashes while it stops the GL driver's threads
    // (its tracer faults), which says nothing about the game. A run in a fresh profile of its own
    // leaves nothing behind, so it can go once more; one with a data folder or settings of its
    // own must not.
    const bool checkerCrashed =
        r.code != 0 &&
        r.log.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
        r.log.find("Tracer caught signal") != std::string::npos;
    if (checkerCrashed && args.find("--data-dir") == std::string::npos && env.empty()) {
        std::fprintf(stderr, "note: the leak check crashed at exit; running once more: %s\n",
                     args.c_str());
        r = runBinary("", "--headless " + args, env);
    }
    return r;
}

GameRun runGameWindowed(const std::string& args, const std::string& env) {
    // A display of its own for each run (-a picks a free one), so runs can go side by side.
    // The X and GL drivers are unloaded before the leak check runs, so their caches show as
    // leaks of no module that no suppression can name: the leak check stays with the headless
    // runs of the same game code.
    return runBinary("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 " +
                         std::to_string(kXvfbWidth) + "x" + std::to_string(kXvfbHeight) + "x24' ",
                     args, env);
}

int countLines(const std::string& log, const std::string& line) {
    int n = 0;
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);) n += l == line;
    return n;
}

const Json* dumpedObject(const Json& dump, const std::string& path) {
    if (!dump.contains("objects")) return nullptr;
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

Json dumpedField(const Json& dump, const std::string& path, const char* type, const char* name) {
    const Json* o = dumpedObject(dump, path);
    if (!o || !o->at("components").contains(type)) return nullptr;
    return o->at("components")[type].value(name, Json());
}

bool dumpedActive(const Json& dump, const std::string& path) {
    const Json* o = dumpedObject(dump, path);
    return o && o->value("active", false);
}

std::future<GameRun> runGameAsync(const std::string& args) {
    return std::async(std::launch::async, [args] { return runGame(args); });
}

void expectLostOnce(const GameRun& run, const Json& end) {
    EXPECT_EQ(countLines(run.log, "info: Failed"), 1) << run.log;
    EXPECT_EQ(run.log.find("info: Clear"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
    EXPECT_TRUE(dumpedActive(end, "FailBoard"));
    EXPECT_FALSE(dumpedActive(end, "WinBoard"));
}

}  // namespace vesper::test
