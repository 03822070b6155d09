/*
 * Builds small levels out of box and mesh colliders, bakes a navigation surface over them and
 * checks which paths it finds, which it refuses and what it leaves standing after bad input.
 * Levels are laid out first and built afterwards, since the surface answers from the world as it
 * was at its last build or update, not as it is now. Ground is what carries the "Platform" tag or
 * hangs below the surface's own object; other blocks act as obstacles. The last test loads the
 * same kind of level from a JSON template instead of the fixture's helpers.
 */
#include <functional>
#include <limits>

#include "../../support/TempAssets.h"
#include "NavScene.h"
#include "platform/assets/Template.h"
#include "platform/engine/PlatformComponents.h"

namespace {
using Surfaces = NavScene;

TEST_F(Surfaces, PathIsCompleteOnlyToPointsThatCanBeReached) {
    // The floor helper sinks its one-unit slab so that the top lies at height 0; this one reaches
    // 10 units from the origin along x and z.
    Floor({0, 0, 0}, {20, 1, 20});
    // Spans x from 27 to 33, which leaves 17 units without ground between it and the main floor's
    // edge at 10.
    Floor({30, 0, 0}, {6, 1, 6});  // an island
    // Reaches z = -6 to 6 on a floor that ends at -10 and 10, so there is a way round at both ends
    // but none straight across.
    Block("wall", {0, 0, 0}, {1, 2, 12});
    NavSurface& nav = Build();
    EXPECT_FALSE(nav.isEmpty());
    glm::vec3 start(-8, 0, 0);
    struct Case {
        const char* label;
        glm::vec3 to;
        bool complete;
    };
    // The positions are chosen against the level's measures: -0.8 is 0.3 from the wall's face at
    // -0.5 and must still count as reached, while 11.5 is 1.5 past the floor's edge and must not.
    // Height counts too, so a goal 1.2 above walkable ground is not complete.
    const Case cases[] = {
        {"across the floor, round the wall", {8, 0, 0}, true},
        {"pressed against the wall", {-0.8f, 0, 3}, true},
        {"on the island", {30, 0, 0}, false},
        {"just off the floor's edge", {11.5f, 0, 0}, false},
        {"a jump above the floor", {5, 1.2f, 5}, false},
        {"high above the floor", {5, 4, 5}, false},
        {"on top of the wall, where an obstacle leaves no ground", {0, 2, 0}, false},
        {"far from any ground", {0, 0, 60}, false},
    };
    // CanReach has to give the same answer as the completeness of the path for each goal.
    for (const Case& c : cases) {
        EXPECT_EQ(nav.CalculatePath(start, c.to).complete(), c.complete) << c.label;
        EXPECT_EQ(nav.CanReach(start, c.to), c.complete) << c.label;
    }
    // The island is found but cannot be reached; nothing at all lies near the far point.
    EXPECT_EQ(nav.CalculatePath(start, {30, 0, 0}).status, NavPathStatus::Partial);
    EXPECT_EQ(nav.CalculatePath(start, {0, 0, 60}).status, NavPathStatus::Invalid);
    // The way round the wall bends at its end.
    NavPath around = nav.CalculatePath(start, {8, 0, 0});
    // A straight path has two corners, its start and its end, so a third one proves a bend. The
    // check is fatal because corners[1] is read next.
    ASSERT_GE(around.corners.size(), 3u);
    // The wall ends at z = 6 or -6 and both ways round are equally long, so only the distance from
    // the middle is checked, not the side.
    EXPECT_GT(std::abs(around.corners[1].z), 6.0f);
}

// An obstacle no higher than a step an agent could climb is still an obstacle: paths go round it and
// keep the agent's radius from it, and its top is no ground.
TEST_F(Surfaces, ALowObstacleIsWalkedRoundNotOver) {
    Floor({0, 0, 0}, {12, 1, 12});
    Block("spike", {0, 0, 0}, {0.9f, 0.4f, 0.9f});
    NavSurface& nav = Build();
    EXPECT_FALSE(nav.CalculatePath({-4, 0, 0}, {0, 0.4f, 0}).complete()) << "onto the obstacle's top";
    NavPath across = nav.CalculatePath({-4, 0, 0}, {4, 0, 0});
    ASSERT_TRUE(across.complete());
    ASSERT_GE(across.corners.size(), 3u) << "the straight line crosses the obstacle";
    // Leaves out the first and last corner, which are the start and the goal and not bends round
    // the obstacle.
    for (std::size_t i = 1; i + 1 < across.corners.size(); ++i) {
        glm::vec3 corner = across.corners[i];
        // Distance from the spike's square outline, whose half width is 0.45, measured along the
        // axis on which the corner is farther out: a corner at (0.8, 0.8) gives 0.35. Beside a
        // corner of the square this is less than the true distance, so the check errs on the
        // strict side.
        float outside = std::max(std::abs(corner.x), std::abs(corner.z)) - 0.45f;
        EXPECT_GE(outside, nav.agentRadius - 0.05f) << "corner " << i;
    }
}

TEST_F(Surfaces, GroundInTheSurfacesSubtreeIsWalkableWithoutTheTag) {
    // The surface object has to exist before the ground can be made its child, so the build is
    // called separately below instead of through the helper that does both.
    NavSurface& nav = Surface();
    SceneObject& ground = Block("ground", {0, -1, 0}, {10, 1, 10});
    // The block has no tag, so this link alone makes it ground; it must be in place before the
    // build collects its sources.
    ground.transform.SetParent(&nav.transform());
    nav.BuildNavMesh();
    EXPECT_TRUE(nav.CalculatePath({-4, 0, -4}, {4, 0, 4}).complete());
}

TEST_F(Surfaces, MovedObstacleOpensAPathAfterUpdateInPlace) {
    Floor({0, 0, 0}, {20, 1, 20});
    Block("north wall", {0, 0, 5.5f}, {1, 2, 9});  // a wall across the floor with a 2-unit gap at z = 0
    Block("south wall", {0, 0, -5.5f}, {1, 2, 9});
    // Covers z = -1.25 to 1.25 and so overlaps each wall, which starts 1 unit from the middle, by
    // 0.25. No slit is left for a path.
    SceneObject& door = Block("door", {0, 0, 0}, {1, 2, 2.5f});
    NavSurface& nav = Build();
    glm::vec3 left(-6, 0, 0);
    glm::vec3 right(6, 0, 0);
    EXPECT_FALSE(nav.CalculatePath(left, right).complete());
    int built = nav.version();

    // Sets the box's centre, not its foot as the helper does: y = 1 keeps a 2-unit door standing
    // on the floor. It now covers z from 6.75 to 9.25, away from the gap and from both end points.
    door.transform.SetPosition({5, 1, 8});                    // slid out of the gap
    EXPECT_FALSE(nav.CalculatePath(left, right).complete());  // nothing changes before the update
    nav.UpdateInPlace();
    // One update raises the version by exactly one; the path query before it must not have changed
    // it.
    EXPECT_EQ(nav.version(), built + 1);
    EXPECT_TRUE(nav.CalculatePath(left, right).complete());
}

// Ground that is tagged but has no area must give an empty surface, not an exception, and queries
// and agents must cope with that surface.
TEST_F(Surfaces, DegenerateGroundBuildsAnEmptySurface) {
    SceneObject& flat = engine.scene.CreateObject("sliver");
    flat.tag = "Platform";
    auto& mesh = flat.Add<MeshCollider>();
    mesh.vertices = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};  // no area
    mesh.indices = {0, 1, 2};
    // The second degenerate source is a box of size zero, beside a triangle whose three corners
    // lie on one line.
    Block("speck", {3, 0, 3}, {0, 0, 0}).tag = "Platform";
    NavSurface& nav = Build();
    EXPECT_TRUE(nav.isEmpty());
    // An empty result still counts as a finished build.
    EXPECT_EQ(nav.version(), 1);
    EXPECT_EQ(nav.CalculatePath({1, 0, 0}, {9, 0, 0}).status, NavPathStatus::Invalid);
    EXPECT_FALSE(nav.NearestPoint({5, 0, 0}).has_value());
    NavAgent& agent = Walker("walker", {1, 0, 0});
    EXPECT_FALSE(agent.SetDestination({9, 0, 0}));
    EXPECT_FALSE(agent.CalculatePath({9, 0, 0}).complete());
    // Half a second of frames gives the agent time to move if the refused destination had been
    // kept; the position is then compared exactly.
    Frames(30);
    EXPECT_EQ(agent.transform().position(), glm::vec3(1, 0, 0));
}

