/*
 * Plays particle effects against an engine stepped by hand and checks how many particles live,
 * when an effect counts as playing and when its object goes away. MakeEffect gives each effect the
 * same known numbers, which tests override before Play. Run then moves time on in steps of 1/60 s,
 * so counts that depend on steady emission are compared with a tolerance of one.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/ParticleEffect.h"

namespace {
class ParticleEffectTest : public ::testing::Test {
protected:
    // With these numbers a running effect settles at about 20 * 0.5 = 10 live particles once the
    // burst has died. The expected counts in the tests follow from that.
    ParticleEffect& MakeEffect(const char* name = "effect", Transform* parent = nullptr) {
        SceneObject& object = engine.scene.CreateObject(name, parent);
        auto& effect = object.Add<ParticleEffect>();
        effect.rate = 20.0f;
        effect.burst = 5;
        effect.lifetime = 0.5f;
        effect.duration = 1.0f;
        return effect;
    }
    void Run(float seconds) { engine.RunFor(seconds, 1.0f / 60); }

    Engine engine{BOMBTAG_TEST_ASSETS};
};
}  // namespace

TEST_F(ParticleEffectTest, PlayEmitsItsBurstAtOnceAndThenAtItsRate) {
    ParticleEffect& effect = MakeEffect();
    EXPECT_FALSE(effect.isPlaying());
    effect.Play();
    EXPECT_TRUE(effect.isPlaying());
    // No step has run yet, so the burst must be fired inside Play itself.
    EXPECT_EQ(effect.particleCount(), 5);
    Run(0.25f);
    // 0.25 s at 20 per second, with the burst still alive (lifetime 0.5 s)
    EXPECT_NEAR(effect.particleCount(), 5 + 5, 1);
    Run(0.5f);
    // the burst is gone; what lives is the last half second of emission
    EXPECT_NEAR(effect.particleCount(), 10, 1);
}

TEST_F(ParticleEffectTest, StopEndsEmissionAndLetsParticlesLiveOutUnlessCleared) {
    ParticleEffect& effect = MakeEffect();
    // Looping leaves Stop as the one thing that can end emission here.
    effect.looping = true;
    effect.Play();
    Run(0.3f);
    effect.Stop();
    EXPECT_FALSE(effect.isPlaying());
    // About 11 particles: the burst of 5 and 0.3 s at 20 per second.
    int left = effect.particleCount();
    EXPECT_GT(left, 0);
    Run(0.2f);
    // 0.5 s after Play the burst reaches the end of its lifetime, and nothing new replaces it.
    EXPECT_LT(effect.particleCount(), left);
    Run(0.4f);
    // The youngest particle was born by 0.3 s and dies by about 0.8 s; it is now 0.9 s.
    EXPECT_EQ(effect.particleCount(), 0);

    effect.Play();
    // With both arguments true the fresh burst vanishes at once, with no step in between.
    effect.Stop(true, true);
    EXPECT_EQ(effect.particleCount(), 0);
}

TEST_F(ParticleEffectTest, AOneShotEffectStopsPlayingWhenItsLastParticleIsGone) {
    ParticleEffect& effect = MakeEffect();
    effect.rate = 0.0f;
    effect.Play();
    Run(0.4f);
    EXPECT_TRUE(effect.isPlaying()) << "its burst is still in the air";
    // 1.1 s in total is past both the duration of 1 s and the burst's lifetime of 0.5 s.
    Run(0.7f);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(effect.particleCount(), 0);
}

TEST_F(ParticleEffectTest, PlayWhilePlayingCarriesOnAndPlayReachesChildEffects) {
    ParticleEffect& parent = MakeEffect("parent");
    SceneObject& holder = engine.scene.CreateObject("holder", &parent.transform());
    // The holder between the two carries no effect, so Play and Stop must search the whole
    // hierarchy and not stop at a child without one.
    ParticleEffect& grandchild = MakeEffect("grandchild", &holder.transform);
    parent.Play();
    EXPECT_TRUE(grandchild.isPlaying());
    parent.Play(false);
    // No time has passed since the first Play, so a second burst would show as 10.
    EXPECT_EQ(parent.particleCount(), 5) << "a second Play must not fire another burst";
    parent.Stop();
    EXPECT_FALSE(grandchild.isPlaying());
}

TEST_F(ParticleEffectTest, ParticlesFallWithGravityAndFadeToTheEndColour) {
    ParticleEffect& effect = MakeEffect();
    // Without rate or speed there is just the burst, born at one moment and moved by gravity
    // alone, so the first particle can stand for the others.
    effect.rate = 0.0f;
    effect.speed = 0.0f;
    effect.gravity = 10.0f;
    effect.lifetime = 2.0f;
    effect.startColor = Color{1, 0, 0, 1};
    effect.endColor = Color{0, 0, 1, 0};
    effect.transform().SetPosition({0, 5, 0});
    effect.Play();
    Run(1.0f);
    ASSERT_GT(effect.particleCount(), 0);
    const auto& p = effect.particles().front();
    EXPECT_NEAR(effect.WorldPosition(p).y, 5.0f - 5.0f, 0.3f);  // half g t squared
    // One second is half of the 2 s lifetime, so red and alpha, both going from 1 to 0, stand at
    // 0.5.
    Color c = effect.ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
}

TEST_F(ParticleEffectTest, NeverHoldsMoreThanItsMaximum) {
    ParticleEffect& effect = MakeEffect();
    effect.maxParticles = 8;
    // The burst alone would pass the limit of 8, and emission keeps pushing against it afterwards.
    effect.burst = 50;
    effect.looping = true;
    effect.Play();
    Run(0.5f);
    EXPECT_LE(effect.particleCount(), 8);
}

TEST_F(ParticleEffectTest, AnEffectToDestroyWhenDoneGoesOnceItAndTheEffectsBelowItHavePlayed) {
    ParticleEffect& blast = MakeEffect("blast");
    blast.rate = 0.0f;
    blast.duration = 0.2f;
    blast.lifetime = 0.3f;
    blast.destroyWhenDone = true;
    ParticleEffect& smoke = MakeEffect("smoke", &blast.transform());
    smoke.duration = 0.5f;
    smoke.lifetime = 1.0f;  // the longest: 1.5 s from Play
    // The Refs turn false when their objects are destroyed, whereas the references blast and smoke
    // must not be used after that.
    Ref<SceneObject> object = blast.object();
    Ref<SceneObject> child = smoke.object();
    Run(0.5f);
    EXPECT_TRUE(object) << "nothing is removed before it has played";
    blast.Play();
    Run(1.4f);
    EXPECT_TRUE(object) << "the smoke is still in the air";
    Run(0.2f);
    // 1.4 + 0.2 = 1.6 s is past the smoke's 1.5 s. The child has no flag of its own and goes with
    // its parent.
    EXPECT_FALSE(object);
    EXPECT_FALSE(child);
}

TEST_F(ParticleEffectTest, AnEffectToDestroyWhenDoneStaysWhileALoopBelowItRuns) {
    ParticleEffect& holder = MakeEffect("holder");
    holder.destroyWhenDone = true;
    MakeEffect("loop", &holder.transform()).looping = true;
    Ref<SceneObject> object = holder.object();
    holder.Play();
    // The holder's own effect is over after at most 1 + 0.5 = 1.5 s, so by 5 s just the loop can
    // be keeping the object.
    Run(5.0f);
    EXPECT_TRUE(object) << "a looping effect has no end of its own";
}
