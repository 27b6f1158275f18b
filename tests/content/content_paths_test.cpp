/*
 * Checks how a path written in a pack's JSON becomes a path in the game's file tree, and which
 * pack ids and file suffixes are recognised. The pack's folder is passed in next to the written
 * path, and an empty result means the path was refused. The functions under test are called
 * without a Content object or files on disk, so a path can resolve even if nothing exists there.
 */
#include "content/content_paths.h"

#include <gtest/gtest.h>

#include <string>

#include "content/content.h"

namespace tarvenza {
namespace {

struct RelCase {
    const char* path;
    const char* resolved;
};

TEST(ContentPaths, RelKeepsAppPathsJoinsPackPathsAndRefusesEscapes) {
    const RelCase cases[] = {
        {"maps/a.json", "content/shop/maps/a.json"},
        {"a.png", "content/shop/a.png"},
        {"", "content/shop/"},  // names no file
        {"./x.png", "content/shop/./x.png"},
        {"dots..in..name.png", "content/shop/dots..in..name.png"},
        {"assets/paint/sky.jpg", "assets/paint/sky.jpg"},
        {"audio/engine.wav", "audio/engine.wav"},
        {"content/core/stripes/flame.png", "content/core/stripes/flame.png"},
        {"res://assets/paint/sky.jpg", "assets/paint/sky.jpg"},
        {"res://legal/terms_en.txt", "legal/terms_en.txt"},
        {"../core/pack.json", ""},
        {"maps/../../core/pack.json", ""},
        {"..", ""},
        {"res://../x.png", ""},
        {"assets/../../etc/passwd", ""},
        {"/etc/passwd", ""},
        {"maps\\a.json", ""},
        {"..\\..\\x.png", ""},
        {"user://tarvenza.cfg", ""},
        {"user://packs/installed.json", ""},
        {"http://example.com/x.png", ""},
        {"C:/x.png", ""},
        {"maps/a\njson", ""},
    };
    for (const RelCase& c : cases)
        EXPECT_EQ(Content::resolve_path("content/shop", c.path), c.resolved) << c.path;
}

TEST(ContentPaths, RefusalLineCannotForgeFurtherLines) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Content::resolve_path("content/shop", "a\nCONTENT fake\x1b[2J.png"), "");
    // The newline and the escape character each become a question mark, so the refusal stays on
    // one line and the terminal gets no command. The [2J that followed the escape is ordinary text
    // and stays.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CONTENT refused path \"a?CONTENT fake?[2J.png\" in content/shop\n");
}

TEST(ContentPaths, IdsAreShortLowerCaseNames) {
    for (const char* good : {"core", "rally", "a", "desert_2", "night-cup", "0"})
        EXPECT_TRUE(Content::valid_id(good)) << good;
    for (const char* bad : {"", "Rally", "../../x", "a/b", "a.b", "a b", "ção", "x\\y", "user:x"})
        EXPECT_FALSE(Content::valid_id(bad)) << bad;
    // 64 characters is the longest id accepted.
    EXPECT_TRUE(Content::valid_id(std::string(64, 'a')));
    EXPECT_FALSE(Content::valid_id(std::string(65, 'a')));
}

TEST(ContentPaths, ExtensionIsLowerCasedLastSuffix) {
    // The suffix is looked for after the last slash, so the dot in folder.d does not count.
    EXPECT_EQ(ContentPaths::extension("paint/MID.PNG"), "png");
    EXPECT_EQ(ContentPaths::extension("a.tar.webp"), "webp");
    EXPECT_EQ(ContentPaths::extension("folder.d/file"), "");
    EXPECT_EQ(ContentPaths::extension("noext"), "");
}

}  // namespace
}  // namespace tarvenza
