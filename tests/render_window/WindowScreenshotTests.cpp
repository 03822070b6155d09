#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameImage.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Primitives.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/window/WindowError.h"

namespace {
std::shared_ptr<Material> Colored(const char* shader, Color color) {
    auto material = std::make_shared<Material>();
    material->shader = shader;
    material->SetColor("_Color", color);
    return material;
}

SceneObject& AddMesh(Engine& engine, PrimitiveShape shape, glm::vec3 at, glm::vec3 scale, Color color) {
    SceneObject& object = engine.scene.CreateObject("mesh");
    object.transform.SetPosition(at);
    object.transform.SetLocalScale(scale);
    auto& renderer = object.Add<MeshRenderer>();
    renderer.mesh = Primitives::Shared(shape);
    renderer.sharedMaterials = {Colored("Lit", color)};
    return object;
}

// A few primitives on a ground plane under a two-colour sky with fog, a particle effect, a world label
// and an interface label.
void BuildScene(Engine& engine) {
    engine.renderSettings.fog = true;
    engine.renderSettings.fogColor = Color{0.8f, 0.75f, 0.9f, 1.0f};
    engine.renderSettings.fogStartDistance = 10.0f;
    engine.renderSettings.fogEndDistance = 60.0f;
    engine.renderSettings.skybox->SetColor("_Color1", Color{1.0f, 0.8f, 0.6f, 1.0f});
    engine.renderSettings.skybox->SetColor("_Color2", Color{0.1f, 0.3f, 0.9f, 1.0f});

    SceneObject& cameraObject = engine.scene.CreateObject("Camera");
    cameraObject.tag = Camera::mainTag;
    cameraObject.Add<Camera>();
    cameraObject.transform.SetPosition({0.0f, 4.0f, -12.0f});
    cameraObject.transform.LookAt({0.0f, 2.0f, 0.0f});

    AddMesh(engine, PrimitiveShape::Plane, {0, 0, 10}, {4, 1, 6}, Color{0.3f, 0.7f, 0.3f, 1.0f});
    AddMesh(engine, PrimitiveShape::Cube, {-3, 1, 0}, {2, 2, 2}, Color{0.9f, 0.2f, 0.2f, 1.0f});
    AddMesh(engine, PrimitiveShape::Sphere, {0, 1, 2}, {2, 2, 2}, Color{0.2f, 0.4f, 0.95f, 1.0f});
    AddMesh(engine, PrimitiveShape::Capsule, {3, 1, 0}, {1, 1, 1}, Color{0.95f, 0.85f, 0.2f, 1.0f});
    AddMesh(engine, PrimitiveShape::Cylinder, {0, 1, 45}, {3, 1, 3}, Color{0.9f, 0.2f, 0.2f, 1.0f});

    SceneObject& zone = engine.scene.CreateObject("zone");
    zone.transform.SetPosition({0.0f, 0.02f, -3.0f});
    zone.transform.SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto& sprite = zone.Add<SpriteRenderer>();
    sprite.size = {3.0f, 3.0f};
    sprite.color = Color{1.0f, 0.0f, 0.0f, 0.5f};

    SceneObject& sparks = engine.scene.CreateObject("sparks");
    sparks.transform.SetPosition({3.0f, 2.5f, 0.0f});
    auto& effect = sparks.Add<ParticleEffect>();
    effect.looping = true;
    effect.rate = 40.0f;
    effect.startColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    effect.Play();

    SceneObject& label = engine.scene.CreateObject("label");
    label.transform.SetPosition({0.0f, 3.2f, 2.0f});
    auto& worldText = label.Add<WorldText>();
    worldText.text = "Bot";
    worldText.size = 0.8f;

    SceneObject& canvasObject = engine.scene.CreateObject("Canvas");
    canvasObject.Add<Canvas>();
    SceneObject& panel = engine.scene.CreateObject("Panel", &canvasObject.transform);
    auto& panelRect = panel.Add<UiRect>();
    panelRect.anchorMin = {0.0f, 1.0f};
    panelRect.anchorMax = {1.0f, 1.0f};
    panelRect.pivot = {0.5f, 1.0f};
    panelRect.sizeDelta = {0.0f, 120.0f};
    panel.Add<Image>().color = Color{0.0f, 0.0f, 0.0f, 0.6f};
    SceneObject& title = engine.scene.CreateObject("Title", &panel.transform);
    auto& titleRect = title.Add<UiRect>();
    titleRect.anchorMin = {0.0f, 0.0f};
    titleRect.anchorMax = {1.0f, 1.0f};
    titleRect.sizeDelta = {0.0f, 0.0f};
    auto& text = title.Add<Text>();
    text.text = "<size=64>3</size> Players Left";
    text.fontSize = 40.0f;
    text.alignment = TextAnchor::MiddleCenter;

    // the bomb pointer's arrow, 128 pixels square with its lower-left corner at (20, 200)
    SceneObject& arrow = engine.scene.CreateObject("Arrow", &canvasObject.transform);
    auto& arrowRect = arrow.Add<UiRect>();
    arrowRect.anchorMin = arrowRect.anchorMax = {0.0f, 0.0f};
    arrowRect.pivot = {0.0f, 0.0f};
    arrowRect.sizeDelta = {128.0f, 128.0f};
    arrowRect.SetAnchoredPosition({20.0f, 200.0f});
    arrow.Add<Image>().sprite = engine.assets.Load<Sprite>("Canvas/arrow");
}

int DistinctColors(const FrameImage& image) {
    std::set<std::uint32_t> colors;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4 * 7) {
        // coarse buckets, so antialiasing alone does not count
        colors.insert((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 |
                      (image.pixels[i + 2] >> 4));
    }
    return static_cast<int>(colors.size());
}

Color PixelAt(const FrameImage& image, int x, int yFromTop) {
    std::size_t i = (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(image.width) +
                     static_cast<std::size_t>(x)) *
                    4;
    return Color{image.pixels[i] / 255.0f, image.pixels[i + 1] / 255.0f, image.pixels[i + 2] / 255.0f, 1.0f};
}
}  // namespace

