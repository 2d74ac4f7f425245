// The device settings file: bindings, window and option toggles read and written as one small
// JSON file; broken files fall back to the defaults with one line; a remapped key or gamepad
// button drives the hero in the real game.
#include "game/settings/DeviceSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using test::readFile;

// Counts the lines of `log` that begin with `prefix`. Calling rfind with position 0 tries a match
// only at the start of the line, so the same words further along do not count; each comparison
// adds 0 or 1.
int linesStartingWith(const std::string& log, const std::string& prefix) {
    std::istringstream lines(log);
    int n = 0;
    for (std::string line; std::getline(lines, line);) n += line.rfind(prefix, 0) == 0;
    return n;
}

TEST(DeviceSettings, DefaultsAreTheShippedKeyboardMap) {
    const HeroBindings b = HeroBindings::defaults();
    EXPECT_EQ(b.key(HeroAction::Right), "d");
    EXPECT_EQ(b.key(HeroAction::Left), "a");
    EXPECT_EQ(b.key(HeroAction::Crouch), "s");
    EXPECT_EQ(b.key(HeroAction::Climb), "w");
    EXPECT_EQ(b.key(HeroAction::Jump), "space");
    EXPECT_EQ(b.key(HeroAction::Slide), "left shift");
    EXPECT_EQ(b.key(HeroAction::Dash), "e");
    EXPECT_EQ(b.key(HeroAction::Walk), "left ctrl");
    EXPECT_EQ(b.key(HeroAction::Restart), "r");
    EXPECT_EQ(b.button(HeroAction::Restart), "back");
    EXPECT_EQ(b.key(HeroAction::Hourglass), "q");
    EXPECT_EQ(b.button(HeroAction::Hourglass), "y");
    // The arrow keys run, crouch and climb too.
    EXPECT_EQ(b.key2(HeroAction::Right), "right");
    EXPECT_EQ(b.key2(HeroAction::Left), "left");
    EXPECT_EQ(b.key2(HeroAction::Crouch), "down");
    EXPECT_EQ(b.key2(HeroAction::Climb), "up");
    // An empty name means the action has no second key; HeroKeys::of turns it into the code -1,
    // checked at the end.
    EXPECT_EQ(b.key2(HeroAction::Jump), "");
    // HeroKeys holds the same bindings as key codes. `codes` and `keys` share the order of the
    // actions, so a failing index prints the name that did not resolve.
    const HeroKeys k = HeroKeys::of(b);
    for (size_t i = 0; i < kHeroActionCount; ++i) EXPECT_GE(k.codes[i], 0) << b.keys[i];
    EXPECT_GE(k.key2(HeroAction::Right), 0);
    EXPECT_EQ(k.key2(HeroAction::Jump), -1);
}

// The CONTROLS screen's way: a new key comes first and the old first stays as the second; the
// second keys count as taken too.
TEST(DeviceSettings, ASecondKeyFollowsTheFirstAndIsTakenToo) {
    HeroBindings b = HeroBindings::defaults();
    std::string error;
    // "up" is only climb's second key, yet it is refused just as a first key would be.
    EXPECT_FALSE(b.addKey(HeroAction::Jump, "up", error));
    EXPECT_EQ(error, "'up' is already climb");
    ASSERT_TRUE(b.addKey(HeroAction::Jump, "k", error)) << error;
    EXPECT_EQ(b.key(HeroAction::Jump), "k");
    EXPECT_EQ(b.key2(HeroAction::Jump), "space");
    // Jump's pair goes from space alone to k and space, then to l and k, so space is free again
    // after this call.
    ASSERT_TRUE(b.addKey(HeroAction::Jump, "l", error)) << error;
    EXPECT_EQ(b.key(HeroAction::Jump), "l");
    EXPECT_EQ(b.key2(HeroAction::Jump), "k") << "the oldest goes";
    // Shifting blindly here would make the pair l and l and lose k, so a key that is already first
    // has to leave both places as they are.
    ASSERT_TRUE(b.addKey(HeroAction::Jump, "l", error));
    EXPECT_EQ(b.key2(HeroAction::Jump), "k") << "the same key again changes nothing";
}

