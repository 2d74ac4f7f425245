/*
 * Follows a Tiled map from JSON text to objects in a world. parseTiledMap turns the text into
 * TiledMapData, and a TiledMap component given that data builds prefab objects and merged box
 * colliders from it. Errors show up in two places: a malformed map fails the parse with a message,
 * while an object or property that cannot be used is logged during the build and the rest still
 * gets built. Most tests make their map with mapText; the last two use the shipped maps, and the
 * final one needs an external program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/TileColliders.h"
#include "engine/render/SheetLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TiledMap.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

// Flattens the rows into one row-major array, 1 for '#' and 0 for anything else, so cell (x, y) is
// at y * w + x.
std::vector<uint8_t> grid(const std::vector<std::string>& rows) {
    std::vector<uint8_t> g;
    for (const auto& r : rows)
        for (char c : r) g.push_back(c == '#');
    return g;
}

TEST(TiledMap, GreedyMeshingCoversEverySolidCellOnce) {
    struct Case {
        std::vector<std::string> rows;
        size_t rects;
    };
    const Case cases[] = {
        {{"......", "......"}, 0},
        {{"######", "######", "######"}, 1},  // a floor is one box
        {{"##....", "##....", "######"}, 2},  // a step: the column, then the floor's rest
        {{"#.#.#.", "#.#.#."}, 3},            // pillars
        {{"###...", ".###..", "..###."}, 3},  // a staircase of runs
        {{"#####", "#...#", "#####"}, 4},     // a hollow frame
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
        const auto solid = grid(c.rows);
        const auto rects = mergeSolidTiles(solid, w, h);
        EXPECT_EQ(rects.size(), c.rects) << c.rows[0];
        // The number of boxes alone would not show a wrong merge. Counting how often each cell is
        // covered does: 2 means overlapping boxes, 0 on a solid cell means a hole, and 1 on an
        // empty cell means a box that reaches too far.
        std::vector<int> covered(solid.size(), 0);
        for (const TileRect& r : rects)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) ++covered[static_cast<size_t>(y * w + x)];
        for (size_t i = 0; i < solid.size(); ++i)
            EXPECT_EQ(covered[i], solid[i] ? 1 : 0) << c.rows[0] << " cell " << i;
    }
}

// A 4 x 3 map with a ground layer and an object layer; `objects` goes into the layer.
std::string mapText(const std::string& tilesets, const std::string& objects,
                    const std::string& data = "0,0,0,0, 1,0,0,0, 1,1,1,1") {
    // Whitespace in these raw strings is part of the map text, and one case in
    // BadMapsAreClearErrors expects an error at 4:119. The objects are on the text's fourth line,
    // after 15 spaces and 63 characters of layer header; 40 more characters of the object precede
    // 1e309, so the number starts at column 119. Changing the indentation or the header moves that
    // position.
    return R"({"type": "map", "orientation": "orthogonal", "width": 4, "height": 3, "tilewidth": 16, "tileheight": 16,
               "infinite": false, "tilesets": )" +
           tilesets + R"(, "layers": [
               {"type": "tilelayer", "id": 1, "name": "Ground", "width": 4, "height": 3, "data": [)" +
           data + R"(]},
               {"type": "objectgroup", "id": 2, "name": "Things", "objects": [)" +
           objects + "]}]}";
}
// The source path is relative to the maps folder, so this means maps/tiles.tsj. With firstgid 1
// the map's tile number 1 is the first tile of the set, and 0 is an empty cell.
const std::string kTiles = R"([{"firstgid": 1, "source": "tiles.tsj"}])";

TEST(TiledMap, BadMapsAreClearErrors) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Each message is only a part of the expected error. Tile 3,2 is column and row counted from
    // 0: entry 2 * 4 + 3 = 11, the last of the twelve. The two huge tilecounts test different
    // limits: 2147483647 is the largest 32-bit int and is over the allowed maximum, while
    // 4294967360 is 2^32 + 64, which would pass for a harmless 64 if it were cut to 32 bits. A
    // firstgid of 2147483000 leaves just 647 numbers before that int limit.
    const Case cases[] = {
        {mapText(R"([{"firstgid": 1, "source": "missing.tsj"}])", ""),
         "maps/T.tmj: tilesets[0] 'maps/missing.tsj': the tileset file is missing"},
        {mapText(kTiles, R"({"id": 7, "type": "NoSuchPrefab", "x": 0, "y": 0})"),
         "maps/T.tmj: layer 'Things' (id 2): object 7: class 'NoSuchPrefab' names no prefab"},
        {mapText(kTiles, R"({"id": 8, "class": "", "name": "Loose", "x": 0, "y": 0})"),
         "object 8 'Loose': no class"},
        {mapText(kTiles, "", "0,0,0,0, 1,0,0,0, 1,1,1,999"),
         "layer 'Ground' (id 1): tile 3,2: tile number 999 is in no tileset"},
        {mapText(kTiles, "", "0,0,0"), "layer 'Ground' (id 1): expected 4 x 3 tiles of data"},
        {"{\"type\": \"map\", ", "maps/T.tmj:1:"},
        {mapText(R"([{"firstgid": 1, "source": "../../outside.tsj"}])", ""),
         "tilesets[0] '../outside.tsj': the tileset path leaves the assets folder"},
        {mapText(
             R"([{"firstgid": 1, "image": "../sprites/tiles.png", "columns": 8, "tilecount": 2147483647,
                      "tilewidth": 16, "tileheight": 16}])",
             ""),
         "tilesets[0]: columns and tilecount must be at most"},
        {mapText(
             R"([{"firstgid": 1, "image": "../sprites/tiles.png", "columns": 8, "tilecount": 4294967360,
                      "tilewidth": 16, "tileheight": 16}])",
             ""),
         "tilesets[0]: columns, tilecount, tilewidth and tileheight must be above 0"},
        {mapText(R"([{"firstgid": 2147483000, "source": "tiles.tsj"}])", ""),
         "tilesets[0]: firstgid must be"},
        // Found by the fuzzer: values of the wrong type ended the game with an exception.
        {R"({"type": 5555555555})", "maps/T.tmj: expected a Tiled map"},
        {R"({"type": "map", "orientation": 1, "width": 4})", "maps/T.tmj: "},
        {mapText(kTiles, R"({"id": 9, "type": "GalleryMarker", "x": 1e309, "y": 0})"),
         "maps/T.tmj:4:119: bad JSON (number overflow parsing '1e309')"},
    };
    test::TestWorld w;
    for (const Case& c : cases) {
        // The data and the error string are new for each case, so a message left from an earlier
        // case cannot satisfy a later one. The world is shared, as only its assets are used.
        TiledMapData m;
        std::string err;
        EXPECT_FALSE(parseTiledMap(c.text, "T", w->assets(), true, m, err));
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(TiledMap, ObjectsBecomePrefabsWithPropertiesAndReferences) {
    test::TestWorld w;
    auto data = std::make_shared<TiledMapData>();
    std::string err;
    // Properties are named "Component.field". An object property holds another map object's id:
    // the value 1 in Follow means Target, and must arrive as a pointer to the built GameObject.
    const std::string objects = R"(
        {"id": 1, "name": "Target", "type": "GalleryMarker", "point": true, "x": 32, "y": 16},
        {"id": 2, "name": "Cam", "type": "GalleryCamera", "point": true, "x": 0, "y": 0, "properties": [
            {"name": "VirtualCamera.Follow", "type": "object", "value": 1},
            {"name": "VirtualCamera.Priority", "type": "int", "value": 42}]},
        {"id": 3, "name": "Bot", "class": "GalleryBot", "x": 16, "y": 16, "width": 16, "height": 16, "properties": [
            {"name": "SpriteRenderer.flipX", "type": "bool", "value": true},
            {"name": "SpriteRenderer.color", "type": "color", "value": "#80ff0000"},
            {"name": "SpriteRenderer.noSuchField", "type": "int", "value": 1}]})";
    ASSERT_TRUE(parseTiledMap(mapText(kTiles, objects), "T", w->assets(), true, *data, err)) << err;
    GameObject& root = w->createObject("Map");
    // This offset is part of the world positions expected below: Target is at 10 + 2 = 12 and 20 +
    // 2 = 22. Positions that ignored the map's own transform would fail.
    root.transform().setLocalPosition({10, 20, 0});
    auto* tm = root.addComponent<TiledMap>();
    tm->map.asset = data;
    // The parsed data is put in directly and build() is called by hand, so the results can be
    // checked without stepping the world.
    tm->build();

    EXPECT_EQ(tm->builtObjects(), 3);
    GameObject* target = w.find("Map/Things/Target");
    ASSERT_TRUE(target);
    // Point (32, 16) px on a 3-tile-high map: x 2, y 3 - 1 = 2, from the map's bottom-left.
    EXPECT_NEAR(target->transform().position().x, 12, 1e-5f);
    EXPECT_NEAR(target->transform().position().y, 22, 1e-5f);
    auto* cam = w.get<VirtualCamera>("Map/Things/Cam");
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->Follow, target);
    EXPECT_EQ(cam->Priority, 42);
    auto* bot = w.get<SpriteRenderer>("Map/Things/Bot");
    ASSERT_TRUE(bot);
    EXPECT_TRUE(bot->flipX);
    // The alpha byte comes first: 0x80 is 128. Read as red, green, blue, alpha, the same text
    // would give alpha 0 and green 1.
    EXPECT_NEAR(bot->color.a, 128 / 255.0f, 1e-4f);  // Tiled's #AARRGGBB
    EXPECT_NEAR(bot->color.r, 1, 1e-4f);
    EXPECT_NEAR(bot->color.g, 0, 1e-4f);
    // A rectangle object stands at its centre: (24, 24) px -> (1.5, 1.5).
    EXPECT_NEAR(bot->transform().position().x, 11.5f, 1e-5f);
    EXPECT_NEAR(bot->transform().position().y, 21.5f, 1e-5f);
    // An unknown field costs one log line only: Bot is still built, with its other properties set.
    EXPECT_EQ(w.log().countContaining(
                  "maps/T.tmj: layer 'Things' object 3: property 'SpriteRenderer.noSuchField'"),
              1);
}

TEST(TiledMap, ObjectsOutsideTheWorldAreRefusedByName) {
    test::TestWorld w;
    auto data = std::make_shared<TiledMapData>();
    std::string err;
    const std::string objects = R"(
        {"id": 1, "name": "Far", "type": "GalleryBot", "x": 1e38, "y": 1e38, "width": 16, "height": 16},
        {"id": 2, "name": "Near", "type": "GalleryBot", "x": 16, "y": 16, "width": 16, "height": 16})";
    // The parse accepts the far position, since 1e38 is a valid number. The refusal comes in
    // build(), which must skip Far and go on to Near, the object after it.
    ASSERT_TRUE(parseTiledMap(mapText(kTiles, objects), "T", w->assets(), true, *data, err)) << err;
    GameObject& root = w->createObject("Map");
    auto* tm = root.addComponent<TiledMap>();
    tm->map.asset = data;
    tm->build();
    EXPECT_EQ(tm->builtObjects(), 1);
    EXPECT_EQ(w.find("Map/Things/Far"), nullptr);
    EXPECT_NE(w.find("Map/Things/Near"), nullptr);
    EXPECT_EQ(w.log().countContaining(
                  "maps/T.tmj: layer 'Things' object 1 'Far': position outside the world"),
              1);
    // Stepping shows that the world runs on with the object that was built.
    w.step(2);
}

TEST(TiledMap, SolidLayersBecomeMergedColliders) {
    test::TestWorld w;
    auto data = std::make_shared<TiledMapData>();
    std::string err;
    ASSERT_TRUE(parseTiledMap(mapText(kTiles, ""), "T", w->assets(), true, *data, err)) << err;
    GameObject& root = w->createObject("Map");
    auto* tm = root.addComponent<TiledMap>();
    tm->map.asset = data;
    tm->build();
    // The expected result depends on whether the collider type is registered in this program, so
    // both outcomes are covered.
    if (!w->types().find("BoxCollider2D")) {
        // Without physics the map still draws; the missing colliders are reported once.
        EXPECT_EQ(tm->builtColliders(), 0);
        EXPECT_EQ(w.log().countContaining("no BoxCollider2D component type"), 1);
        return;
    }
    // The default data has five solid cells: a post at the left, two high, and the three floor
    // cells to its right.
    EXPECT_EQ(tm->builtColliders(), 2);  // the post and the floor
    GameObject* floor = w.find("Map/Ground 1");
    ASSERT_TRUE(floor);
    // The layer is looked up by name, so the test does not depend on its number.
    EXPECT_EQ(floor->layer(), w->layers().find("Ground"));
}

TEST(TiledMap, TheGalleryMapLoadsAsAnAsset) {
    test::TestWorld w;
    std::string err;
    auto m = w->assets().load<TiledMapData>("map:Gallery", err);
    ASSERT_TRUE(m) << err;
    EXPECT_EQ(m->width, 30);
    EXPECT_EQ(m->height, 17);
    ASSERT_EQ(m->tilesets.size(), 1u);
    EXPECT_TRUE(m->tilesets[0].texture);
    // Loading a map that does not exist gives a null pointer and fills err, not an exception.
    EXPECT_FALSE(w->assets().load<TiledMapData>("map:Nowhere", err));
    EXPECT_NE(err.find("map 'Nowhere' does not exist"), std::string::npos) << err;
}

// Tiled's own renderer must read every stage map we ship.
TEST(TiledMap, TiledRendersEveryMap) {
    if (std::system("command -v tmxrasterizer > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "tmxrasterizer is not installed";
    test::TempDir tmp;
    int maps = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(VESPER_SOURCE_DIR) + "/assets/maps")) {
        if (e.path().extension() != ".tmj") continue;
        ++maps;
        const std::string out = tmp.file(e.path().stem().string() + ".png");
        // The offscreen platform lets the Qt program run without a display, and the quotes keep
        // paths with spaces whole.
        const std::string cmd = "QT_QPA_PLATFORM=offscreen tmxrasterizer '" + e.path().string() +
                                "' '" + out + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        Texture t;
        std::string err;
        ASSERT_TRUE(loadPng(out, t, err)) << err;
        int opaque = 0;
        // Starts at byte 3 and moves by 4, so it reads only the alpha of each RGBA pixel. More
        // than a tenth of the pixels must be visible: for a 480 x 272 picture, more than 13056.
        for (size_t i = 3; i < t.rgba.size(); i += 4) opaque += t.rgba[i] != 0;
        EXPECT_GT(opaque, t.width * t.height / 10) << e.path();
    }
    // Without this the test would pass on a folder with no maps in it.
    EXPECT_GT(maps, 0);
}

}  // namespace
}  // namespace vesper
