// The game opens on its start screen; choosing a difficulty there starts stage 1 with it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/reflect/Reflect.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

TEST(Start, ChoosingADifficultyStartsStageOneWithIt) {
    test::TempDir tmp;
    std::ofstream(tmp.file("taps.txt")) << "@20 tap Menu/Hard\n";
    const std::string cmd = std::string(VESPER_BINARY) + " --headless --data-dir " + tmp.path() +
                            " --player tester --frames 61 --input " + tmp.file("taps.txt") +
                            " --dump-at 10 --dump-at 60 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 65536> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    ASSERT_EQ(pclose(p), 0);
    const size_t nl = out.find('\n');
    ASSERT_NE(nl, std::string::npos);
    const Json before = Json::parse(out.substr(0, nl));
    const Json after = Json::parse(out.substr(nl + 1, out.find('\n', nl + 1) - nl - 1));
    EXPECT_EQ(before["scene"], "Login");
    EXPECT_EQ(after["scene"], "Stage1");
    bool found = false;
    for (const auto& o : after["objects"])
        if (o["components"].contains("GameManager")) {
            EXPECT_EQ(o["components"]["GameManager"]["currentdifficulty"], 3);
            found = true;
        }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace vesper