// A file's keys may take a default second key (which then goes); its keys2 set the seconds.
TEST(DeviceSettings, AFileSetsSecondKeysAndMayTakeTheDefaultOnes) {
    DeviceSettings s;
    std::string error;
    // Two defaults give way here. "up" leaves climb's second place, and "q", the hourglass's
    // default key, may go to dash because the file does not name the hourglass.
    ASSERT_TRUE(DeviceSettings::parse(R"({"keys": {"jump": "up"}, "keys2": {"dash": "q"}})",
                                      "settings.json", s, error))
        << error;
    EXPECT_EQ(s.bindings.key(HeroAction::Jump), "up");
    EXPECT_EQ(s.bindings.key2(HeroAction::Climb), "") << "up is jump's now";
    EXPECT_EQ(s.bindings.key2(HeroAction::Right), "right");
    EXPECT_EQ(s.bindings.key2(HeroAction::Dash), "q");
    // `back` starts from the defaults, where climb still has "up". The written text must therefore
    // also carry that climb has no second key, or the round trip would bring it back.
    DeviceSettings back;
    ASSERT_TRUE(DeviceSettings::parse(s.toJson(), "settings.json", back, error)) << error;
    EXPECT_EQ(back.bindings.keys2, s.bindings.keys2);
    // "d" is right's first key, and only default second keys give way to a file, so this one is a
    // conflict.
    EXPECT_FALSE(DeviceSettings::parse(R"({"keys2": {"dash": "d"}})", "settings.json", s, error));
    EXPECT_NE(error.find("'d' is already right"), std::string::npos) << error;
}

// Files from before the hourglass had a key may give Q or Y to another action: theirs stand and
// the hourglass goes without; a file that names the hourglass is checked as any other.
TEST(DeviceSettings, AnOlderFileKeepsTheHourglassKeyItGaveAway) {
    // The second case gives Q away as a second key and in upper case, so both key sections and
    // either spelling count. In the last case the hourglass is named with a key of its own, which
    // leaves "q" free for dash without a conflict.
    const struct {
        const char* text;
        const char* key;     // the hourglass's key after reading it
        const char* button;  // and its button
    } cases[] = {
        {R"({"keys": {"dash": "q"}})", "", "y"},
        {R"({"keys2": {"jump": "Q"}})", "", "y"},
        {R"({"buttons": {"jump": "y", "slide": "a"}})", "q", ""},
        {R"({"keys": {"dash": "q", "hourglass": "h"}})", "h", "y"},
    };
    for (const auto& c : cases) {
        DeviceSettings s;
        std::string error;
        ASSERT_TRUE(DeviceSettings::parse(c.text, "settings.json", s, error)) << c.text << error;
        EXPECT_EQ(s.bindings.key(HeroAction::Hourglass), c.key) << c.text;
        EXPECT_EQ(s.bindings.button(HeroAction::Hourglass), c.button) << c.text;
    }
    DeviceSettings s;
    std::string error;
    // Naming the hourglass ends the leniency even when it asks for its own default: both actions
    // want "q", and the file is refused.
    EXPECT_FALSE(DeviceSettings::parse(R"({"keys": {"dash": "q", "hourglass": "q"}})",
                                       "settings.json", s, error));
    EXPECT_NE(error.find("'q' is already dash"), std::string::npos) << error;
}

TEST(DeviceSettings, AKeyTakenByAnotherActionOrUnknownIsRefused) {
    HeroBindings b = HeroBindings::defaults();
    std::string error;
    // Key names match whatever their case, while the message repeats the spelling it was given. An
    // accepted name is stored in lower case, as "K" becomes "k" below.
    EXPECT_FALSE(b.bindKey(HeroAction::Jump, "D", error));
    EXPECT_EQ(error, "'D' is already right");
    EXPECT_FALSE(b.bindKey(HeroAction::Jump, "no such key", error));
    EXPECT_EQ(error, "unknown key 'no such key'");
    EXPECT_FALSE(b.bindKey(HeroAction::Jump, "Escape", error));
    EXPECT_EQ(error, "'Escape' is kept for the menus");
    EXPECT_EQ(b.key(HeroAction::Jump), "space") << "a refused binding changes nothing";
    EXPECT_TRUE(b.bindKey(HeroAction::Jump, "K", error));
    EXPECT_EQ(b.key(HeroAction::Jump), "k");
    // The search for a key's owner must not count the action being bound, or binding the same key
    // twice would be refused.
    EXPECT_TRUE(b.bindKey(HeroAction::Jump, "k", error)) << "an action keeps its own key";
}

