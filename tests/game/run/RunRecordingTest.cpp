// The run recording's text: what is written reads back exactly (commands, stick deflections,
// splits, path), the command of any frame is the last change before it, and a broken text is
// refused with one line.
#include <gtest/gtest.h>

#include <string>

#include "game/run/RunRecording.h"

namespace vesper {
namespace {

// Builds one filled-in recording that the three tests share: one writes it out and parses it back,
// one asks it for the command at chosen frames, and one damages its text and expects a refusal.
// The refusal cases search for literal pieces of that text, such as "stage 4" or "path 23", so a
// value changed here needs its case changed as well.
RunRecording sample() {
    RunRecording r;
    r.stage = 4;
    r.difficulty = 3;
    r.mastery = {1, 0, 2, 0, 0, 3};
    r.forgivingJumps = true;
    r.won = true;
    // Nine significant digits are enough to identify a 32-bit float, so this value can survive the
    // trip through text unchanged.
    r.lapTime = 40.7666702f;
    r.frames = 90;
    r.splits = {12.3456783f, -1, 40.7666702f};
    HeroCommand run;
    run.right = true;
    HeroCommand jump = run;
    jump.jumpPressed = true;
    jump.dashTapped = true;
    HeroCommand stick;
    stick.horizontal = 0.123456791f;
    stick.vertical = -0.75f;
    stick.hourglassTapped = true;
    // Each entry holds until the next one: the jump and dash last for frame 11 alone, and the run
    // resumes at 12 and is held through 59.
    r.commands = {{10, PackedCommand::of(run)},
                  {11, PackedCommand::of(jump)},
                  {12, PackedCommand::of(run)},
                  {60, PackedCommand::of(stick)}};
    for (int f = 0; f < r.frames; f += kPathEvery)
        r.path.push_back({{-3.5f + f * 0.0625f, 1.25f - f * 0.03125f},
                          static_cast<int16_t>(f == 0 ? -1 : f % 7), f % 8 == 0});
    return r;
}

TEST(RunRecording, ReadsBackWhatItWrote) {
    const RunRecording r = sample();
    RunRecording back;
    std::string error;
    ASSERT_TRUE(RunRecording::parse(r.toText(), back, error)) << error;
    EXPECT_EQ(back.stage, 4);
    EXPECT_EQ(back.difficulty, 3);
    EXPECT_EQ(back.mastery, r.mastery);
    EXPECT_TRUE(back.forgivingJumps);
    EXPECT_TRUE(back.won);
    // Times and deflections come back bit for bit: a replay is checked to the millisecond.
    EXPECT_EQ(back.lapTime, r.lapTime);
    EXPECT_EQ(back.splits, r.splits);
    // Sizes are asserted before the loop so that indexing both lists stays in bounds.
    ASSERT_EQ(back.commands.size(), r.commands.size());
    for (size_t i = 0; i < r.commands.size(); ++i) {
        EXPECT_EQ(back.commands[i].frame, r.commands[i].frame);
        EXPECT_EQ(back.commands[i].command, r.commands[i].command);
    }
    ASSERT_EQ(back.path.size(), r.path.size());
    for (size_t i = 0; i < r.path.size(); ++i) {
        // Positions may be rounded by up to 1/64 (0.015625). Samples even one frame apart differ
        // by 0.0625 in x, so a shifted or swapped sample still fails.
        EXPECT_NEAR(back.path[i].position.x, r.path[i].position.x, 1.0f / 64);
        EXPECT_NEAR(back.path[i].position.y, r.path[i].position.y, 1.0f / 64);
        EXPECT_EQ(back.path[i].sprite, r.path[i].sprite);
        // The sample at frame 0 has sprite -1 but flipX set, and its flip is not required to
        // survive.
        if (r.path[i].sprite >= 0) {
            EXPECT_EQ(back.path[i].flipX, r.path[i].flipX);
        }
    }
}

TEST(RunRecording, TheCommandOfAFrameIsTheLastChangeBeforeIt) {
    const RunRecording r = sample();
    EXPECT_FALSE(r.commandAt(0).right);  // nothing before the first change
    EXPECT_FALSE(r.commandAt(9).right);
    EXPECT_TRUE(r.commandAt(10).right);
    EXPECT_TRUE(r.commandAt(11).jumpPressed);
    EXPECT_TRUE(r.commandAt(11).dashTapped);
    EXPECT_FALSE(r.commandAt(12).jumpPressed);
    EXPECT_TRUE(r.commandAt(59).right);
    // Frame 500 lies past the 90 recorded frames, yet the change at 60 still applies. It replaces
    // the whole command, so right is released.
    const HeroCommand late = r.commandAt(500);
    EXPECT_FALSE(late.right);
    EXPECT_EQ(late.horizontal, 0.123456791f);
    EXPECT_EQ(late.vertical, -0.75f);
    EXPECT_TRUE(late.hourglassTapped);
}

// Swaps the first occurrence of a piece of text. If the piece is absent the test is marked failed
// and the text comes back unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(RunRecording, RefusesABrokenTextWithOneLine) {
    const std::string good = sample().toText();
    struct Case {
        std::string text;
        const char* says;
    };
    // Each case pairs a text with a word its error must contain. For example, moving the change at
    // frame 11 to 9 puts it before the one at 10, which breaks the order.
    const Case cases[] = {
        {"", "not a run recording"},
        {"PNG\x89 binary", "not a run recording"},
        {replaced(good, "vesper-run 1", "vesper-run 9"), "version"},
        {replaced(good, "stage 4", "stage 7"), "stage"},
        {replaced(good, "difficulty 3", "difficulty 0"), "difficulty"},
        {replaced(good, "mastery 1 0 2 0 0 3", "mastery 1 0 2"), "mastery"},
        {replaced(good, "forgiving 1", "forgiving yes"), "forgiving"},
        {replaced(good, "result clear", "result maybe"), "result"},
        {replaced(good, "lap 40.", "lap nan"), "lap"},
        {replaced(good, "frames 90", "frames -5"), "frames"},
        {replaced(good, "commands 4", "commands 5"), "a command is"},
        {replaced(good, "commands 4", "commands 4000000000"), "command count"},
        {replaced(good, "\n11 1041", "\n9 1041"), "order"},
        {replaced(good, "60 2000", "60 ffff0000"), "flags"},
        {replaced(good, "0.123456791", "3"), "stick"},
        {replaced(good, "path 23", "path 24"), "path"},
        {good.substr(0, good.size() - 4), "path sample"},
        {good + "trailing words\n", "after the path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Starts out filled, so the empty command list checked below shows that a refused parse
        // clears old content.
        RunRecording out = sample();
        std::string error;
        EXPECT_FALSE(RunRecording::parse(c.text, out, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(out.commands.empty());
    }
}

}  // namespace
}  // namespace vesper
