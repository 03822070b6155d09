// Blown-up bodies, measured over 100 blasts: 20 seeds on each of the five levels. In each, the player
// stands at a random spot of the arena with two bots at random spots beside it, and the bomb goes off on
// the player. Each body is followed until it rests (all its parts asleep) or falls off the arena, at most
// 12 s: how high its hips rise above the ground it stood on (peak), how far from where it stood it comes to
// rest (throw, horizontal), how far its torso leans from the vertical then (rest_tilt_deg), whether every
// limb rests within 15 degrees of where it pointed in the rest pose, seen from the torso (t_pose), and how
// far the widest joint gave. Over the 1.5 s the camera follows the player's body: the share of the view
// that shows the arena (rays through a grid over the view that meet the level) and the camera's pitch
// below the horizon. Prints one JSON line per body, then a summary line.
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
#include <string>
#include <vector>

#include "platform/anim/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Layers.h"

namespace {
constexpr float frame = 1.0f / 60.0f;
const unsigned levelMask = ~Layers::Mask({"Character", "Ragdoll", "UI", "Ignore Raycast"});

constexpr float limbRestTolerance = 15.0f;  // degrees
constexpr float lyingTilt = 60.0f;          // degrees

struct Body {
    int level = 0;
    unsigned seed = 0;
    std::string who;
    float peak = 0.0f;
    float thrown = 0.0f;
    float restTilt = 0.0f;
    float leastLimbTurn = 0.0f;  // of the four limbs, the one closest to its rest direction
    bool tPose = false;
    int limbsAtRest = 0;  // limbs within the tolerance of their rest direction
    bool fellOff = false;
    float gap = 0.0f;
    float restedAfter = 0.0f;  // seconds after the blast
};

struct Figures {
    std::vector<Body> bodies;
    std::vector<float> views;  // per blast, the smallest share of the view on the arena while followed
    float lowestPitch = 90.0f;
    float highestPitch = -90.0f;
    int blasts = 0;
    int missed = 0;  // blasts that did not go as set up

    void Add(const Figures& o) {
        bodies.insert(bodies.end(), o.bodies.begin(), o.bodies.end());
        views.insert(views.end(), o.views.begin(), o.views.end());
        lowestPitch = std::min(lowestPitch, o.lowestPitch);
        highestPitch = std::max(highestPitch, o.highestPitch);
        blasts += o.blasts;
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
        std::fprintf(stderr, "Level%d seed %u: the bomb was never released\n", level, seed);
        ++figures.missed;
        return figures;
    }
    game.HoldBots();
    SceneObject& player = game.Player();
    std::vector<SceneObject*> victims = {&player};
    std::vector<std::string> names = {"player"};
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
        names.push_back(bots[i]->object().name);
    }
    game.Frames(2);
    if (!carrier && !game.GiveBombTo(player)) {
        std::fprintf(stderr, "Level%d seed %u: the player did not take the bomb\n", level, seed);
        ++figures.missed;
        return figures;
    }
    game.Seconds(0.1);

    struct Tracked {
        RagdollController* ragdoll;
        Body body;
        glm::vec3 stood;
        bool done = false;
    };
    std::vector<Tracked> tracked;
    std::vector<glm::vec3> stood;
    for (SceneObject* victim : victims)
        stood.push_back(victim->transform.position());
    game.engine.input.Push(InputEvent::KeyDown(Key::H));
    game.Frames(1);
    double blast = game.engine.clock.time;
    for (std::size_t i = 0; i < victims.size(); ++i) {
        auto* ragdoll = victims[i]->transform.parent()->object().FindInDescendants<RagdollController>();
        if (ragdoll && ragdoll->state() == RagdollState::Dead && ragdoll->rootBody()) {
            Body body;
            body.level = level;
            body.seed = seed;
            body.who = names[i];
            body.peak = -100.0f;
            tracked.push_back({ragdoll, body, stood[i]});
        }
    }
    if (tracked.empty() || tracked.front().body.who != "player") {
        std::fprintf(stderr, "Level%d seed %u: the blast did not throw the player\n", level, seed);
        ++figures.missed;
        return figures;
    }
    Camera* camera = Camera::Main(game.engine.scene);
    float view = 1.0f;
    auto allDone = [&tracked] {
        return std::all_of(tracked.begin(), tracked.end(), [](const Tracked& t) { return t.done; });
    };
    while (game.engine.clock.time < blast + 12.0 && !allDone()) {
        game.engine.Step(frame);
        for (auto& t : tracked) {
            RigidBody* root = t.ragdoll->rootBody();
            if (!root || t.done)
                continue;
            t.body.peak = std::max(t.body.peak, root->transform().position().y - t.stood.y);
            t.body.gap = std::max(t.body.gap, t.ragdoll->widestJointGap());
            std::vector<RigidBody*> parts = t.ragdoll->bodies();
            bool resting =
                std::all_of(parts.begin(), parts.end(), [](RigidBody* b) { return b->isAsleep(); });
            t.body.fellOff = t.ragdoll->putAway();
            glm::vec3 at = root->transform().position();
            t.body.thrown = glm::length(glm::vec2(at.x - t.stood.x, at.z - t.stood.z));
            t.body.restTilt = t.ragdoll->torsoTilt();
            t.body.restedAfter = static_cast<float>(game.engine.clock.time - blast);
            t.done = resting || t.body.fellOff;
        }
        if (camera && game.engine.clock.time <= blast + 1.5) {
            view = std::min(view, ArenaShare(game, *camera));
            glm::vec3 f = camera->transform().forward();
            float pitch = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
            figures.lowestPitch = std::min(figures.lowestPitch, pitch);
            figures.highestPitch = std::max(figures.highestPitch, pitch);
        }
    }
    for (auto& t : tracked) {
        float least = 180.0f;
        for (RigPart limb : {RigPart::ArmL, RigPart::ArmR, RigPart::LegL, RigPart::LegR})
            least = std::min(least, t.ragdoll->limbTurnFromRest(limb));
        t.body.leastLimbTurn = least;
        float most = 0.0f;
        for (RigPart limb : {RigPart::ArmL, RigPart::ArmR, RigPart::LegL, RigPart::LegR}) {
            float turn = t.ragdoll->limbTurnFromRest(limb);
            most = std::max(most, turn);
            t.body.limbsAtRest += turn <= limbRestTolerance ? 1 : 0;
        }
        t.body.tPose = !t.body.fellOff && most <= limbRestTolerance;
        figures.bodies.push_back(t.body);
    }
    figures.views.push_back(view);
    figures.blasts = 1;
    return figures;
}