TEST(DeviceSettings, AGamepadButtonTakenByAnotherActionOrUnknownIsRefused) {
    HeroBindings b = HeroBindings::defaults();
    struct Case {
        const char* button;
        const char* error;
    };
    // One button with an owner, one unknown name and two kept for the menus; each has its own
    // message.
    const Case refused[] = {{"x", "'x' is already dash"},
                            {"paddle9", "unknown gamepad button 'paddle9'"},
                            {"start", "'start' is kept for the menus"},
                            {"dpup", "'dpup' is kept for the menus"}};
    // The same bindings go through all the cases, so a change left by one refusal would still be
    // there for the next check.
    for (const Case& c : refused) {
        std::string error;
        EXPECT_FALSE(b.bindButton(HeroAction::Jump, c.button, error)) << c.button;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(b.button(HeroAction::Jump), "a") << "a refused binding changes nothing";
    }
    std::string error;
    EXPECT_TRUE(b.bindButton(HeroAction::Jump, "leftshoulder", error)) << error;
    EXPECT_EQ(b.button(HeroAction::Jump), "leftshoulder");
    // "a" was jump's until the call above moved jump to the shoulder button. Binding replaces an
    // action's button, so the old one has no owner now.
    EXPECT_TRUE(b.bindButton(HeroAction::Slide, "a", error)) << "a freed button can be taken";
}

TEST(DeviceSettings, WrittenAndReadBackUnchanged) {
    DeviceSettings s;
    std::string error;
    ASSERT_TRUE(s.bindings.bindKey(HeroAction::Jump, "k", error));
    // Written straight into the array, which is indexed by the action's enum value, so
    // bindButton's checks do not run here. The parse below still has to accept the button.
    s.bindings.buttons[static_cast<size_t>(HeroAction::Restart)] =
        "rightshoulder";  // Start is the menus'
    s.windowWidth = 960;
    s.windowHeight = 540;
    s.fullscreen = true;
    s.toggles["ghost"] = false;
    DeviceSettings back;
    ASSERT_TRUE(DeviceSettings::parse(s.toJson(), "settings.json", back, error)) << error;
    // Comparing the whole text covers every field that is written. The checks after it pin single
    // values, because two objects that both held defaults would compare equal as well.
    EXPECT_EQ(back.toJson(), s.toJson());
    EXPECT_EQ(back.bindings.key(HeroAction::Jump), "k");
    // The second argument is the answer for a toggle that is not stored. With true passed in,
    // false can only come from the file.
    EXPECT_FALSE(back.toggle("ghost", true));
    EXPECT_TRUE(back.fullscreen);
}

// Sections and window fields this build does not know (a newer build's) are left alone, so they
// never cost the player the bindings; "options" is the old name of "toggles".
TEST(DeviceSettings, AFileMayLeaveThingsOutAndSwapKeys) {
    DeviceSettings s;
    std::string error;
    // Jump takes "d" from right while right moves to "l" in the same file. Conflicts are therefore
    // judged on the finished set of keys, not entry by entry; {"jump": "d"} alone is refused in
    // the test below.
    ASSERT_TRUE(DeviceSettings::parse(
        R"({"keys": {"jump": "d", "right": "l"}, "audio": {"music": 3},
            "window": {"height": 600, "display": 2}, "options": {"ghost": true}})",
        "settings.json", s, error))
        << error;
    EXPECT_EQ(s.bindings.key(HeroAction::Jump), "d");
    EXPECT_EQ(s.bindings.key(HeroAction::Right), "l");
    EXPECT_EQ(s.bindings.key(HeroAction::Dash), "e");
    // A window section may be partial: the height is read as 600 and the missing width keeps its
    // default.
    EXPECT_EQ(s.windowWidth, DeviceSettings::kDefaultWidth);
    EXPECT_EQ(s.windowHeight, 600);
    EXPECT_TRUE(s.toggle("ghost"));
}

// A settings text and the error it must give: the whole message, or only its beginning when
// `error` ends with " ...".
struct Broken {
    const char* text;
    const char* error;
};

