// Particle systems play, stop and finish in game time from their own generator; trails lay
// points while emitting and let them fade; lines keep the points they are given.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Random.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Fixture for effects, trails and lines. The tests count time in steps of 0.02 s, which is what
// ten steps for 0.2 s comes to, so step counts are picked against the cycle, lifetime and trail
// times set here.
class EffectsTest : public testing::EngineTest {
 protected:
  // Settings go in while the object is inactive, so activation at the end finds playOnAwake
  // already decided. A caller that passes true gets back an effect that is already playing; the
  // others must call Play or Emit themselves.
  ParticleSystem* Effect(const char* name, bool playOnAwake = false) {
    GameObject* go = scene().CreateGameObject(name);
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = playOnAwake;
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 0.2f;
    ps->emission.rateOverTime = 100;
    go->SetActive(true);
    return ps;
  }
};

TEST_F(EffectsTest, AOneCycleEffectPlaysEmitsThenStopsWhenItsParticlesAreGone) {
  ParticleSystem* ps = Effect("blast");
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  // At 100 particles a second, 0.2 s gives 20. One either way is allowed, since the oldest
  // particles are just reaching their 0.2 s lifetime at this moment.
  Step(10);  // 0.2 s
  EXPECT_NEAR(ps->particleCount(), 20, 1);
  Step(15);  // 0.5 s: emission over
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "still playing while its particles fly";
  // Eleven steps are 0.22 s, a little more than the 0.2 s lifetime, so even a particle emitted at
  // the very end of the cycle is gone.
  Step(11);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(EffectsTest, StopEndsPlayAtOnceAndLetsParticlesFade) {
  ParticleSystem* ps = Effect("smoke");
  // With looping on, the end of the half-second cycle cannot be what ends play; the Stop below has
  // to do it.
  ps->main.loop = true;
  ps->Play();
  Step(5);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  // The count is read before the fade and checked to be above zero afterwards. Without that, the
  // zero after eleven steps would also pass for an effect that never emitted.
  const int left = ps->particleCount();
  Step(11);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_GT(left, 0);
  ps->Play();
  // No step runs between this call and the check, so clearing must empty the system at once
  // instead of waiting for lifetimes to run out.
  ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(EffectsTest, BurstsFireOncePerCycleAndEmissionOffSilencesThem) {
  ParticleSystem* ps = Effect("burst");
  ps->emission.rateOverTime = 0;
  // Each burst is a time in the cycle and a count. The first step fires the 30; the ten after it
  // pass 0.1 s and add 5. The lifetime of 5 s keeps the first 30 alive, so the total reads 35.
  ps->emission.bursts = {{0, 30}, {0.1f, 5}};
  ps->main.startLifetime = 5;
  ps->Play();
  Step(1);
  EXPECT_EQ(ps->particleCount(), 30);
  Step(10);
  EXPECT_EQ(ps->particleCount(), 35);
  ParticleSystem* quiet = Effect("quiet");
  // The rate is still 100 a second from the helper, so five steps would show about ten particles
  // besides the burst if the switch did not cover both sources.
  quiet->emission.enabled = false;
  quiet->emission.bursts = {{0, 30}};
  quiet->Play();
  Step(5);
  EXPECT_EQ(quiet->particleCount(), 0);
}

TEST_F(EffectsTest, PlayOnAwakeAndPlayWithChildrenStartTheWholeEffect) {
  ParticleSystem* parent = Effect("parent", true);
  EXPECT_TRUE(parent->isPlaying());
  GameObject* child = scene().CreateGameObject("sparks", parent->transform());
  auto* sparks = child->AddComponent<ParticleSystem>();
  sparks->main.playOnAwake = false;
  // The parent already plays from its activation, so it is stopped first; the next Play is then a
  // real start and must carry the child along.
  parent->Stop();
  parent->Play();
  EXPECT_TRUE(sparks->isPlaying());
  parent->Pause();
  EXPECT_TRUE(sparks->isPaused());
  // The pause has to hold over several frames, and a plain Play then resumes from it.
  Step(3);
  EXPECT_FALSE(parent->isPlaying());
  parent->Play();
  EXPECT_TRUE(parent->isPlaying());
}

TEST_F(EffectsTest, FrozenTimeFreezesParticles) {
  ParticleSystem* ps = Effect("frozen");
  ps->Play();
  Step(3);
  const int count = ps->particleCount();
  Time::SetTimeScale(0);
  // Twenty steps would be 0.4 s at normal speed, twice the lifetime, so emission and ageing would
  // both have changed the count.
  Step(20);
  EXPECT_EQ(ps->particleCount(), count);
  // The time scale is set by a static call and not on this effect, so it is put back before the
  // test ends.
  Time::SetTimeScale(1);
}

TEST_F(EffectsTest, EffectsLeaveTheGamesRandomSequenceAlone) {
  Random::InitState(7);
  const std::uint32_t expected = Random::NextUInt();
  // The generator is reseeded to the same state, so the next draw must be the expected number
  // again. If the effect drew even one value from it, the last line would read a later number in
  // the sequence.
  Random::InitState(7);
  ParticleSystem* ps = Effect("spray");
  ps->shape.shapeType = ParticleSystem::ShapeType::Sphere;
  ps->Play();
  Step(5);
  EXPECT_EQ(Random::NextUInt(), expected);
}

TEST_F(EffectsTest, AFixedSeedRepeatsTheSameParticles) {
  auto run = [this](const char* name) {
    ParticleSystem* ps = Effect(name);
    // The seed must be in place before Play. Four steps are 0.08 s, well inside the lifetime, so
    // no particle has died when the positions are copied out, and the copy is made before the
    // clear.
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 99;
    ps->main.startSpeed = 3;
    ps->Play();
    Step(4);
    std::vector<Vector3> at;
    for (const auto& p : ps->Particles()) at.push_back(p.position);
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    return at;
  };
  const auto first = run("a");
  // Two empty lists would be equal too, so the first run must have produced something.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(run("b"), first);
}

TEST_F(EffectsTest, DestroyStopActionRemovesTheEffectWhenDone) {
  ParticleSystem* ps = Effect("puff");
  ps->main.stopAction = ParticleSystem::StopAction::Destroy;
  ps->Play();
  // The cycle and the last lifetime take 0.5 + 0.2 = 0.7 s; forty steps are 0.8 s. The effect is
  // then looked up by name, because ps points to a destroyed component.
  Step(40);
  EXPECT_EQ(GameObject::Find("puff"), nullptr);
}

TEST_F(EffectsTest, DrawnParticlesAreInTheWorldAndFadeWhenAsked) {
  ParticleSystem* ps = Effect("glow");
  ps->transform()->SetPosition({5, 0, 0});
  ps->main.startSpeed = 0;
  // With no shape and no speed the particle stays where it was emitted, so its drawn position must
  // be exactly that of the object.
  ps->shape.enabled = false;
  ps->colorOverLifetime.enabled = true;
  ps->Emit(1);
  Step(5);  // half its life
  const auto drawn = ps->DrawnParticles();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].position, Vector3(5, 0, 0));
  // One step is a tenth of the lifetime, so the tolerance allows for about half a step of fading.
  EXPECT_NEAR(drawn[0].color.a, 0.5f, 0.06f);
}

