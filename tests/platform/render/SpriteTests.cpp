/*
 * Writes small PNG files to a temporary folder and reads them back as sprites and frame images,
 * comparing the raw bytes and the errors for bad input. The last test turns to the assets of the
 * build and checks that the sprites listed there load and show something.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "../../support/TempAssets.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/render/FrameImage.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

using ::testing::HasSubstr;

TEST(Sprite, LoadsPngPixelsTopRowFirstAndNamesBadFiles) {
    TempAssets files;
    Engine engine(files.root);
    // a 2 by 2 picture: red and green on top, blue and white below
    std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    // Load paths leave out both the Resources folder and the .png ending, so this file is loaded
    // as "Canvas/tiny".
    std::filesystem::create_directories(files.root / "Resources/Canvas");
    WritePng(files.root / "Resources/Canvas/tiny.png", 2, 2, pixels.data());
    auto sprite = engine.assets.Load<Sprite>("Canvas/tiny");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 2);
    EXPECT_EQ(sprite->height, 2);
    // Each pixel differs, so swapped rows or channels would show. The last one has alpha 128,
    // which also catches colours multiplied by their alpha.
    EXPECT_EQ(sprite->pixels, pixels);

    files.Write("Canvas/broken.png", "not a picture");
    try {
        engine.assets.Load<Sprite>("Canvas/broken");
        FAIL() << "a broken PNG must not load";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Canvas/broken.png"));
    }
    // A file that does not exist gives null, while a file that cannot be decoded throws. The
    // template below has to turn that null into an error.
    EXPECT_EQ(engine.assets.Load<Sprite>("Canvas/missing"), nullptr);

    // Needed from here on, since the template names the Image component; loading sprites directly
    // did not depend on it.
    RegisterPlatformComponents(engine.registry);
    try {
        Template::Parse(R"({"name": "i", "components": [{"type": "Image", "sprite": "Canvas/missing"}]})",
                        "T.json", engine.assets);
        FAIL() << "a missing sprite must be reported";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("T.json: /components/0/sprite: no asset \"Canvas/missing\""));
    }
}

TEST(FrameImage, SavesAndReloadsAsPng) {
    TempAssets files;
    FrameImage image;
    image.width = 3;
    image.height = 1;
    image.pixels = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255};
    image.SavePng(files.root / "frame.png");
    FrameImage back = FrameImage::LoadPng(files.root / "frame.png");
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.pixels, image.pixels);
    // A default image has no pixels to write.
    EXPECT_THROW(FrameImage().SavePng(files.root / "empty.png"), std::runtime_error);
    // SavePng does not create missing folders; it throws.
    EXPECT_THROW(image.SavePng(files.root / "no/such/folder/x.png"), std::runtime_error);
}

TEST(Sprite, TheBuildDrawsEverySpriteTheGameNames) {
    Engine engine(BOMBTAG_TEST_ASSETS);
    for (const char* path :
         {"Canvas/levelCompleted", "Canvas/levelNext", "Canvas/levelCurrent", "Canvas/coin", "Canvas/arrow",
          "Canvas/finger", "Canvas/skull", "Canvas/key", "Canvas/chest", "Canvas/panel", "Canvas/infinity",
          "Canvas/shine", "Canvas/sadFace", "Sprites/zone", "Sprites/footprint", "Sprites/particle"}) {
        auto sprite = engine.assets.Load<Sprite>(path);
        ASSERT_NE(sprite, nullptr) << path;
        int opaque = 0;
        // Pixels are four bytes in RGBA order, so alpha sits at 3, 7, 11 and so on. A pixel counts
        // when its alpha is above 100 of 255, so a faint haze is not enough.
        for (std::size_t i = 3; i < sprite->pixels.size(); i += 4)
            opaque += sprite->pixels[i] > 100 ? 1 : 0;
        EXPECT_GT(opaque, 0) << path << " is empty";
    }
}
