#include <gtest/gtest.h>

#include "core/Boot.h"
#include "core/GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "progression/LevelManager.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "ui/GUIManager.h"

namespace {
class Latecomer : public DuoBehavior {
public:
    void OnFirstFrame() override { LoadManagers(); }
};

TEST(Startup, ManagersRegisterAtCreationAndBehavioursLoadThemAtTheirFirstFrame) {
    Engine engine{BOMBTAG_TEST_ASSETS};
    LoadMainScene(engine);
    EXPECT_TRUE(RootManager::levelManager);
    EXPECT_TRUE(RootManager::uiManager);
    EXPECT_TRUE(RootManager::audioManager);
    EXPECT_TRUE(RootManager::gameplayManager);
    EXPECT_TRUE(RootManager::animManager);

    GamePlayManager& gameplay = *RootManager::gameplayManager;
    EXPECT_FALSE(gameplay.levelManager) << "a manager field is empty before the first-frame step";
    engine.Step(1.0f / 60);
    EXPECT_EQ(gameplay.levelManager.get(), RootManager::levelManager.get());
    EXPECT_EQ(gameplay.animManager.get(), RootManager::animManager.get());

    Latecomer& late = engine.scene.CreateObject("late").Add<Latecomer>();
    engine.Step(1.0f / 60);
    EXPECT_EQ(late.uiManager.get(), RootManager::uiManager.get());
    EXPECT_EQ(late.gameplayManager.get(), RootManager::gameplayManager.get());
}
}  // namespace
