// Blown-up bodies, measured over 100 blasts: 20 seeds on each of the five levels. In each, the player
// stands at a random spot of the arena with two bots at random spots beside it, and the bomb goes off on
// the player. Over the 4 s after the blast: how high each body's hips rise above the ground it stood on,
// and how far the widest joint of its ragdoll gives. Over the 1.5 s the camera follows the player's body:
// the share of the view that shows the arena (rays through a grid over the view that meet the level) and
// the camera's pitch below the horizon. Prints one line per level and a summary.
//
//     build/release/bin/ragdoll_bench [seeds per level]
#define BOMBTAG_TEST_ASSETS BOMBTAG_BENCH_ASSETS
#include "tests/support/GameScene.h"
// the scene above first: it brings the assets root this program reads

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/constants.hpp>
#include <random>
#include <vector>

#include "platform/anim/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Layers.h"

namespace {
constexpr float frame = 1.0f / 60.0f;
const unsigned levelMask = ~Layers::Mask({"Character", "Ragdoll", "UI", "Ignore Raycast"});

struct Figures {
    std::vector<float> peaks;  // per body, above the ground it stood on
    std::vector<float> gaps;   // per body, the widest its joints gave
    std::vector<float> views;  // per blast, the smallest share of the view on the arena while followed
    float lowestPitch = 90.0f;
    float highestPitch = -90.0f;
    int blasts = 0;
    int bodies = 0;
    int missed = 0;  // blasts that did not go as set up

    void Add(const Figures& o) {
        peaks.insert(peaks.end(), o.peaks.begin(), o.peaks.end());
        gaps.insert(gaps.end(), o.gaps.begin(), o.gaps.end());
        views.insert(views.end(), o.views.begin(), o.views.end());
        lowestPitch = std::min(lowestPitch, o.lowestPitch);
        highestPitch = std::max(highestPitch, o.highestPitch);
        blasts += o.blasts;
        bodies += o.bodies;
        missed += o.missed;
    }
};

float Percentile(std::vector<float> v, float p) {
    if (v.empty())
        return 0.0f;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<float>(v.size() - 1))];
}

// Where a spot of the arena lies under `at`, if any: the highest level surface below it.
bool GroundUnder(Physics& physics, glm::vec3 at, float& height) {
    for (const RayHit& hit :
         physics.RayHits(at + glm::vec3(0.0f, 6.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 12.0f, levelMask)) {
        if (!hit.collider->isTrigger) {
            height = hit.point.y;
            return true;
        }
    }
    return false;
}

// The share of a 9 x 16 grid of rays over the camera's view that meet the level.
float ArenaShare(GameScene& game, const Camera& camera) {
    const Transform& t = camera.transform();
    float tanV = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    float tanH = tanV * static_cast<float>(game.engine.display.width()) /
                 static_cast<float>(game.engine.display.height());
    int met = 0;
    int rays = 0;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 16; ++j) {
            float u = -1.0f + 2.0f * (static_cast<float>(i) + 0.5f) / 9.0f;
            float v = -1.0f + 2.0f * (static_cast<float>(j) + 0.5f) / 16.0f;
            glm::vec3 dir = glm::normalize(t.forward() + t.rotation() * glm::vec3(u * tanH, v * tanV, 0.0f));
            ++rays;
            auto hits = game.engine.physics.RayHits(t.position(), dir, 500.0f, levelMask);
            if (std::any_of(hits.begin(), hits.end(), [](const RayHit& h) { return !h.collider->isTrigger; }))
                ++met;
        }
    }
    return static_cast<float>(met) / static_cast<float>(rays);
}

glm::vec3 RandomSpot(GameScene& game, std::mt19937& rng, glm::vec3 around, float minR, float maxR,
                     float& ground) {
    std::uniform_real_distribution<float> angle(0.0f, glm::two_pi<float>());
    std::uniform_real_distribution<float> radius(minR, maxR);
    for (int tries = 0; tries < 200; ++tries) {
        float a = angle(rng);
        float r = radius(rng);
        glm::vec3 spot = around + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
        if (GroundUnder(game.engine.physics, spot, ground) && std::abs(ground - around.y) < 0.3f)
            return {spot.x, ground, spot.z};
    }
    ground = around.y;
    return around;
}