TEST(DeviceSettings, ABrokenFileGivesTheDefaultsAndSaysWhy) {
    // Unknown sections are passed over, but an unknown action inside "keys" or "buttons" is an
    // error. The first text is nine characters long, so its error is reported at column 10, just
    // past the end.
    const Broken cases[] = {
        {"{\"keys\": ", "settings.json:1:10: bad JSON (parse error ..."},
        {"[1, 2]", "settings.json: expected an object, got [1,2]"},
        {R"({"keys": []})", "settings.json: 'keys': expected an object, got []"},
        {R"({"keys": {"jump": "no such key"}})",
         "settings.json: keys: 'jump': unknown key 'no such key'"},
        {R"({"keys": {"jump": "d"}})", "settings.json: keys: 'jump': 'd' is already right"},
        {R"({"keys": {"jump": 5}})", "settings.json: keys: 'jump': expected a text, got 5"},
        {R"({"keys": {"fly": "k"}})", "settings.json: keys: no action 'fly' to bind a key to"},
        {R"({"buttons": {"jump": "zz"}})",
         "settings.json: buttons: 'jump': unknown gamepad button 'zz'"},
        {R"({"buttons": {"fly": "a"}})", "settings.json: buttons: no action 'fly' for a button"},
        {R"({"window": {"width": 10}})",
         "settings.json: window: 'width': expected a whole number from 160 to 16384, got 10"},
        {R"({"window": {"fullscreen": "yes"}})",
         "settings.json: window: 'fullscreen': expected true or false, got \"yes\""},
        {R"({"options": {"ghost": 1}})",
         "settings.json: options: 'ghost': expected true or false, got 1"},
        {R"({"toggles": {"ghost": "on"}})",
         "settings.json: toggles: 'ghost': expected true or false, got \"on\""},
        {R"({"toggles": []})", "settings.json: 'toggles': expected an object, got []"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.text);
        DeviceSettings s;
        // A width of 1 is neither the default nor in the accepted range of 160 to 16384. If it
        // survived a failed parse, the comparison at the end of the loop would show it.
        s.windowWidth = 1;
        std::string error;
        EXPECT_FALSE(DeviceSettings::parse(c.text, "settings.json", s, error));
        // "..." ends an error whose rest is the JSON parser's own words.
        const std::string expected = c.error;
        // The four characters cut off are the space and the three dots, so the first case is
        // compared up to "(parse error" and the rest of that message is free.
        if (expected.ends_with(" ..."))
            EXPECT_EQ(error.substr(0, expected.size() - 4), expected.substr(0, expected.size() - 4))
                << error;
        else
            EXPECT_EQ(error, expected);
        // A refused file leaves no half-read settings behind: everything is back at the defaults,
        // including fields set before the call.
        EXPECT_EQ(s.toJson(), DeviceSettings{}.toJson());
    }
}

TEST(SettingsStore, SavesAtomicallyAndReadsBack) {
    test::TempDir dir;
    // Neither config nor vesper exists yet, so save() has to make the folders as well.
    const std::string path = dir.path() + "/config/vesper/settings.json";
    {
        // The store lives only in this block, so it is gone, with any work it had left, before the
        // folder is counted and the file is read again.
        SettingsStore store(path);
        EXPECT_FALSE(std::filesystem::exists(path)) << "no file until something is saved";
        std::string error;
        ASSERT_TRUE(store.edit().bindings.bindKey(HeroAction::Dash, "k", error));
        store.edit().toggles["ghost"] = true;
        ASSERT_TRUE(store.save(error)) << error;
        // The key codes have to follow the edited names, without the store being made anew.
        EXPECT_EQ(store.keys().key(HeroAction::Dash), Input::keyCode("k"));
    }
    size_t files = 0;
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator(dir.path() + "/config/vesper"))
        ++files;
    EXPECT_EQ(files, 1u) << "no temporary file left behind";
    // A second store on the same path takes its values from the file alone, which shows that the
    // save reached the disk.
    SettingsStore again(path);
    EXPECT_EQ(again.settings().bindings.key(HeroAction::Dash), "k");
    EXPECT_TRUE(again.settings().toggle("ghost"));
}

