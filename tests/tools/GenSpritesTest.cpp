// The committed sprite sheets are exactly what the generator draws, and they carry the tags,
// frame counts and colours the game relies on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "engine/render/SheetLoader.h"
#include "tests/support/Harness.h"

namespace fs = std::filesystem;

namespace {

const std::string kCommitted = std::string(VESPER_SOURCE_DIR) + "/assets/sprites";

using vesper::test::readFile;

/// Runs the generator; returns its exit status and fills `output` with what it printed.
int runGenerator(const std::string& args, const std::string& scratch, std::string& output) {
    // The log lives in the caller's scratch folder, so it vanishes with it, and each run there
    // overwrites the last one's.
    const std::string log = scratch + "/gen.log";
    // `args` reaches the shell as it stands, so callers quote their own paths. Standard error is
    // redirected after standard output so that both land in the log.
    const int rc = std::system(("\"" VESPER_GEN_SPRITES "\" " + args + " >\"" + log + "\" 2>&1").c_str());
    output = readFile(log);
    // A generator ended by a signal gives -1, which can't be confused with the exit codes 0, 1 and
    // 2 that the tests expect.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Tells by prefix which committed files the stale check covers: "hero.png" counts, while names
// starting with "tiles" or "gallery" are left out. rfind with position 0 can match only at the
// start of the name.
bool ownedByGenerator(const std::string& file) {
    return file.rfind("tiles", 0) != 0 && file.rfind("gallery", 0) != 0;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so can't be used here.
// After a failed load the caller still gets a sheet, and its own tag lookups then fail.
vesper::SpriteSheet loadSheet(const std::string& dir, const std::string& name) {
    auto texture = std::make_shared<vesper::Texture>();
    std::string error;
    EXPECT_TRUE(vesper::loadPng(dir + "/" + name + ".png", *texture, error)) << error;
    vesper::SpriteSheet sheet;
    EXPECT_TRUE(vesper::parseSheet(readFile(dir + "/" + name + ".json"), name, texture, sheet, error)) << error;
    return sheet;
}

}  // namespace

// Compares in both directions: each generated file must equal its committed copy byte for byte,
// and each committed file the generator owns must be among those just made.
TEST(GenSprites, CommittedSheetsMatchAFreshRun) {
    vesper::test::TempDir tmp;
    std::string output;
    ASSERT_EQ(runGenerator("\"" + tmp.path() + "\"", tmp.path(), output), 0) << output;

    std::set<std::string> made;
    for (auto& e : fs::directory_iterator(tmp.path() + "/sprites")) made.insert(e.path().filename().string());
    // With no output, the comparison loop below would have nothing to check.
    ASSERT_FALSE(made.empty());
    for (const std::string& f : made) {
        // readFile gives an empty string for a file it can't read, so a sprite that was generated
        // but never committed also shows up as a difference.
        EXPECT_EQ(readFile(tmp.path() + "/sprites/" + f), readFile(kCommitted + "/" + f))
            << f << " differs from a fresh run: regenerate with ./dev art and commit";
    }
    // Nothing stale: every committed sprite file of ours is one the generator still makes.
    for (auto& e : fs::directory_iterator(kCommitted)) {
        const std::string f = e.path().filename().string();
        if (ownedByGenerator(f)) {
            EXPECT_TRUE(made.count(f)) << f << " is committed but no longer generated";
        }
    }
}

TEST(GenSprites, SheetsCarryTheTagsTheGameUses) {
    struct Want {
        const char* sheet;
        const char* tag;
        int frames;
    };
    const Want wants[] = {
        {"hero", "idle", 4},         {"hero", "run", 8},          {"hero", "jump", 2},
        {"hero", "fall", 2},         {"hero", "land", 3},         {"hero", "crouch", 2},
        {"hero", "dodge", 4},        {"hero", "slide", 2},        {"hero", "wallslide", 2},
        {"hero", "ledgehang", 2},    {"hero", "ledgeclimb", 6},   {"hero", "dash", 3},
        {"hero", "hurt", 2},         {"hero", "platformdrop", 2}, {"hero", "laying", 2},
        {"dust", "rundust", 5},      {"dust", "jumpdust", 5},     {"dust", "landingdust", 5},
        {"dust", "dodgedust", 5},    {"dust", "wallslidedust", 5}, {"dust", "walljumpdust", 5},
        {"dust", "airslamdust", 6},  {"dust", "parry", 4},        {"dashfx", "spark_default", 4},
        {"dashfx", "trail_rgb", 3},  {"dashfx", "accel", 4},      {"turret", "idle", 2},
        {"turret", "charge", 4},     {"turret", "fire", 3},       {"turret", "bullet", 2},
        {"turret", "bulletthrust", 3}, {"turret", "impact", 4},   {"car", "wheel", 1},
        {"wave", "foam", 4},         {"wave", "body", 4},         {"wave", "spray", 4},
        {"portal", "idle", 6},       {"booster", "idle", 4},      {"bg_far", "far", 4},
        {"login_bg_sky", "moon", 1}, {"ui", "panel", 1},          {"ui", "icon_hourglass", 1},
    };
    // Each sheet is parsed once, at its first row in the table, and reused for later rows.
    std::map<std::string, vesper::SpriteSheet> sheets;
    for (const Want& w : wants) {
        if (!sheets.count(w.sheet)) sheets[w.sheet] = loadSheet(kCommitted, w.sheet);
        const auto& tags = sheets[w.sheet].tags;
        auto it = tags.find(w.tag);
        // Must be an ASSERT, since the next line dereferences the iterator.
        ASSERT_NE(it, tags.end()) << w.sheet << " has no tag " << w.tag;
        // Both ends of a tag's range are inclusive, so a tag from 4 to 11 has 8 frames.
        EXPECT_EQ(it->second.to - it->second.from + 1, w.frames) << w.sheet << "#" << w.tag;
    }
    // The climb runs at 14 frames a second, and every hero frame stands on the soles' outline row.
    const vesper::SpriteSheet& hero = sheets["hero"];
    // The loop above has already loaded the hero sheet and proved that this tag exists, so at()
    // finds it.
    const vesper::SheetTag climb = hero.tags.at("ledgeclimb");
    // 1/14 s is about 0.0714 s, and the sheet holds it as a whole 71 ms. The tolerance is tight
    // enough to reject the unrounded value.
    for (int i = climb.from; i <= climb.to; ++i) EXPECT_NEAR(hero.frames[static_cast<size_t>(i)].duration, 0.071f, 1e-6);
    for (const auto& f : hero.frames) {
        // The pivot is a fraction of the sprite's height, so multiplying by the height gives
        // pixels: in a frame 32 high, a pivot of 0.03125 is 1 pixel up.
        const float feetFromBottom = f.sprite->pivot.y * f.sprite->rect.h;
        EXPECT_NEAR(feetFromBottom, 1.0f, 1e-4) << f.sprite->name;
        EXPECT_FLOAT_EQ(f.sprite->pivot.x, 0.5f) << f.sprite->name;
        EXPECT_EQ(f.sprite->pixelsPerUnit, 16.0f);
    }
}

// Red alone must identify a hero colour. The palette is first checked for unique reds, then every
// visible pixel of the sheet is checked against it.
TEST(GenSprites, HeroPaletteIndexesEveryHeroColourByItsRed) {
    vesper::Texture hero;
    std::string error;
    ASSERT_TRUE(vesper::loadPng(kCommitted + "/hero.png", hero, error)) << error;
    vesper::Json palette;
    ASSERT_TRUE(vesper::parseJson(readFile(kCommitted + "/hero_palette.json"), "hero_palette.json", palette, error)) << error;

    std::map<int, std::vector<int>> byRed;
    std::set<std::string> roles;
    for (const auto& r : palette["roles"]) {
        const int red = r["red"].get<int>();
        // emplace refuses a key that is already present, so a second role with the same red fails
        // here and the first one's colour stays in the map.
        EXPECT_TRUE(byRed.emplace(red, r["rgba"].get<std::vector<int>>()).second) << "red " << red << " used twice";
        EXPECT_EQ(r["rgba"][0].get<int>(), red);
        roles.insert(r["role"].get<std::string>());
    }
    for (const char* role : {"outline", "skin", "hair", "cloth_dark", "cloth", "cloth_light", "scarf"})
        EXPECT_TRUE(roles.count(role)) << "no role " << role;

    std::set<std::vector<int>> used;
    // Pixels are four bytes each, in the order red, green, blue, alpha.
    for (size_t i = 0; i < hero.rgba.size(); i += 4) {
        // Fully transparent pixels show no colour, so they need no palette entry.
        if (hero.rgba[i + 3] == 0) continue;
        const std::vector<int> c{hero.rgba[i], hero.rgba[i + 1], hero.rgba[i + 2], hero.rgba[i + 3]};
        // insert reports false for a colour already seen, so each distinct colour is checked once
        // however many pixels use it.
        if (!used.insert(c).second) continue;
        auto it = byRed.find(c[0]);
        ASSERT_NE(it, byRed.end()) << "hero colour with red " << c[0] << " is not in the palette";
        // The lookup used only red, so the whole colour is compared here: with 40,20,30,255 in the
        // palette, a pixel of 40,60,30,255 is found by its red but fails.
        EXPECT_EQ(it->second, c) << "red " << c[0] << " stands for two colours";
    }
    // Also keeps a blank image from passing, since the loop would then have checked nothing.
    EXPECT_GE(used.size(), 12u);
}

// Separates two failures by exit code: 2 with a usage text when the folder argument is missing, 1
// with the path in the message when the output folder can't be made.
TEST(GenSprites, RefusesBadArgumentsWithAClearMessage) {
    vesper::test::TempDir tmp;
    std::string output;
    EXPECT_EQ(runGenerator("", tmp.path(), output), 2);
    EXPECT_NE(output.find("usage: gen_sprites"), std::string::npos) << output;

    // The output folder's place is taken by a file.
    const std::string blocked = tmp.file("blocked");
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // generator starts.
    std::ofstream(blocked) << "x";
    EXPECT_EQ(runGenerator("\"" + blocked + "\"", tmp.path(), output), 1);
    EXPECT_NE(output.find(blocked + "/sprites"), std::string::npos) << output;
}