TEST_F(Surfaces, NoGroundAtAllBuildsAnEmptySurface) {
    // Neither tagged nor below the surface's object, so it is only an obstacle and its flat top
    // offers no ground.
    Block("lonely block", {0, 0, 0}, {1, 1, 1});
    NavSurface& nav = Build();
    EXPECT_TRUE(nav.isEmpty());
    EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {1, 0, 1}).complete());
}

TEST_F(Surfaces, BadInputIsRefusedBeforeItReachesTheBuilder) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    SceneObject& floor = Floor({0, 0, 0}, {10, 1, 10});
    // A good build comes first, so that the failed ones below have a working surface to preserve.
    NavSurface& nav = Build();
    EXPECT_THROW(nav.CalculatePath({nan, 0, 0}, {1, 0, 1}), std::invalid_argument);
    EXPECT_THROW(nav.CalculatePath({0, 0, 0}, {1, inf, 1}), std::invalid_argument);
    EXPECT_THROW(nav.NearestPoint({0, 0, nan}), std::invalid_argument);
    NavAgent& agent = Walker("walker", {0, 0, 0});
    EXPECT_THROW(agent.SetDestination({inf, 0, 0}), std::invalid_argument);
    EXPECT_THROW(agent.CalculatePath({0, nan, 0}), std::invalid_argument);

    // Each entry spoils one setting. The fine cell size is a finite, positive number and still
    // refused: on this 10-unit floor it would mean 100,000 cells along each side.
    const std::vector<std::pair<const char*, std::function<void()>>> breakers = {
        {"agent radius NaN", [&] { nav.agentRadius = nan; }},
        {"cell size zero", [&] { nav.cellSize = 0.0f; }},
        {"cell size far too fine", [&] { nav.cellSize = 1e-4f; }},
        {"slope of 90 degrees", [&] { nav.agentMaxSlope = 90.0f; }},
        {"floor position NaN",
         [&] {
             floor.transform.SetPosition({nan, 0, 0});
         }},
    };
    for (const auto& [label, breakIt] : breakers) {
        // Puts back what earlier entries spoiled, so that each failure comes from its own entry
        // alone. The floor's centre at -0.5 puts its top at height 0 again.
        nav.agentRadius = 0.35f;
        nav.cellSize = 0.2f;
        nav.agentMaxSlope = 45.0f;
        floor.transform.SetPosition({0, -0.5f, 0});
        breakIt();
        EXPECT_THROW(nav.BuildNavMesh(), std::invalid_argument) << label;
        // The query runs while the setting is still broken, so it can only succeed on the surface
        // from the earlier build.
        EXPECT_TRUE(nav.CalculatePath({-4, 0, -4}, {4, 0, 4}).complete())
            << label << ": the old surface stays";
    }
}
}  // namespace