class WindowScreenshot : public ::testing::Test {
protected:
    void SetUp() override { RegisterPlatformComponents(engine.registry); }

    // Opens a window and plays ten frames of the test scene in it, at the game's render size.
    void OpenAndPlay(const WindowOptions& options) {
        try {
            window = std::make_unique<Window>(engine, options);
        } catch (const WindowError& e) {
            FAIL() << e.what();
        }
        engine.display.SetResolution(480, 853, false, 60);
        BuildScene(engine);
        for (int i = 0; i < 10; ++i) {
            window->PumpEvents();
            engine.Step(1.0f / 60.0f);
        }
    }

    Engine engine{BOMBTAG_TEST_ASSETS};
    std::unique_ptr<Window> window;
};

TEST_F(WindowScreenshot, RenderedTestSceneIsNotBlankAndKeepsItsLayers) {
    WindowOptions options;
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(options));
    std::filesystem::path file = std::filesystem::path(BOMBTAG_TEST_OUTPUT) / "render_window_scene.png";
    window->SaveScreenshot(file);
    FrameImage shot = FrameImage::LoadPng(file);

    ASSERT_EQ(shot.width, 480);
    ASSERT_EQ(shot.height, 853);
    EXPECT_GT(DistinctColors(shot), 20) << "the frame looks blank: " << file;

    // the sky turns from its bottom colour at the horizon towards its top colour higher up
    Color sky = PixelAt(shot, 60, 130);
    Color horizon = PixelAt(shot, 60, 330);
    EXPECT_GT(sky.b - sky.r, horizon.b - horizon.r + 0.2f) << "the sky shows no gradient";
    // the far cylinder sits deep in the fog, the near cube keeps its red
    Color nearCube = PixelAt(shot, 240 - 150, 560);
    EXPECT_GT(nearCube.r, 0.4f);
    EXPECT_LT(nearCube.g, 0.35f);
    // the interface panel darkens the top strip, and its label draws white glyphs on it
    int bright = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 480; ++x)
            bright += PixelAt(shot, x, y).g > 0.8f ? 1 : 0;
    }
    EXPECT_GT(bright, 200) << "no label glyphs in the panel";
    EXPECT_LT(PixelAt(shot, 5, 5).b, sky.b) << "the panel should dim the sky behind it";
    // the arrow points up: its wide head is in the upper half of its square, its narrow shaft below
    int top = 853 - 200 - 128;
    Color head = PixelAt(shot, 20 + 32, top + 56);
    Color beside = PixelAt(shot, 20 + 32, top + 128 - 56);
    EXPECT_GT(head.r, 0.8f);
    EXPECT_LT(head.g, 0.4f);
    EXPECT_LT(beside.r - beside.g, 0.3f) << "below the head, beside the shaft, the scene shows through";
}

