// The lab scene through the real game binary: a turret's bullet hits the hero and the run ends,
// once, though the rest of the burst hits the hero too.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

std::string runGame(const std::string& args, int& code) {
    const std::string cmd = std::string(VESPER_BINARY) + " " + args + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int status = pclose(p);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

int countLines(const std::string& out, const std::string& line) {
    int n = 0;
    size_t at = 0;
    while ((at = out.find(line, at)) != std::string::npos) {
        const bool whole = (at == 0 || out[at - 1] == '\n') &&
                           (at + line.size() == out.size() || out[at + line.size()] == '\n');
        n += whole;
        at += line.size();
    }
    return n;
}

TEST(HazardLab, ABulletOnTheHeroFailsTheRunOnce) {
    int code = -1;
    const std::string out =
        runGame("--headless --scene HazardLab --frames 600 --input " +
                    std::string(VESPER_TEST_DIR) + "/fixtures/hazard_lab_input.txt",
                code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(countLines(out, "info: Failed"), 1) << out;
    EXPECT_EQ(countLines(out, "info: Clear"), 0) << out;
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
}

}  // namespace
