// Frame times of a match-sized scene: about thirty lit meshes under fog and the gradient sky, a few
// particle effects, world labels and an interface with images and text, at 480 x 853. The window
// benchmark needs a display: run it under xvfb-run for Mesa's software renderer. Each frame waits for
// the GPU to finish, so a frame's time is its whole cost; the median and 99th percentile are reported
// as counters (milliseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlyphAtlas.h"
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
// The build lays the assets out beside the executables.
std::filesystem::path AssetsRoot() {
    // The error_code overload reports failure instead of throwing. If the link cannot be read, the
    // path falls back to "assets" relative to the working directory; otherwise the working
    // directory does not matter.
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : self.parent_path() / "assets";
}

// Every call makes a new material, so objects share one only when the caller passes the same
// pointer to several AddMesh calls.
std::shared_ptr<Material> Paint(Color color) {
    auto material = std::make_shared<Material>();
    material->SetColor("_Color", color);
    return material;
}

void AddMesh(Engine& engine, PrimitiveShape shape, glm::vec3 at, glm::vec3 scale,
             const std::shared_ptr<Material>& m) {
    SceneObject& object = engine.scene.CreateObject("mesh");
    object.transform.SetPosition(at);
    object.transform.SetLocalScale(scale);
    auto& renderer = object.Add<MeshRenderer>();
    renderer.mesh = Primitives::Shared(shape);
    renderer.sharedMaterials = {m};
}

// Both anchors get the same point, so the rect is pinned there with a fixed size. The offset and
// anchor are relative to `parent`, which is how the coin and amount stay inside the counter.
UiRect& AddRect(Engine& engine, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 at) {
    SceneObject& object = engine.scene.CreateObject("widget", &parent);
    auto& rect = object.Add<UiRect>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(at);
    return rect;
}