TEST_F(WindowScreenshot, RunStepsWholeFramesUntilItIsDone) {
    WindowOptions options;
    options.pauseInBackground = false;
    Window window(engine, options);
    window.Run([&] { return engine.clock.frameCount >= 30; }, 1.0f / 60.0f);
    EXPECT_EQ(engine.clock.frameCount, 30);
    EXPECT_NEAR(engine.clock.time, 0.5, 1e-4);
    EXPECT_FALSE(window.quitRequested());
    EXPECT_FALSE(window.renderer().LastFrame().empty());
}

// A window wider than tall keeps the game portrait: the game's screen is a phone-shaped column the
// window's height, centred, with the sky's colour beside it, and the mouse lands in the column's pixels.
TEST_F(WindowScreenshot, ALandscapeWindowDrawsThePortraitGameInACentredColumn) {
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.keepWindowPicture = true;
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(options));
    ASSERT_EQ(window->size(), glm::ivec2(1280, 720)) << "the window manager changed the size";
    EXPECT_EQ(engine.display.width(), 480);
    EXPECT_EQ(engine.display.height(), 853) << "a portrait screen, not one 270 tall";
    EXPECT_EQ(engine.display.orientation(), ScreenOrientation::Portrait);

    std::filesystem::path file = std::filesystem::path(BOMBTAG_TEST_OUTPUT) / "render_window_landscape.png";
    window->SaveScreenshot(file);
    FrameImage shot = FrameImage::LoadPng(file);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // the column is 405 wide (9 to 16 of 720), from x = 437 to 842
    Color bottomSky = engine.renderSettings.skybox->GetColor("_Color1");
    for (int x : {5, 200, 430, 850, 1100, 1275}) {
        for (int y : {5, 360, 715}) {
            Color beside = PixelAt(shot, x, y);
            EXPECT_NEAR(beside.r, bottomSky.r, 0.02f) << x << ", " << y;
            EXPECT_NEAR(beside.g, bottomSky.g, 0.02f) << x << ", " << y;
            EXPECT_NEAR(beside.b, bottomSky.b, 0.02f) << x << ", " << y;
        }
    }
    FrameImage game = window->renderer().LastFrame();
    // the column holds the game's frame, scaled: its top panel dims the sky at the column's top
    Color panel = PixelAt(shot, 640, 10);
    Color gamePanel = PixelAt(game, 240, 12);
    EXPECT_NEAR(panel.b, gamePanel.b, 0.1f);
    EXPECT_LT(panel.b, bottomSky.b - 0.1f) << "the column's top is not the game's panel";

    // the window's centre is the game screen's centre; its left edge lies beside the column, off screen
    glm::vec2 centre = SdlInput::WindowToScreen({640.0f, 360.0f}, window->size(), engine.display);
    EXPECT_NEAR(centre.x, 240.0f, 1.5f);
    EXPECT_NEAR(centre.y, 426.5f, 1.5f);
    glm::vec2 columnTop = SdlInput::WindowToScreen({437.0f + 405.0f, 0.0f}, window->size(), engine.display);
    EXPECT_NEAR(columnTop.x, 480.0f, 1.5f);
    EXPECT_NEAR(columnTop.y, 853.0f, 1.5f);
    EXPECT_LT(SdlInput::WindowToScreen({10.0f, 360.0f}, window->size(), engine.display).x, 0.0f);
}

// Looking straight down or straight up, the sky is one colour over the whole screen: its bottom colour
// below the horizon, its top colour above it; the fog's colour shows nowhere.
TEST_F(WindowScreenshot, ASkyWhollyBelowOrAboveTheHorizonIsItsBottomOrTopColour) {
    Window window(engine, WindowOptions{});
    engine.display.SetResolution(480, 853, false, 60);
    const Color bottom{1.0f, 0.8f, 0.6f, 1.0f};
    const Color top{0.1f, 0.3f, 0.9f, 1.0f};
    engine.renderSettings.fogColor = Color{0.2f, 0.9f, 0.2f, 1.0f};
    engine.renderSettings.skybox->SetColor("_Color1", bottom);
    engine.renderSettings.skybox->SetColor("_Color2", top);
    SceneObject& cameraObject = engine.scene.CreateObject("Camera");
    cameraObject.tag = Camera::mainTag;
    cameraObject.Add<Camera>();
    const struct {
        const char* view;
        glm::vec3 lookAt;
        Color expected;
    } cases[] = {{"down", {0.0f, -10.0f, 0.01f}, bottom}, {"up", {0.0f, 10.0f, 0.01f}, top}};
    for (const auto& c : cases) {
        cameraObject.transform.LookAt(c.lookAt);
        window.PumpEvents();
        engine.Step(1.0f / 60.0f);
        FrameImage frame = window.renderer().LastFrame();
        for (int x : {0, 240, 479}) {
            for (int y : {0, 426, 852}) {
                Color seen = PixelAt(frame, x, y);
                EXPECT_NEAR(seen.r, c.expected.r, 0.01f) << c.view << " at " << x << ", " << y;
                EXPECT_NEAR(seen.g, c.expected.g, 0.01f) << c.view << " at " << x << ", " << y;
                EXPECT_NEAR(seen.b, c.expected.b, 0.01f) << c.view << " at " << x << ", " << y;
            }
        }
    }
}