TEST_F(EffectsTest, ATrailLaysPointsOnlyWhileEmittingAndForgetsThemInTime) {
  GameObject* ball = scene().CreateGameObject("ball");
  auto* trail = ball->AddComponent<TrailRenderer>();
  // A point lives for five steps. The four laid in the loop are all younger than that, so none has
  // gone when they are counted.
  trail->time = 0.1f;
  for (int i = 0; i < 4; ++i) {
    ball->transform()->SetPosition({static_cast<float>(i), 0, 0});
    Step();
  }
  EXPECT_EQ(trail->positionCount(), 4);
  trail->emitting = false;
  // The jump to 10 must not add a point while emission is off, and six steps, 0.12 s, outlast the
  // points already there.
  ball->transform()->SetPosition({10, 0, 0});
  Step(6);
  EXPECT_EQ(trail->positionCount(), 0);
  trail->emitting = true;
  // The ball has not moved since the trail emptied, yet one step with emission on must lay a first
  // point.
  Step();
  EXPECT_EQ(trail->positionCount(), 1);
  const auto drawn = trail->DrawnPoints();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front().width, trail->startWidth);
}

TEST_F(EffectsTest, AReactivatedTrailStartsAfresh) {
  GameObject* car = scene().CreateGameObject("car");
  auto* trail = car->AddComponent<TrailRenderer>();
  Step();
  car->transform()->SetPosition({0, 0, 5});
  Step();
  EXPECT_EQ(trail->positionCount(), 2);
  car->SetActive(false);
  // The count is read without a step in between, so the old points must go with the switch itself;
  // otherwise the trail could join its old place to the new one.
  car->SetActive(true);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectsTest, LinePointsAreKeptAndBadIndicesLogged) {
  GameObject* go = scene().CreateGameObject("beam");
  go->transform()->SetPosition({0, 1, 0});
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {0, 0, 10});
  // Two points have indices 0 and 1, so 2 is refused with a log line and the line does not grow to
  // fit it.
  line->SetPosition(2, {1, 1, 1});
  EXPECT_TRUE(log.Contains("LineRenderer on 'beam': no point 2 (it has 2)"));
  EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 10));
  line->useWorldSpace = false;
  // In local space the object's position is added to the point: (0, 0, 10) + (0, 1, 0) = (0, 1,
  // 10).
  EXPECT_EQ(line->WorldPositions()[1], Vector3(0, 1, 10));
  // A negative count is ignored and does not empty the line, so both points remain.
  line->SetPositionCount(-1);
  EXPECT_EQ(line->positionCount(), 2);
}

}  // namespace
}  // namespace iron