// All three benchmarks call this once per new engine, so they measure the same content and any
// change here shifts all their results. It only adds objects: a second call on the same engine
// would double the scene.
void BuildMatchScene(Engine& engine) {
    RenderSettings& settings = engine.renderSettings;
    settings.fog = true;
    settings.fogColor = Color{1.0f, 0.62f, 0.62f, 1.0f};
    settings.fogStartDistance = 20.0f;
    settings.fogEndDistance = 80.0f;

    SceneObject& eye = engine.scene.CreateObject("Main Camera");
    eye.tag = Camera::mainTag;
    eye.Add<Camera>();
    // The point looked at is 14 down and 14 forward, about 19.8 away, so the fog's start at 20
    // falls just behind the middle of the arena and its far side is tinted.
    eye.transform.SetPosition({0, 14, -12});
    eye.transform.LookAt({0, 0, 2});

    // arena: floor, walls, obstacles
    AddMesh(engine, PrimitiveShape::Cube, {0, -0.5f, 0}, {16, 1, 16}, Paint(Color{1, 0.71f, 0.71f, 1}));
    // One material serves the four walls, the six obstacles and the characters' twelve feet.
    auto wall = Paint(Color{0.25f, 0.05f, 0.05f, 1});
    // Sides 0 and 1 stand at x = -8 and 8 and run along z; sides 2 and 3 stand at z = -8 and 8 and
    // run along x, so the long dimension swaps as well.
    for (int side = 0; side < 4; ++side) {
        glm::vec3 at =
            side < 2 ? glm::vec3(side == 0 ? -8 : 8, 0.5f, 0) : glm::vec3(0, 0.5f, side == 2 ? -8 : 8);
        glm::vec3 scale = side < 2 ? glm::vec3(0.5f, 1, 16) : glm::vec3(16, 1, 0.5f);
        AddMesh(engine, PrimitiveShape::Cube, at, scale, wall);
    }
    for (int i = 0; i < 6; ++i)
        AddMesh(engine, PrimitiveShape::Cylinder, {-5.0f + 2.0f * i, 0.5f, 3.0f}, {0.8f, 0.5f, 0.8f}, wall);
    // six characters of body, head and two feet, and a bomb
    for (int i = 0; i < 6; ++i) {
        // Six columns from x = -5 to 5, with z alternating between -2 and 0: i = 0 stands at (-5,
        // 0, -2), i = 1 at (-3, 0, 0).
        glm::vec3 base(-5.0f + 2.0f * i, 0.0f, -2.0f + (i % 2) * 2.0f);
        // Hues a sixth of the colour wheel apart give six distinct materials, each shared by one
        // body and head.
        auto body = Paint(Color::HSVToRGB(static_cast<float>(i) / 6.0f, 0.7f, 0.9f));
        AddMesh(engine, PrimitiveShape::Capsule, base + glm::vec3(0, 0.9f, 0), {0.7f, 0.5f, 0.7f}, body);
        AddMesh(engine, PrimitiveShape::Sphere, base + glm::vec3(0, 1.7f, 0), {0.6f, 0.6f, 0.6f}, body);
        AddMesh(engine, PrimitiveShape::Sphere, base + glm::vec3(-0.2f, 0.1f, 0), {0.25f, 0.2f, 0.35f}, wall);
        AddMesh(engine, PrimitiveShape::Sphere, base + glm::vec3(0.2f, 0.1f, 0), {0.25f, 0.2f, 0.35f}, wall);
        // The label is an object of its own, not a child of the character, so it would not follow
        // if the meshes were moved.
        SceneObject& name = engine.scene.CreateObject("name");
        name.transform.SetPosition(base + glm::vec3(0, 2.4f, 0));
        name.Add<WorldText>().text = "Bot " + std::to_string(i + 1);
    }
    // x = 1, z = 0 is where the fourth character (i = 3) stands, so the bomb hangs over its head
    // and the zone below is centred on it.
    AddMesh(engine, PrimitiveShape::Sphere, {1, 2.6f, 0}, {0.6f, 0.6f, 0.6f},
            Paint(Color{0.1f, 0.1f, 0.1f, 1}));

    // ground zone, footprints, particles
    auto zoneSprite = engine.assets.Load<Sprite>("Sprites/zone");
    SceneObject& zone = engine.scene.CreateObject("zone");
    // The floor's top is at y = 0; the small lift keeps the flat sprite from fighting with it for
    // depth.
    zone.transform.SetPosition({1, 0.02f, 0});
    zone.transform.SetEulerAngles({90, 0, 0});
    auto& zoneRenderer = zone.Add<SpriteRenderer>();
    zoneRenderer.sprite = zoneSprite;
    zoneRenderer.size = {6, 6};
    zoneRenderer.color = Color{1, 0.2f, 0.2f, 0.8f};
    for (int i = 0; i < 3; ++i) {
        SceneObject& fx = engine.scene.CreateObject("fx");
        fx.transform.SetPosition({-3.0f + 3.0f * i, 1.0f, 0.0f});
        auto& effect = fx.Add<ParticleEffect>();
        // Looping keeps the load from dying out during a long run. At 60 particles a second living
        // one second, each effect levels off at about 60.
        effect.looping = true;
        effect.rate = 60.0f;
        effect.lifetime = 1.0f;
        effect.Play();
    }

    // the heads-up display
    SceneObject& root = engine.scene.CreateObject("Canvas");
    root.Add<Canvas>();
    UiRect& counter = AddRect(engine, root.transform, {1, 1}, {160, 56}, {-100, -50});
    counter.object().Add<Image>().color = Color{0, 0, 0, 0.4f};
    UiRect& coin = AddRect(engine, counter.transform(), {0, 0.5f}, {48, 48}, {28, 0});
    coin.object().Add<Image>().sprite = engine.assets.Load<Sprite>("Canvas/coin");
    UiRect& amount = AddRect(engine, counter.transform(), {0.5f, 0.5f}, {100, 50}, {20, 0});
    auto& amountText = amount.object().Add<Text>();
    amountText.text = "1234";
    amountText.fontSize = 36;
    UiRect& players = AddRect(engine, root.transform, {0.5f, 1}, {400, 60}, {0, -130});
    auto& playersText = players.object().Add<Text>();
    playersText.text = "4 Players Left";
    playersText.fontSize = 34;
    playersText.alignment = TextAnchor::MiddleCenter;
    UiRect& pop = AddRect(engine, root.transform, {0.5f, 0.5f}, {440, 120}, {0, 120});
    auto& popText = pop.object().Add<Text>();
    // The size tag applies to the "3" alone and the second line uses the font size below, so one
    // text needs glyphs at two sizes.
    popText.text = "<size=72>3</size>\nYou Got The Bomb!";
    popText.fontSize = 40;
    popText.alignment = TextAnchor::MiddleCenter;
    popText.color = Color{0.97f, 0.31f, 0.31f, 1};
    UiRect& arrow = AddRect(engine, root.transform, {0, 0}, {64, 64}, {22, 300});
    arrow.object().Add<Image>().sprite = engine.assets.Load<Sprite>("Canvas/arrow");
}

