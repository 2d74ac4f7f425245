/*
 * These tests check the game's command line at two levels: parseCommandLine called in-process with
 * a list of arguments, and the built binary run through a shell with its exit code, stdout and
 * stderr examined. The in-process tests cover the form of single values and the wording of errors.
 * The process tests cover what shows only from outside: exit code 2 for bad input, the output of
 * --help and --version, and problems such as a scene that does not exist. runVesper serves all the
 * process tests, and gives each run its own data folder and stderr file.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "app/CommandLine.h"
#include "engine/reflect/Reflect.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

struct ProcessResult {
    // Exit status from WEXITSTATUS, 0 to 255; the tests expect 2 for a command line or start
    // problem.
    int code;
    std::string out;
};

// Runs the game binary with `args`; stdout captured, stderr kept apart.
ProcessResult runVesper(const std::string& args, std::string* err = nullptr) {
    // The process id keeps test processes running side by side apart, and the counter keeps the
    // runs within one process apart, so no two of them share a stderr file.
    static int calls = 0;
    const std::string errFile = testing::TempDir() + "/vesper-stderr-" + std::to_string(getpid()) +
                                "-" + std::to_string(++calls) + ".txt";
    test::TempDir profile;  // never the real player's saves
    // The shell parses this line, so `args` goes in unquoted: a test may pass several arguments,
    // or '' for an empty one, but must quote special characters itself. The redirection comes last
    // and takes only stderr, which leaves stdout to the pipe.
    const std::string cmd = "XDG_DATA_HOME='" + profile.path() + "' XDG_STATE_HOME=" + testing::TempDir() +
                            "vesper-test-state " + std::string(VESPER_BINARY) + " " + args + " 2>" + errFile;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // Reading to the end of the pipe comes first, because a child blocked on a full pipe would
    // never exit. pclose then waits for the child, so the stderr file is complete when it is read
    // below.
    int status = pclose(p);
    // The text is appended to `err`, not assigned, so a caller that reuses one string must clear
    // it before comparing the whole of it.
    if (err) {
        FILE* f = fopen(errFile.c_str(), "r");
        while (size_t n = fread(buf.data(), 1, buf.size(), f)) err->append(buf.data(), n);
        fclose(f);
    }
    std::remove(errFile.c_str());
    return {WEXITSTATUS(status), out};
}

TEST(CommandLine, DumpPrintsOneJsonLineForTheFrame) {
    ProcessResult r = runVesper("--headless --frames 3 --dump-at 2");
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    Json j = Json::parse(r.out);
    EXPECT_EQ(j["frame"], 2);
    EXPECT_EQ(j["scene"], "Login");
    EXPECT_TRUE(j["objects"].is_array());
    // With no --dt given a frame lasts 1/60 s, so frame 2 is at about 0.0333 s.
    EXPECT_NEAR(j["time"].get<double>(), 2.0 / 60.0, 1e-6);
}

struct BadArgs {
    const char* args;
    const char* message;
};

TEST(CommandLine, BadArgumentsGetOneLineAndCodeTwo) {
    // Each message is only a part of the expected error, so the rest of the wording can change
    // without touching the table.
    const BadArgs cases[] = {
        {"--bogus", "unknown argument '--bogus'"},
        {"--frames", "--frames needs a value"},
        {"--frames ten", "--frames takes a whole number"},
        {"--frames 2.5", "--frames takes a whole number"},
        {"--difficulty 4", "--difficulty takes a whole number from 1 to 3"},
        {"--dt 0", "--dt takes seconds"},
        {"--screenshot x.png", "--screenshot needs --at FRAME"},
        {"--window 1366", "--window takes WIDTHxHEIGHT"},
        {"--window 100x50", "--window takes WIDTHxHEIGHT"},
        {"--service-faults signin=maybe", "--service-faults: unknown item 'signin=maybe'"},
        {"--service-faults delay=-1", "--service-faults: delay takes seconds"},
        {"--service-faults delay=soon", "--service-faults: delay takes seconds"},
        {"--service-faults reorder,,load=fail", "--service-faults: empty item"},
        {"--service-faults", "--service-faults needs a value"},
        {"--replay", "--replay needs a value"},
        {"--replay run.txt --input keys.txt", "--replay plays the recorded input"},
        {"--gl vulkan", "--gl takes es or desktop, not 'vulkan'"},
        {"--gl", "--gl needs a value"},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        std::vector<std::string> args;
        std::string s = c.args;
        // Splits at single spaces: "--frames ten" gives "--frames" from position 0, then "ten"
        // from position 9, where no further space is found and pos becomes npos to end the loop.
        // Two spaces in a row would give an empty argument.
        for (size_t pos = 0; pos != std::string::npos;) {
            size_t sp = s.find(' ', pos);
            args.push_back(s.substr(pos, sp == std::string::npos ? sp : sp - pos));
            pos = sp == std::string::npos ? sp : sp + 1;
        }
        EXPECT_FALSE(parseCommandLine(args, o, error)) << c.args;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    Options sized;
    std::string error;
    EXPECT_TRUE(parseCommandLine({"--window", "1366x768"}, sized, error)) << error;
    EXPECT_EQ(sized.windowWidth, 1366);
    EXPECT_EQ(sized.windowHeight, 768);
    // One line, pointing to --help; --help prints the usage and succeeds.
    std::string err;
    ProcessResult r = runVesper("--headless --frobnicate", &err);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(err, "error: unknown argument '--frobnicate' (vesper --help lists the options)\n");
    EXPECT_EQ(r.out, "");
    // runVesper appends, and the check below that --help leaves stderr empty would otherwise see
    // the previous error.
    err.clear();
    r = runVesper("--help", &err);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("usage: vesper [--headless]", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--difficulty 1|2|3"), std::string::npos) << r.out;
    EXPECT_EQ(err, "");
}

TEST(CommandLine, HelpGivesEveryOptionALineAndVersionNamesTheBuild) {
    std::string err;
    ProcessResult r = runVesper("--help", &err);
    ASSERT_EQ(r.code, 0);
    const char* options[] = {"--headless",  "--scene",   "--difficulty",     "--seed",
                             "--data-dir",  "--player",  "--input",          "--frames",
                             "--dt",        "--dump-at", "--screenshot",     "--at",
                             "--audio-out", "--assets",  "--service-faults", "--cache-dir",
                             "--window",    "--gl",      "--help",           "--version"};
    for (const char* opt : options) {
        // The newline and two spaces demand an entry at the start of a line, so "--at" is not
        // satisfied by "--dump-at" or by a mention in another option's text. The trailing space
        // rules out a longer name with the same beginning.
        const std::string line = std::string("\n  ") + opt + " ";
        EXPECT_NE(r.out.find(line), std::string::npos) << opt << " has no line of its own in:\n"
                                                       << r.out;
    }

    r = runVesper("--version", &err);
    EXPECT_EQ(r.code, 0);
    // "vesper 1.2.3 (commit 0123456789ab)": digits and dots, then the short commit (or "unknown").
    const size_t open = r.out.find(" (commit ");
    ASSERT_EQ(r.out.rfind("vesper ", 0), 0u) << r.out;
    ASSERT_NE(open, std::string::npos) << r.out;
    // 7 is the length of "vesper ". For "vesper 1.2.3 (commit ..." `open` is 12, so five
    // characters are taken: "1.2.3".
    const std::string version = r.out.substr(7, open - 7);
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
    // 9 is the length of " (commit ", so this starts at the hash and still holds the closing
    // bracket and newline.
    std::string commit = r.out.substr(open + 9);
    // Must stop the test here: size() is unsigned, and size() - 2 on a shorter text would wrap
    // round and make substr throw.
    ASSERT_GE(commit.size(), 2u);
    EXPECT_EQ(commit.substr(commit.size() - 2), ")\n") << r.out;
    commit = commit.substr(0, commit.size() - 2);
    // A "-modified" suffix, nine characters, is accepted and cut off, so the hash check also holds
    // for such a build.
    if (commit.size() > 9 && commit.substr(commit.size() - 9) == "-modified")
        commit.resize(commit.size() - 9);
    EXPECT_TRUE(
        commit == "unknown" ||
        (commit.size() == 12 && commit.find_first_not_of("0123456789abcdef") == std::string::npos))
        << commit;
    // The version wins over everything else, as --help does, and starts nothing.
    r = runVesper("--headless --scene NoSuchScene --version", &err);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("vesper ", 0), 0u) << r.out;
}

TEST(CommandLine, TheDifficultyIsBeginnerUnlessGiven) {
    for (const auto& [args, difficulty] : std::vector<std::pair<std::vector<std::string>, int>>{
             {{}, 1}, {{"--scene", "Stage1"}, 1}, {{"--difficulty", "3"}, 3}}) {
        Options o;
        std::string error;
        ASSERT_TRUE(parseCommandLine(args, o, error)) << error;
        EXPECT_EQ(o.difficulty, difficulty);
    }
}

// The arguments are passed as a list, without a shell or splitting at spaces, so empty texts and
// control characters reach the parser unchanged. 9223372036854775808 is one more than INT64_MAX,
// the first value that must be refused.
TEST(CommandLine, EachArgumentIsCheckedOnItsOwn) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a value, not an empty text"},
        {{"--scene", ""}, "--scene needs a value, not an empty text"},
        {{"--input", ""}, "--input needs a value, not an empty text"},
        {{"--player", ""}, "--player needs a value, not an empty text"},
        {{"--scene", "../Stage1"}, "--scene: scene name '../Stage1' may hold only"},
        {{"--scene", "scenes/Stage1"}, "--scene: scene name 'scenes/Stage1' may hold only"},
        {{"--frames", "9223372036854775808"},
         "--frames takes a whole number from 0 to 9223372036854775807"},
        {{"--frames", "1e3"}, "--frames takes a whole number"},
        {{"--seed", "-1"}, "--seed takes a whole number"},
        {{"--frames", ""}, "--frames takes a whole number"},
        // Found by the fuzzer: a newline inside an argument broke the error's one line.
        {{"--sce\nne", "x"}, "unknown argument '--sce\\x0ane'"},
        {{"--seed", "1\x1b[2J"}, "not '1\\x1b[2J'"},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        // The failure text prints args[1], so every row needs at least two arguments.
        EXPECT_FALSE(parseCommandLine(c.args, o, error)) << c.args[0] << " '" << c.args[1] << "'";
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Control characters have to appear in the error as visible text such as \x0a, or an
        // argument could break the line or send escape codes to the terminal.
        EXPECT_EQ(error.find_first_of("\n\r\x1b"), std::string::npos) << error;
    }
    Options o;
    std::string error;
    // "7" passes here as a scene because parsing checks only the form; whether a build index
    // exists is found at start, as the "--scene 12" case below shows.
    ASSERT_TRUE(parseCommandLine({"--frames", "9223372036854775807", "--scene", "7"}, o, error))
        << error;
    EXPECT_EQ(*o.frames, INT64_MAX) << "the largest number the error offers is taken as it is";
}

TEST(CommandLine, StartProblemsGetOneLineAndCodeTwo) {
    // An existing folder, used below as an --input path that can be found but is not a file.
    const std::string dir = testing::TempDir();
    const struct {
        std::string args, message;
    } cases[] = {
        {"--scene Nowhere", "scene 'Nowhere' does not exist"},
        {"--scene 12", "no such build index"},
        {"--scene ''", "--scene needs a value"},
        {"--scene ../assets/scenes/Login", "may hold only letters"},
        {"--input " + dir, "--input " + dir + " is not a file"},
    };
    for (const auto& c : cases) {
        std::string err;
        // The shell turns the '' of one case into an empty argument.
        ProcessResult r = runVesper("--headless --frames 1 " + c.args, &err);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(err.find("error: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(CommandLine, BadInputScriptNamesItsLine) {
    const std::string file = testing::TempDir() + "/bad-input-" + std::to_string(getpid()) + ".txt";
    FILE* f = fopen(file.c_str(), "w");
    fputs("# a comment\n@0 key d down\n@5 key nosuchkey down\n", f);
    fclose(f);
    std::string err;
    ProcessResult r = runVesper("--headless --frames 1 --input " + file, &err);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(err.find(":3: unknown key 'nosuchkey'"), std::string::npos) << err;
}

}  // namespace
}  // namespace vesper