void PrintBody(const Body& b) {
    std::printf(
        "{\"level\":%d,\"seed\":%u,\"who\":\"%s\",\"peak\":%.2f,\"throw\":%.2f,\"rest_tilt_deg\":%.1f,"
        "\"t_pose\":%s,\"fell_off\":%s,\"least_limb_turn_deg\":%.1f,\"limbs_at_rest\":%d,\"widest_joint_"
        "gap\":%.3f,"
        "\"rested_after\":%.2f}\n",
        b.level, b.seed, b.who.c_str(), b.peak, b.thrown, b.restTilt, b.tPose ? "true" : "false",
        b.fellOff ? "true" : "false", b.leastLimbTurn, b.limbsAtRest, b.gap, b.restedAfter);
}

void PrintSummary(const Figures& f) {
    std::vector<float> peaks, throws, gaps, restedAfter, restingThrows, playerThrows;
    int lying = 0, tPoses = 0, fellOff = 0, resting = 0;
    for (const Body& b : f.bodies) {
        peaks.push_back(b.peak);
        throws.push_back(b.thrown);
        gaps.push_back(b.gap);
        if (b.who == "player")
            playerThrows.push_back(b.thrown);
        if (b.fellOff) {
            ++fellOff;
            continue;
        }
        ++resting;
        restingThrows.push_back(b.thrown);
        restedAfter.push_back(b.restedAfter);
        lying += b.restTilt >= lyingTilt ? 1 : 0;
        tPoses += b.tPose ? 1 : 0;
    }
    std::printf(
        "{\"summary\":true,\"blasts\":%d,\"bodies\":%zu,\"missed\":%d,\"fell_off\":%d,\"resting\":%d,"
        "\"lying\":%d,\"lying_share\":%.3f,\"t_pose\":%d,\"throw_median\":%.2f,\"throw_p10\":%.2f,\"throw_"
        "median_resting\":%.2f,\"throw_median_player\":%.2f,"
        "\"throw_p10_player\":%.2f,"
        "\"peak_min\":%.2f,\"peak_median\":%.2f,\"peak_max\":%.2f,\"rested_after_max\":%.2f,"
        "\"widest_joint_gap_median\":%.3f,\"widest_joint_gap_p99\":%.3f,\"widest_joint_gap_max\":%.3f,"
        "\"arena_view_min\":%.2f,\"arena_view_median\":%.2f,\"pitch_min_deg\":%.0f,\"pitch_max_deg\":%.0f}\n",
        f.blasts, f.bodies.size(), f.missed, fellOff, resting, lying,
        resting > 0 ? static_cast<float>(lying) / static_cast<float>(resting) : 0.0f, tPoses,
        Percentile(throws, 0.5f), Percentile(throws, 0.1f), Percentile(restingThrows, 0.5f),
        Percentile(playerThrows, 0.5f), Percentile(playerThrows, 0.1f), Percentile(peaks, 0.0f),
        Percentile(peaks, 0.5f), Percentile(peaks, 1.0f), Percentile(restedAfter, 1.0f),
        Percentile(gaps, 0.5f), Percentile(gaps, 0.99f), Percentile(gaps, 1.0f), Percentile(f.views, 0.0f),
        Percentile(f.views, 0.5f), f.lowestPitch, f.highestPitch);
}
}  // namespace

int main(int argc, char** argv) {
    int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    Figures all;
    for (int level = 1; level <= 5; ++level) {
        for (int seed = 1; seed <= seeds; ++seed) {
            Figures one = Blast(level, static_cast<unsigned>(seed));
            for (const Body& b : one.bodies)
                PrintBody(b);
            all.Add(one);
        }
    }
    PrintSummary(all);
    return all.missed == 0 ? 0 : 1;
}