// Nearest-rank percentile on a sorted copy, leaving the caller's order alone. `values` must not be
// empty, as size() - 1 is unsigned. With 600 values, 0.5 picks index 300 and 0.99 gives 593.51,
// cut to index 593.
double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    std::size_t index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void BM_WindowFrame(benchmark::State& state) {
    // Declared before the window built on it, so the window is destroyed first.
    Engine engine(AssetsRoot());
    std::unique_ptr<Window> window;
    try {
        WindowOptions options;
        options.width = 480;
        options.height = 853;
        options.pauseInBackground = false;
        window = std::make_unique<Window>(engine, options);
    } catch (const WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    // With vertical sync on, a frame would wait for the display's refresh and the times would show
    // that interval instead of the work.
    engine.display.SetVSync(false);
    engine.display.SetResolution(480, 853, false, 60);
    window->renderer().SetFinishEachFrame(true);
    BuildMatchScene(engine);
    // Thirty untimed frames, half a second of scene time, keep first-use costs out of the
    // percentiles.
    for (int warm = 0; warm < 30; ++warm) {
        window->PumpEvents();
        engine.Step(1.0f / 60);
    }
    std::vector<double> frames;
    // Each frame's time goes both to the library, in seconds, and to `frames`, in milliseconds for
    // the percentiles. The clock is read before push_back, so growing the vector is not counted.
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        window->PumpEvents();
        engine.Step(1.0f / 60);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames.push_back(seconds * 1000.0);
        state.SetIterationTime(seconds);
    }
    state.counters["median_ms"] = Percentile(frames, 0.5);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    // The size is read back from the display, so the report shows what was in effect and not just
    // what was requested.
    state.counters["width"] = engine.display.width();
    state.counters["height"] = engine.display.height();
}
// Manual time makes the library report the SetIterationTime values. The fixed 600 iterations keep
// the percentiles comparable between runs, with six samples above the 99th.
BENCHMARK(BM_WindowFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

// From opening the window (context, shaders) to the first frame of the scene shown.
void BM_WindowOpenToFirstFrame(benchmark::State& state) {
    // Engine and window are created anew in each iteration and destroyed after the time is set, so
    // teardown is not part of the result.
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Engine engine(AssetsRoot());
        WindowOptions options;
        options.pauseInBackground = false;
        std::unique_ptr<Window> window;
        try {
            window = std::make_unique<Window>(engine, options);
        } catch (const WindowError& e) {
            state.SkipWithError(e.what());
            return;
        }
        engine.display.SetResolution(480, 853, false, 60);
        BuildMatchScene(engine);
        window->PumpEvents();
        engine.Step(1.0f / 60);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_WindowOpenToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The CPU share of a frame without any GPU: gathering meshes, sprites, particles and the interface.
void BM_GatherFrame(benchmark::State& state) {
    Engine engine(AssetsRoot());
    // No window exists here to supply a device size, so it is given by hand.
    engine.display.SetDeviceSize(540, 960);
    engine.display.SetResolution(480, 853, false, 60);
    BuildMatchScene(engine);
    // Thirty steps let the effects emit, so there are particles to gather.
    engine.RunFor(0.5f, 1.0f / 60);
    // Atlas and list live across iterations and the engine is not stepped in the loop, so the same
    // frozen frame is gathered each time.
    GlyphAtlas atlas;
    DrawList list;
    for (auto _ : state) {
        list.Build(engine, atlas);
        // Nothing else reads the list, so this keeps the compiler from discarding the work being
        // timed.
        benchmark::DoNotOptimize(list.world.vertices.data());
    }
}
// With no iteration count or manual time set, the library picks the count and times the loop
// itself.
BENCHMARK(BM_GatherFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
