// Sprites are read like every other asset file (regular files inside the assets folder, at most
// 16 MB, never waited on) and checked when the scene naming them loads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets/sprites.h"
#include "platform/image/png_codec.h"
#include "support/assets_fixture.h"

namespace {

class SpriteCheckTest : public testing_support::AssetsFixture {
  protected:
    // Returns the text of a scene holding one object, "Shown", with a single component of the
    // given type whose sprite field is the given path. The brace depth matters: a list of
    // string-led pairs becomes a JSON object, and a further pair of braces makes the array around
    // it.
    std::string SceneWith(const std::string& type, const std::string& sprite) {
        nlohmann::json fields = {{"sprite", sprite}};
        return nlohmann::json{
            {"objects",
             {{{"name", "Shown"}, {"components", {{{"type", type}, {"fields", fields}}}}}}}}
            .dump();
    }
};

TEST_F(SpriteCheckTest, ABadSpriteFailsTheSceneAtLoadNamingObjectAndFile) {
    // Encoded here so that the accepted file is a real PNG rather than a fixture on disk.
    platform::Texture2D image(2, 2);
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(platform::EncodePng(image, png, error));
    dir.Write("ui/good.png", std::string(png.begin(), png.end()));
    dir.Write("ui/text.png", "not an image");
    std::filesystem::create_directories(dir.path() / "ui" / "folder.png");
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that did so
    // would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo((dir.path() / "ui" / "fifo.png").c_str(), 0600), 0);
    { std::ofstream big(dir.path() / "ui" / "big.png"); }
    // Growing the empty file gives it a size one byte over the limit without writing 16 MB of
    // content.
    std::filesystem::resize_file(dir.path() / "ui" / "big.png", platform::kSpriteFileLimit + 1);

    struct Case {
        std::string sprite, says;
    } cases[] = {
        {"/dev/zero", "not a path inside the assets folder"},
        {"../../../../etc/passwd", "not a path inside the assets folder"},
        {"ui/fifo.png", "not a regular file"},
        {"ui/folder.png", "a directory"},
        {"ui/big.png", "larger than the limit of 16 MB"},
        {"ui/text.png", "not a valid PNG image"},
        {"ui/missing.png", "file not found"},
    };
    for (const char* type : {"ShapeRenderer", "Image"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(type) + " " + c.sprite);
            // Cleared so that the message of the previous case cannot satisfy the checks below.
            error.clear();
            EXPECT_FALSE(LoadScene(SceneWith(type, c.sprite), error));
            EXPECT_NE(error.find("scenes/Test.scene.json: object 'Shown': sprite"),
                      std::string::npos)
                << error;
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            // A refused scene leaves no object behind.
            EXPECT_EQ(engine().Find("Shown"), nullptr);
        }
        EXPECT_TRUE(LoadScene(SceneWith(type, "ui/good.png"), error)) << error;
        EXPECT_TRUE(LoadScene(SceneWith(type, ""), error)) << error;
        // Removes what the accepted scenes made, because a leftover "Shown" would break the
        // nullptr check for the next component type.
        for (auto* o : engine().AllObjects())
            engine().DestroyImmediate(o);
    }
}

}  // namespace