namespace {
TEST(NavTemplates, SurfaceAndAgentLoadFromTemplates) {
    TempAssets files;
    Engine engine{files.root};
    // The template names its components by type, so the types are registered before anything is
    // spawned from it.
    RegisterPlatformComponents(engine.registry);
    // The floor carries no "Platform" tag and counts as ground because it is a child of the object
    // with the surface. Its centre at -0.5 with a height of 1 puts the top at 0, where the bot
    // stands.
    auto level = Template::Parse(R"({"name": "level", "tag": "NavMesh", "components": [
            {"type": "NavSurface", "agentRadius": 0.3, "agentHeight": 1.6, "agentMaxClimb": 0.3,
             "agentMaxSlope": 30, "cellSize": 0.25}],
        "children": [
            {"name": "floor", "transform": {"position": [0, -0.5, 0]},
             "components": [{"type": "BoxCollider", "size": [12, 1, 12]}]},
            {"name": "bot", "transform": {"position": [-4, 0, 0]}, "components": [
                {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6, "center": [0, 0.8, 0]},
                {"type": "RigidBody", "isKinematic": true},
                {"type": "NavAgent", "speed": 3.4, "acceleration": 20, "angularSpeed": 720,
                 "stoppingDistance": 0.5, "radius": 0.3, "height": 1.6, "isStopped": true}]}]})",
                                 "Level.json", engine.assets);
    SceneObject& root = engine.scene.Spawn(*level, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* nav = root.Get<NavSurface>();
    ASSERT_NE(nav, nullptr);
    EXPECT_FLOAT_EQ(nav->agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(nav->cellSize, 0.25f);
    auto* agent = root.transform.Child("bot")->object().Get<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 3.4f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_TRUE(agent->isStopped);
    // The surface is built after the spawn, once the floor is in the scene.
    nav->BuildNavMesh();
    engine.Step(1.0f / 60.0f);
    // The bot was loaded with isStopped set, which must not keep it from calculating a path. Both
    // ends, at x = -4 and 4, lie on a floor that reaches 6 units each way.
    EXPECT_TRUE(agent->CalculatePath({4, 0, 0}).complete());
}
}  // namespace