// A long bar whose middle lies far beyond the right edge of the view still shows the end that reaches in.
TEST_F(WindowScreenshot, AMeshReachingIntoTheViewFromFarOffScreenIsDrawn) {
    Window window(engine, WindowOptions{});
    engine.display.SetResolution(480, 853, false, 60);
    engine.renderSettings.skybox = nullptr;
    engine.renderSettings.fogColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
    SceneObject& cameraObject = engine.scene.CreateObject("Camera");
    cameraObject.tag = Camera::mainTag;
    cameraObject.Add<Camera>();
    cameraObject.transform.LookAt({0.0f, 0.0f, 1.0f});
    // at a depth of 10 the view is 6.5 wide; the bar runs from 1 to 21
    AddMesh(engine, PrimitiveShape::Cube, {11.0f, 0.0f, 10.0f}, {20.0f, 2.0f, 2.0f},
            Color{1.0f, 0.0f, 0.0f, 1.0f});
    window.PumpEvents();
    engine.Step(1.0f / 60.0f);
    FrameImage frame = window.renderer().LastFrame();
    EXPECT_GT(PixelAt(frame, 470, 426).r, 0.2f) << "the bar's end is missing";
    EXPECT_LT(PixelAt(frame, 10, 426).r, 0.05f) << "the left of the view shows the bar";
}

// A plane seen from above in the sun, in each kind of shading: unlit it shows its colour as it is, lit
// its colour in the ambient light and the sun, toon its full colour, since the sun is high enough to
// light it.
TEST_F(WindowScreenshot, EachKindOfShadingLightsAPlaneInTheSunAsItShould) {
    Window window(engine, WindowOptions{});
    engine.display.SetResolution(480, 853, false, 60);
    SceneObject& cameraObject = engine.scene.CreateObject("Camera");
    cameraObject.tag = Camera::mainTag;
    cameraObject.Add<Camera>();
    cameraObject.transform.SetPosition({0.0f, 5.0f, 0.0f});
    cameraObject.transform.LookAt({0.0f, 0.0f, 0.01f});
    const Color color{0.5f, 0.3f, 0.1f, 1.0f};
    SceneObject& plane = AddMesh(engine, PrimitiveShape::Plane, {0, 0, 0}, {10, 1, 10}, color);
    const RenderSettings& settings = engine.renderSettings;
    float sun = -glm::normalize(settings.sunDirection).y;
    auto lit = [&](float c, float ambient, float light) { return c * (ambient + light * sun); };
    const struct {
        const char* shader;
        Color expected;
    } cases[] = {
        {"Unlit", color},
        {"Lit", Color{lit(color.r, settings.ambientLight.r, settings.sunColor.r),
                      lit(color.g, settings.ambientLight.g, settings.sunColor.g),
                      lit(color.b, settings.ambientLight.b, settings.sunColor.b), 1.0f}},
        {"Toon", color},
    };
    for (const auto& c : cases) {
        plane.Get<MeshRenderer>()->sharedMaterials = {Colored(c.shader, color)};
        window.PumpEvents();
        engine.Step(1.0f / 60.0f);
        Color seen = PixelAt(window.renderer().LastFrame(), 240, 426);
        EXPECT_NEAR(seen.r, c.expected.r, 0.01f) << c.shader;
        EXPECT_NEAR(seen.g, c.expected.g, 0.01f) << c.shader;
        EXPECT_NEAR(seen.b, c.expected.b, 0.01f) << c.shader;
    }
}