TEST(SettingsStore, ABrokenFileIsReportedOnceAndReplacedByTheDefaults) {
    test::TempDir dir;
    const std::string path = dir.file("settings.json");
    // The text stops after twenty characters, where a value should follow, hence the position 1:21
    // in the warning.
    std::ofstream(path) << "{ \"keys\": { \"jump\": ";
    // The capture has to exist before the store, because the store reads the file, and warns,
    // while it is being constructed.
    LogCapture log;
    SettingsStore store(path);
    EXPECT_EQ(store.settings().toJson(), DeviceSettings{}.toJson());
    ASSERT_EQ(log.count(LogLevel::Warning), 1);
    std::string line;
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Warning) line = l.text;
    EXPECT_TRUE(line.starts_with("settings " + path + ":1:21: bad JSON (")) << line;
    EXPECT_TRUE(line.ends_with("; using the defaults")) << line;
    // The store has already replaced the broken text with a readable file, without a call to
    // save().
    EXPECT_EQ(readFile(path), DeviceSettings{}.toJson());
}

TEST(SettingsStore, TheNewestWriteWinsOverAnOlderBackgroundOne) {
    test::TempDir dir;
    const std::string path = dir.file("vesper/settings.json");
    SettingsStore store(path);
    // The writer thread takes the window's size and stalls before writing it, while the player
    // saves a new key; then the stale snapshot reaches the disk.
    std::promise<void> taken, resume;
    std::shared_future<void> resumed = resume.get_future().share();
    bool first = true;
    store.setWriterPauseForTests([&] {
        // Only the first background write stalls. The later one passes straight through, and a
        // second set_value() on the same promise would throw.
        if (!first) return;
        first = false;
        taken.set_value();
        resumed.wait();
    });
    store.edit().windowWidth = 1000;
    store.saveInBackground();
    // The key may change only once the snapshot is taken; otherwise the writer could pick up the
    // new key too and there would be no stale write to test.
    taken.get_future().wait();
    std::string error;
    ASSERT_TRUE(store.edit().bindings.bindKey(HeroAction::Dash, "k", error)) << error;
    // This save has to finish while the writer is still stalled. If it waited for the writer,
    // neither would go on, since resume is set only afterwards.
    ASSERT_TRUE(store.save(error)) << error;
    resume.set_value();
    // Waits until the older write has been dealt with, so the file read next is in its final
    // state.
    store.finishWrites();
    DeviceSettings s;
    ASSERT_TRUE(DeviceSettings::parse(readFile(path), path, s, error)) << error;
    // The stale snapshot still had dash on "e", so finding that here would mean it had overwritten
    // the newer save. The width is 1000 in both, since it was edited before either was written.
    EXPECT_EQ(s.bindings.key(HeroAction::Dash), "k");
    EXPECT_EQ(s.windowWidth, 1000);
    // A later background write is newer again and lands.
    store.edit().windowWidth = 1100;
    // Dropping an old snapshot must not block later ones: this write carries both the new width
    // and the key saved before.
    store.saveInBackground();
    store.finishWrites();
    ASSERT_TRUE(DeviceSettings::parse(readFile(path), path, s, error)) << error;
    EXPECT_EQ(s.windowWidth, 1100);
    EXPECT_EQ(s.bindings.key(HeroAction::Dash), "k");
}

