// The form laser: a beam only while its button is held with the move stick left alone, damage
// on every frame it rests on something (both messages, each with its number, so an agent's
// no-argument hit frame is never what it reaches), a miss that runs along the emitter and not
// to the world's origin, and the beam styles cycling round.
#include <gtest/gtest.h>

#include <variant>

#include "platform/core/Scene.h"
#include "platform/packages/TouchInput.h"
#include "platform/packages/WeaponsFixture.h"
#include "platform/render/LineRenderer.h"
#include "support/VectorExpect.h"
#include "weapons/LaserBeam.h"
#include "weapons/VirtualInput.h"

namespace iron::testing {
namespace {

// Writes down what each "ApplyDamage" carried, as an agent's animation-event entry sees it.
class ApplyLog : public Script {
 public:
  std::vector<MessageArg> applied;
  void ApplyDamage(const MessageArg& arg) { applied.push_back(arg); }
  const MethodTable& Methods() const override {
    static const MethodTable table{{Method<&ApplyLog::ApplyDamage>("ApplyDamage")}, &Script::Methods()};
    return table;
  }
};

class LaserBeamTest : public WeaponsTest {
 protected:
  LaserBeamTest() {
    VirtualInput::Clear();
    TouchInput::SetAxis("Horizontal", 0);
    TouchInput::SetAxis("Vertical", 0);
  }
  ~LaserBeamTest() override {
    TouchInput::SetButtonUp("Laser");
    TouchInput::SetAxis("Horizontal", 0);
    VirtualInput::Clear();
  }

  // A laser at the origin looking along +z, with `styles` beam styles.
  LaserBeam* Laser(int styles = 1) {
    GameObject* emitter = scene().CreateGameObject("Laser");
    auto* laser = emitter->AddComponent<LaserBeam>();
    for (int i = 0; i < styles; ++i) {
      GameObject* line = scene().CreateTemplate("Beam");
      line->AddComponent<LineRenderer>();
      laser->beamLineRendererPrefab.emplace_back(line);
      laser->beamStartPrefab.emplace_back(scene().CreateTemplate("Start"));
      laser->beamEndPrefab.emplace_back(scene().CreateTemplate("End"));
    }
    return laser;
  }
  void Press() {
    TouchInput::SetButtonDown("Laser");
    Step();
  }
};

TEST_F(LaserBeamTest, AHeldBeamHurtsWhatItRestsOnEveryFrameWithBothMessages) {
  LaserBeam* laser = Laser();
  GameObject* target = Target({0, 0, 20});
  auto* log = target->AddComponent<ApplyLog>();
  Step();
  Press();
  ASSERT_TRUE(laser->Firing());
  Step(4);
  const std::size_t frames = DamageOf(target).size();
  EXPECT_GE(frames, 5u);
  ASSERT_EQ(log->applied.size(), frames);
  for (const MessageArg& arg : log->applied) {
    ASSERT_TRUE(std::holds_alternative<float>(arg)) << "ApplyDamage must carry its number";
    EXPECT_EQ(std::get<float>(arg), LaserBeam::kDamage);
  }
  for (float d : DamageOf(target)) EXPECT_EQ(d, LaserBeam::kDamage);
  // The end flare stops short of the face it hits.
  EXPECT_NEAR(laser->BeamEnd().z, 20 - 0.25f - laser->beamEndOffset, 0.05f);
}

TEST_F(LaserBeamTest, AMissRunsAlongTheEmitterNotToTheOrigin) {
  LaserBeam* laser = Laser();
  laser->transform()->SetPosition({5, 2, 0});
  laser->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  Step();
  Press();
  ASSERT_TRUE(laser->Firing());
  ExpectNear(laser->BeamEnd(), Vector3(5 + LaserBeam::kMissLength, 2, 0), 1e-3f);
  const LineRenderer* line = GameObject::Find("Beam")->GetComponent<LineRenderer>();
  ASSERT_EQ(line->positionCount(), 2);
  ExpectNear(line->GetPosition(1), laser->BeamEnd(), 1e-3f);
}

TEST_F(LaserBeamTest, MovingTheStickEndsTheBeamUntilTheButtonIsPressedAgain) {
  LaserBeam* laser = Laser();
  GameObject* target = Target({0, 0, 20});
  Step();
  TouchInput::SetAxis("Horizontal", 1);
  Press();
  Step(3);
  EXPECT_FALSE(laser->Firing());
  EXPECT_TRUE(DamageOf(target).empty());

  TouchInput::SetAxis("Horizontal", 0);
  Step(3);
  EXPECT_FALSE(laser->Firing()) << "a held button does not restart the beam";
  EXPECT_TRUE(DamageOf(target).empty());

  TouchInput::SetButtonUp("Laser");
  Step();
  Press();
  EXPECT_TRUE(laser->Firing());
  EXPECT_FALSE(DamageOf(target).empty());
}

TEST_F(LaserBeamTest, ReleasingOrHidingTheLaserTakesTheBeamAway) {
  for (bool hide : {false, true}) {
    LaserBeam* laser = Laser();
    Step();
    Press();
    ASSERT_TRUE(laser->Firing());
    if (hide) {
      laser->gameObject()->SetActive(false);
    } else {
      TouchInput::SetButtonUp("Laser");
    }
    Step(2);
    EXPECT_FALSE(laser->Firing()) << (hide ? "hidden" : "released");
    EXPECT_EQ(GameObject::Find("Beam"), nullptr) << (hide ? "hidden" : "released");
    TouchInput::SetButtonUp("Laser");
    Destroy(laser->gameObject());
    Step();
  }
}

TEST_F(LaserBeamTest, StylesCycleRoundBothWays) {
  struct Case {
    int styles;
    int nexts;
    int previous;
    int expected;
  };
  const Case cases[] = {{3, 1, 0, 1}, {3, 3, 0, 0}, {3, 0, 1, 2}, {3, 2, 3, 2}, {1, 2, 1, 0}, {0, 1, 1, 0}};
  for (const Case& c : cases) {
    LaserBeam* laser = Laser(c.styles);
    for (int i = 0; i < c.nexts; ++i) laser->nextBeam();
    for (int i = 0; i < c.previous; ++i) laser->previousBeam();
    EXPECT_EQ(laser->CurrentBeam(), c.expected) << c.styles << " styles, " << c.nexts << " on, " << c.previous << " back";
  }
}

TEST_F(LaserBeamTest, AStyleWithoutItsPartsFiresNothingAndSaysSo) {
  LaserBeam* laser = Laser();
  laser->beamEndPrefab.clear();
  Step();
  Press();
  Step(2);
  EXPECT_FALSE(laser->Firing());
  EXPECT_EQ(log.Count("beam style 0 is missing a line or a flare"), 1u);
}

}  // namespace
}  // namespace iron::testing