Figures Blast(int level, unsigned seed) {
    Figures figures;
    GameScene game(level, seed);
    std::mt19937 rng(seed * 977u + static_cast<unsigned>(level));
    game.StartMatch();
    if (!game.RunUntilReleased()) {
        std::printf("Level%d seed %u: the bomb was never released\n", level, seed);
        ++figures.missed;
        return figures;
    }
    game.HoldBots();
    SceneObject& player = game.Player();
    std::vector<SceneObject*> victims = {&player};
    float ground = 0.0f;
    glm::vec3 start = player.transform.position();
    GroundUnder(game.engine.physics, start, ground);
    glm::vec3 spot = RandomSpot(game, rng, {0.0f, ground, 0.0f}, 0.0f, 6.5f, ground);
    GameScene::Place(player, spot);
    // A bot that was quicker to the bomb than the hold keeps it and stands beside the player.
    std::vector<Bot*> bots = game.Bots();
    SceneObject* carrier = game.gameplay().bombCarrier.get();
    std::stable_partition(bots.begin(), bots.end(), [carrier](Bot* b) { return &b->object() == carrier; });
    for (std::size_t i = 0; i < bots.size() && i < 2; ++i) {
        float botGround = 0.0f;
        GameScene::Place(bots[i]->object(), RandomSpot(game, rng, spot, 1.3f, 2.3f, botGround));
        victims.push_back(&bots[i]->object());
    }
    game.Frames(2);
    if (!carrier && !game.GiveBombTo(player)) {
        std::printf("Level%d seed %u: the player did not take the bomb\n", level, seed);
        ++figures.missed;
        return figures;
    }
    game.Seconds(0.1);

    struct Tracked {
        RagdollController* ragdoll;
        float ground;
        float peak;
        float gap;
    };
    std::vector<Tracked> tracked;
    std::vector<float> grounds;
    for (SceneObject* victim : victims)
        grounds.push_back(victim->transform.position().y);
    game.engine.input.Push(InputEvent::KeyDown(Key::H));
    game.Frames(1);
    double blast = game.engine.clock.time;
    for (std::size_t i = 0; i < victims.size(); ++i) {
        auto* ragdoll = victims[i]->transform.parent()->object().FindInDescendants<RagdollController>();
        if (ragdoll && ragdoll->state() == RagdollState::Dead)
            tracked.push_back({ragdoll, grounds[i], -100.0f, 0.0f});
    }
    if (tracked.empty() || tracked.front().ragdoll->rootBody() == nullptr) {
        std::printf("Level%d seed %u: the blast did not throw the player\n", level, seed);
        ++figures.missed;
        return figures;
    }
    Camera* camera = Camera::Main(game.engine.scene);
    float view = 1.0f;
    while (game.engine.clock.time < blast + 4.0) {
        game.engine.Step(frame);
        for (auto& t : tracked) {
            RigidBody* root = t.ragdoll->rootBody();
            if (!root)
                continue;
            t.peak = std::max(t.peak, root->transform().position().y - t.ground);
            t.gap = std::max(t.gap, t.ragdoll->widestJointGap());
        }
        if (camera && game.engine.clock.time <= blast + 1.5) {
            view = std::min(view, ArenaShare(game, *camera));
            glm::vec3 f = camera->transform().forward();
            float pitch = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
            figures.lowestPitch = std::min(figures.lowestPitch, pitch);
            figures.highestPitch = std::max(figures.highestPitch, pitch);
        }
    }
    for (const auto& t : tracked) {
        figures.peaks.push_back(t.peak);
        figures.gaps.push_back(t.gap);
    }
    figures.views.push_back(view);
    figures.blasts = 1;
    figures.bodies = static_cast<int>(tracked.size());
    return figures;
}

void Print(const char* what, const Figures& f) {
    auto [minPeak, maxPeak] = std::minmax_element(f.peaks.begin(), f.peaks.end());
    std::printf(
        "%-8s blasts %3d bodies %3d missed %d | peak min %5.2f median %5.2f max %5.2f | widest joint gap "
        "median %.3f p99 %.3f max %.3f | arena share of view, least while followed: min %.2f median %.2f "
        "| pitch %.0f..%.0f deg\n",
        what, f.blasts, f.bodies, f.missed, f.peaks.empty() ? 0.0f : *minPeak, Percentile(f.peaks, 0.5f),
        f.peaks.empty() ? 0.0f : *maxPeak, Percentile(f.gaps, 0.5f), Percentile(f.gaps, 0.99f),
        Percentile(f.gaps, 1.0f), Percentile(f.views, 0.0f), Percentile(f.views, 0.5f), f.lowestPitch,
        f.highestPitch);
}
}  // namespace

int main(int argc, char** argv) {
    int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    Figures all;
    for (int level = 1; level <= 5; ++level) {
        Figures onLevel;
        for (int seed = 1; seed <= seeds; ++seed)
            onLevel.Add(Blast(level, static_cast<unsigned>(seed)));
        char name[16];
        std::snprintf(name, sizeof name, "Level%d", level);
        Print(name, onLevel);
        all.Add(onLevel);
    }
    Print("all", all);
    return all.missed == 0 ? 0 : 1;
}
