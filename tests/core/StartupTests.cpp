/*
 * Boots the main scene and follows the manager references from the shared registry into the
 * behaviours that use them. The registry is already filled when LoadMainScene returns, while a
 * behaviour's own fields stay empty until a Step runs its first frame.
 */
#include <gtest/gtest.h>

#include "core/Boot.h"
#include "core/GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "progression/LevelManager.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "services/MatchContext.h"
#include "ui/GUIManager.h"

namespace {
// Only loads the managers at its first frame, so its fields show what a behaviour added to a
// running scene receives.
class Latecomer : public DuoBehavior {
public:
    void OnFirstFrame() override { LoadManagers(); }
};

TEST(Startup, ManagersRegisterAtCreationAndBehavioursLoadThemAtTheirFirstFrame) {
    Engine engine{BOMBTAG_TEST_ASSETS};
    LoadMainScene(engine);
    const RootManager& registry = MatchContext::Of(engine).registry;
    EXPECT_TRUE(registry.levelManager);
    EXPECT_TRUE(registry.uiManager);
    EXPECT_TRUE(registry.audioManager);
    EXPECT_TRUE(registry.gameplayManager);
    EXPECT_TRUE(registry.animManager);

    // The cast is unchecked: it relies on the registered object really being a GamePlayManager.
    auto& gameplay = static_cast<GamePlayManager&>(*registry.gameplayManager);
    EXPECT_FALSE(gameplay.levelManager) << "a manager field is empty before the first-frame step";
    engine.Step(1.0f / 60);
    EXPECT_EQ(gameplay.levelManager.get(), registry.levelManager.get());
    EXPECT_EQ(gameplay.animManager.get(), registry.animManager.get());

    // Created after the first Step, so it needs another one to reach its own first frame.
    Latecomer& late = engine.scene.CreateObject("late").Add<Latecomer>();
    engine.Step(1.0f / 60);
    EXPECT_EQ(late.uiManager.get(), registry.uiManager.get());
    EXPECT_EQ(late.gameplayManager.get(), registry.gameplayManager.get());
}
}  // namespace