// The real game with a settings file: a remapped jump (a key, or a gamepad button, which go
// through the same bindings) jumps, the old one does nothing, and the file is left as it was.
TEST(SettingsRun, ARemappedJumpJumpsInAScriptedRun) {
    struct Case {
        const char* settings;
        const char* device;  // "key" or "button", as the script says
        const char* jump;
        const char* other;
    };
    // The middle case has empty settings and pins the default button. The last one swaps the same
    // two buttons, so each is seen both jumping and doing nothing.
    const Case cases[] = {
        {R"({"keys": {"jump": "k"}})", "key", "k", "space"},
        {"{}", "button", "a", "leftshoulder"},
        {R"({"buttons": {"jump": "leftshoulder"}})", "button", "leftshoulder", "a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        test::TempDir config;
        std::filesystem::create_directories(config.path() + "/vesper");
        const std::string path = config.path() + "/vesper/settings.json";
        std::ofstream(path) << c.settings;
        const std::string script = config.file("run.txt");
        // Each press lasts one frame. The bound one at frame 10 is dumped at 47, 37 frames later,
        // and the other at 130 is dumped at 170, 40 frames later, so a wrong jump would be looked
        // for about as long after its press as the right one.
        std::ofstream(script) << "@10 " << c.device << " " << c.jump << " down\n@11 " << c.device
                              << " " << c.jump << " up\n@130 " << c.device << " " << c.other
                              << " down\n@131 " << c.device << " " << c.other << " up\n";
        // The game looks for vesper/settings.json under XDG_CONFIG_HOME, so each case runs with
        // its own file.
        const test::GameRun r = test::runGame(
            "--scene HeroLab --frames 171 --input " + script + " --dump-at 47 --dump-at 170",
            "XDG_CONFIG_HOME=" + config.path());
        ASSERT_EQ(r.code, 0) << r.log;
        EXPECT_EQ(r.log.find("warning:"), std::string::npos) << r.log;
        const Json* top = test::dumpedObject(r.dumps.at(47), "Hero");
        const Json* after = test::dumpedObject(r.dumps.at(170), "Hero");
        ASSERT_TRUE(top && after);
        // The hero's resting height is about 0.645, so a height above 4.1 can only be reached by
        // leaving the ground.
        EXPECT_GT(top->at("position")[1].get<float>(), 4.1f) << c.jump << " jumped";
        EXPECT_NEAR(after->at("position")[1].get<float>(), 0.645f, 0.01f)
            << c.other << " does not jump";
        // Reading a good file does not write it back, not even "{}", which leaves everything to
        // the defaults.
        EXPECT_EQ(readFile(path), c.settings);
    }
}

// The arrow keys run the hero as A and D do (their second keys by default).
TEST(SettingsRun, TheArrowKeysRunTheHero) {
    // The lambda is called on the spot to write the script and give its path. The folder is static
    // because a local one would end with the lambda, before the game opens the script.
    const test::GameRun r = test::runGame("--scene HeroLab --frames 121 --input " + [] {
        static test::TempDir dir;
        const std::string script = dir.file("arrows.txt");
        std::ofstream(script) << "@10 key right down\n@60 key right up\n"
                                 "@61 key left down\n@120 key left up\n";
        return script;
    }() + " --dump-at 9 --dump-at 60 --dump-at 120");
    ASSERT_EQ(r.code, 0) << r.log;
    // The hero's horizontal position in a dumped frame. Frame 9 is just before the first press, 60
    // is where right is released and 120 where left is.
    auto x = [&](int f) {
        return test::dumpedObject(r.dumps.at(f), "Hero")->at("position")[0].get<float>();
    };
    // Each leg is compared with the position where it began, and the two units of margin keep a
    // small drift from passing as a run.
    EXPECT_GT(x(60), x(9) + 2.0f) << "right ran right";
    EXPECT_LT(x(120), x(60) - 2.0f) << "left ran back";
}

TEST(SettingsRun, ACorruptFileStartsTheGameWithTheDefaultsAndOneLine) {
    test::TempDir config;
    std::filesystem::create_directories(config.path() + "/vesper");
    const std::string path = config.path() + "/vesper/settings.json";
    std::ofstream(path) << "\x01\x02 not settings";
    const test::GameRun r =
        test::runGame("--scene HeroLab --frames 48 --input " +
                          test::fixturePath("herolab_jump.txt") + " --dump-at 47",
                      "XDG_CONFIG_HOME=" + config.path());
    ASSERT_EQ(r.code, 0) << r.log;
    // The two counts belong together: one warning is about the settings, and there is one warning
    // in all, so nothing else complained.
    EXPECT_EQ(linesStartingWith(r.log, "warning: settings "), 1) << r.log;
    EXPECT_EQ(linesStartingWith(r.log, "warning:"), 1) << r.log;
    const Json* top = test::dumpedObject(r.dumps.at(47), "Hero");
    ASSERT_TRUE(top);
    // The fixture jumps with the default key, so reaching this height shows that the defaults are
    // in force and not merely reported.
    EXPECT_GT(top->at("position")[1].get<float>(), 4.1f) << "space jumps again";
    EXPECT_EQ(readFile(path), DeviceSettings{}.toJson());
}

}  // namespace
}  // namespace vesper
