// The small world behaviours, each through its one rule: timed removal and switching off,
// facing a target, the one-time lift, the spinners (per second, per frame, by value), the
// stick-driven turret and its pitch limits, the two colour painters, and the view reports.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/SaveData.h"
#include "menus/PlayerCustomizer.h"
#include "menus/PlayerSelection.h"
#include "platform/core/Scene.h"
#include "platform/packages/TouchInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"
#include "world/AS_rotation.h"
#include "world/ActiveDeactive.h"
#include "world/Lifetime.h"
#include "world/LookAtTrosformingObj.h"
#include "world/ObjectRotator.h"
#include "world/PositionManager.h"
#include "world/RotateManager.h"
#include "world/Rotater.h"
#include "world/SetAcitveState.h"
#include "world/SettingMaterialColor.h"
#include "world/SettingMaterialColorGP.h"
#include "world/TestRotation.h"

namespace iron::testing {
namespace {

// Both stick axes and PlayerSelection::playerColor are static, so they outlive a test. The
// destructor puts them back to zero and white, or the next test in the process would start with
// them. SaveData::Instance is not covered here; the test that sets it resets it itself.
class WorldTest : public EngineTest {
 protected:
  ~WorldTest() override {
    TouchInput::SetAxis("Horizontal", 0);
    TouchInput::SetAxis("Vertical", 0);
    PlayerSelection::playerColor = Color::white();
  }
  GameObject* Thing(const char* name = "Thing", Transform* parent = nullptr) {
    return scene().CreateGameObject(name, parent);
  }
  // A box drawn with `count` materials of its own.
  MeshRenderer* Painted(GameObject* go, int count) {
    go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Cube));
    auto* renderer = go->AddComponent<MeshRenderer>();
    std::vector<std::shared_ptr<Material>> list;
    // Every call makes fresh materials, so painting one renderer cannot show up on another. They
    // start black, a colour no test paints with, so black afterwards means untouched. The names
    // M0, M1 and so on matter too: SavedColourTest picks its body material by name.
    for (int i = 0; i < count; ++i) {
      auto m = std::make_shared<Material>("M" + std::to_string(i));
      m->SetColor(Material::kMainColor, Color::black());
      list.push_back(m);
    }
    renderer->SetSharedMaterials(list);
    return renderer;
  }
  // Adding a half rounds to the nearest frame. A quotient that comes out as 99.9999 through float
  // error gives 100, where a bare cast would give 99. This holds for times of zero or more.
  int Frames(float seconds) const { return static_cast<int>(seconds / kStep + 0.5f); }
};

struct TimedCase {
  const char* name;
  float seconds;  // 0 goes at the end of the first frame
  bool destroys;  // else switches off
};

class TimedTest : public WorldTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedTest, GoesAfterItsTime) {
  const TimedCase& c = GetParam();
  // The Ref tests false once the object is destroyed, so it can still be asked after the Lifetime
  // cases have removed it.
  const Ref<GameObject> thing = Thing();
  if (c.destroys) {
    thing->AddComponent<Lifetime>()->Time = c.seconds;
  } else {
    thing->AddComponent<SetAcitveState>()->time = c.seconds;
  }
  // The handle is tested first, because a destroyed object cannot be asked for ActiveSelf.
  const auto gone = [&] { return !thing || !thing->ActiveSelf(); };
  if (c.seconds > 0) {
    // The change has to fall in a window of three frames around the due one. With a time worth 100
    // frames, the object must still be there after 98 and be gone by 101, which leaves room for
    // rounding in the summed frame times.
    Step(Frames(c.seconds) - 2);
    EXPECT_FALSE(gone()) << "went early";
    Step(3);
  } else {
    Step();
  }
  EXPECT_TRUE(gone());
  if (!c.destroys) {
    EXPECT_TRUE(thing) << "switched off, not destroyed";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TimedTest,
                         ::testing::Values(TimedCase{"LifetimeOfTwoSeconds", 2, true},
                                           TimedCase{"LifetimeOfNothing", 0, true},
                                           TimedCase{"SwitchedOffAfterOneSecond", 1, false},
                                           TimedCase{"SwitchedOffAfterThree", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, SetActiveFalseSwitchesOffByName) {
  GameObject* thing = Thing();
  auto* state = thing->AddComponent<SetAcitveState>();
  // The delay is far longer than the single frame stepped, so only the call by name can have
  // switched the object off.
  state->time = 100;
  Step();
  state->CallByName("SetActiveFalse");
  EXPECT_FALSE(thing->ActiveSelf());
}

TEST_F(WorldTest, LooksAtItsTargetUpright) {
  GameObject* target = Thing("Target");
  target->transform()->SetPosition({10, 5, 0});
  auto* look = Thing()->AddComponent<LookAtTrosformingObj>();
  look->TargetPoint = target->transform();
  Step();
  // The looker stands at the origin, so the direction to the target is the target's position,
  // normalized. A right vector with no height shows that the object turned and pitched without
  // rolling.
  ExpectNear(look->transform()->Forward(), Vector3(10, 5, 0).Normalized(), 1e-4f);
  EXPECT_NEAR(look->transform()->Right().y, 0, 1e-4f) << "it rolled";
  // The second target lies straight behind, at the same height. The looker must turn to it on the
  // next frame, so aiming once at the start would fail here.
  target->transform()->SetPosition({0, 0, -3});
  Step();
  ExpectNear(look->transform()->Forward(), Vector3(0, 0, -1), 1e-4f);
}

TEST_F(WorldTest, APositionManagerLiftsOnce) {
  GameObject* thing = Thing();
  thing->transform()->SetPosition({1, 2, 3});
  thing->AddComponent<PositionManager>();
  // Five frames tell one lift of 10 from a lift per frame: y goes from 2 to 12, where repeating it
  // would reach 52.
  Step(5);
  ExpectNear(thing->transform()->Position(), Vector3(1, 12, 3));
}

struct SpinCase {
  const char* name;
  ObjectRotator::Axis axis;
  float degreesPerSecond;
  float seconds;
  Vector3 expected;  // local Euler angles, the others as placed (10, 20, 30)
};

class ObjectRotatorTest : public WorldTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(ObjectRotatorTest, SpinsOneAxisAndKeepsTheOthers) {
  const SpinCase& c = GetParam();
  GameObject* thing = Thing();
  // The turning axis does not continue from its placed angle, since the component's own angle
  // replaces it. Y was placed at 20 and ends at 90 after a second at 90 degrees, not at 110. The
  // other two angles must survive.
  thing->transform()->SetLocalEulerAngles({10, 20, 30});
  auto* rotator = thing->AddComponent<ObjectRotator>();
  rotator->RotateAxis = c.axis;
  rotator->RotarSpeed = c.degreesPerSecond;
  Step(Frames(c.seconds));
  const Quaternion expected = Quaternion::Euler(c.expected);
  // A quaternion and its negative are the same rotation, hence the absolute value. Comparing
  // rotations also avoids Euler angles that read differently for one pose. The threshold of 0.9999
  // allows an error of about 1.6 degrees.
  EXPECT_GT(std::abs(Quaternion::Dot(thing->transform()->LocalRotation(), expected)), 0.9999f);
  EXPECT_LT(std::abs(rotator->rotateDegree), 360) << "the angle grows without bound";
}

// The Z case turns 100 x 4 = 400 degrees, which wraps to 40. It is the case that exercises the
// bound on rotateDegree, as the other two stay well under a full turn.
INSTANTIATE_TEST_SUITE_P(
    Axes, ObjectRotatorTest,
    ::testing::Values(SpinCase{"Y", ObjectRotator::Axis::Y, 90, 1, {10, 90, 30}},
                      SpinCase{"ZPastAFullTurn", ObjectRotator::Axis::Z, 100, 4, {10, 20, 40}},
                      SpinCase{"XBackwards", ObjectRotator::Axis::X, -45, 1, {-45, 20, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, AsRotationTurnsByItsStepEveryFrame) {
  GameObject* thing = Thing();
  // The speed is degrees per frame and takes no account of frame time: ten frames of 3 make 30.
  thing->AddComponent<AS_rotation>()->Speed = {0, 3, 0};
  Step(10);
  EXPECT_GT(std::abs(Quaternion::Dot(thing->transform()->Rotation(), Quaternion::Euler(0, 30, 0))),
            0.9999f);
}

struct PitchCase {
  float set;
  float read;  // within [0, 360)
};

class TestRotationTest : public WorldTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(TestRotationTest, ReadsBackThePitchItWasGiven) {
  GameObject* thing = Thing();
  // The yaw of 40 is there to be kept, as setting the pitch must not disturb the other angles.
  thing->transform()->SetEulerAngles({0, 40, 0});
  auto* pitch = thing->AddComponent<TestRotation>();
  pitch->SetRotX(GetParam().set);
  EXPECT_NEAR(pitch->rotX(), GetParam().read, 1e-3f);
  EXPECT_NEAR(thing->transform()->EulerAngles().y, 40, 1e-3f);
}

// Negative pitches read back wrapped, so -30 comes out as 330.
INSTANTIATE_TEST_SUITE_P(Angles, TestRotationTest,
                         ::testing::Values(PitchCase{30, 30}, PitchCase{-30, 330}, PitchCase{0, 0}));

TEST_F(WorldTest, ARotaterHoldsAnotherObjectsPitch) {
  auto* pitch = Thing("Barrel")->AddComponent<TestRotation>();
  auto* driver = Thing("Driver")->AddComponent<Rotater>();
  driver->rotatee = pitch;
  driver->rotX = 20;
  Step();
  EXPECT_NEAR(pitch->rotX(), 20, 1e-3f);
  pitch->SetRotX(70);  // knocked off, put back on the next frame
  Step();
  EXPECT_NEAR(pitch->rotX(), 20, 1e-3f);
}

struct TurretCase {
  const char* name;
  float horizontal, vertical;
  float minLimit, maxLimit;
  float pitch;  // the gun's local x after one frame from 40
};

class RotateManagerTest : public WorldTest, public ::testing::WithParamInterface<TurretCase> {};

TEST_P(RotateManagerTest, TurnsWithTheStickAndHoldsThePitchWithinLimits) {
  const TurretCase& c = GetParam();
  GameObject* turret = Thing("Turret");
  // The gun is a child of the turret, so the stick's horizontal part turns both, while the pitch
  // shows only in the gun's local angles.
  GameObject* gun = Thing("Gun", turret->transform());
  gun->transform()->SetLocalEulerAngles({40, 0, 0});
  auto* manager = turret->AddComponent<RotateManager>();
  manager->_Gun = gun;
  manager->minVertLimit = c.minLimit;
  manager->maxVertLimit = c.maxLimit;
  TouchInput::SetAxis("Horizontal", c.horizontal);
  TouchInput::SetAxis("Vertical", c.vertical);
  Step(2);
  // Two frames of the stick, speed 5: the turret turns 10 x horizontal about the vertical.
  EXPECT_NEAR(manager->mouseX, -10 * c.horizontal, 1e-4f);
  EXPECT_GT(std::abs(Quaternion::Dot(turret->transform()->Rotation(),
                                     Quaternion::Euler(0, 10 * c.horizontal, 0))),
            0.9999f);
  EXPECT_NEAR(gun->transform()->LocalEulerAngles().x, c.pitch, 1e-2f);
}

// Pitches start from 40 and run for two frames. At vertical 0.1 that gives 40 + 2 x 2.5 = 45. At
// vertical 1 a frame adds 25, so the first already reaches 65 and is held to 60. Equal limits of
// 50 pin the gun there whichever way the stick points. With minimum 30 and maximum 10, the minimum
// wins.
INSTANTIATE_TEST_SUITE_P(
    Sticks, RotateManagerTest,
    ::testing::Values(TurretCase{"DefaultLimitsHoldFifty", 1, -1, 50, 50, 50},
                      TurretCase{"DefaultLimitsHoldFiftyUp", -0.5f, 1, 50, 50, 50},
                      // Each frame pitches by vertical x speed x speed: 0.1 x 25 = 2.5 degrees.
                      TurretCase{"WithinWideLimits", 0, 0.1f, 0, 80, 45},
                      TurretCase{"ClampedAtTheTop", 0, 1, 0, 60, 60},
                      TurretCase{"LimitsTheWrongWayRoundHoldTheLower", 0, 1, 30, 10, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, TheScreenPainterSkipsTheFirstMaterialAndFollowsChanges) {
  GameObject* model = Thing("Model");
  auto* customizer = model->AddComponent<PlayerCustomizer>();
  customizer->setAbleColor = Color::red();
  GameObject* body = Thing("Body", model->transform());
  MeshRenderer* renderer = Painted(body, 3);
  // With a single material there is nothing after the skipped first one, so the trim must stay
  // black.
  MeshRenderer* single = Painted(Thing("Trim", model->transform()), 1);
  single->gameObject()->AddComponent<SettingMaterialColor>();
  body->AddComponent<SettingMaterialColor>();
  Step();
  const auto& materials = renderer->sharedMaterials();
  EXPECT_EQ(materials[0]->MainColor(), Color::black());
  EXPECT_EQ(materials[1]->MainColor(), Color::red());
  EXPECT_EQ(materials[2]->MainColor(), Color::red());
  EXPECT_EQ(single->sharedMaterials()[0]->MainColor(), Color::black());
  customizer->setAbleColor = Color::green();
  Step();
  EXPECT_EQ(materials[2]->MainColor(), Color::green());
}

TEST_F(WorldTest, ThePlayPainterPaintsEveryMaterialOnce) {
  // The colour is set before the first frame because the painter takes it once, then ignores later
  // changes.
  PlayerSelection::playerColor = Color::blue();
  GameObject* form = Thing("Form");
  MeshRenderer* own = Painted(form, 2);
  MeshRenderer* part = Painted(Thing("Arm", form->transform()), 1);
  auto* painter = form->AddComponent<SettingMaterialColorGP>();
  Step();
  EXPECT_EQ(painter->colorDis, Color::blue());
  // One painter on the form gathers its own renderer and the one on its child, so the arm needs no
  // component.
  EXPECT_EQ(painter->rend.size(), 2u);
  for (const MeshRenderer* r : {own, part}) {
    for (const auto& m : r->sharedMaterials()) EXPECT_EQ(m->MainColor(), Color::blue());
  }
  PlayerSelection::playerColor = Color::green();
  Step();
  EXPECT_EQ(own->sharedMaterials()[0]->MainColor(), Color::blue()) << "it follows later changes";
}

// A character's form wears the colour saved for that character, on its body materials only;
// a saved colour it does not own (a hand-edited save) falls back to the free first colour.
struct SavedColourCase {
  const char* what;
  int selected;
  bool owned;
  Color worn;
  bool logged;
};

class SavedColourTest : public WorldTest, public ::testing::WithParamInterface<SavedColourCase> {};

TEST_P(SavedColourTest, ThePlayPainterWearsTheCharactersSavedColourOnItsBodyOnly) {
  const SavedColourCase& c = GetParam();
  SaveData::Instance = std::make_unique<SaveData>();
  PlayerSaveableAttributes first, second;
  // A true flag marks a colour that is still to be bought, so the third entry is the inverse of
  // owned. The first is false, which makes it the free colour to fall back on.
  second.colors = {false, true, !c.owned};
  second.SelectedColor = c.selected;
  SaveData::Instance->players = {first, second};
  GameObject* form = Thing("Form");
  MeshRenderer* renderer = Painted(form, 2);  // "M0" the body, "M1" the glass
  auto* painter = form->AddComponent<SettingMaterialColorGP>();
  // Index 1 picks the second saved player, the only one given colours here.
  painter->character = 1;
  painter->colors = {Color::red(), Color::green(), Color::blue()};
  painter->bodyMaterials = {"M0"};
  Step();
  EXPECT_EQ(renderer->sharedMaterials()[0]->MainColor(), c.worn) << c.what;
  EXPECT_EQ(renderer->sharedMaterials()[1]->MainColor(), Color::black()) << c.what << ": glass keeps its colour";
  EXPECT_EQ(log.Contains("SettingMaterialColorGP: the saved colour"), c.logged) << c.what;
  // The save is static and the fixture does not clear it, so it is dropped here before another
  // test can paint from it.
  SaveData::Instance.reset();
}

// Index 2 is blue when owned. Unowned, it falls back to red, the first colour, and logs. Index 7
// is outside the three colours and ends the same way, although its case counts as owned.
INSTANTIATE_TEST_SUITE_P(Saves, SavedColourTest,
                         ::testing::Values(SavedColourCase{"an owned colour", 2, true, Color::blue(), false},
                                           SavedColourCase{"a colour still for sale", 2, false, Color::red(), true},
                                           SavedColourCase{"no such colour", 7, true, Color::red(), true}));

TEST_F(WorldTest, ReportsComingIntoAndGoingOutOfView) {
  Thing("Camera")->AddComponent<Camera>();
  GameObject* thing = Thing();
  thing->transform()->SetPosition({0, 0, 10});
  // The object needs something drawn before it can come into view. The camera looks along +z from
  // the origin, so z = 10 is in front of it and z = -10 behind.
  Painted(thing, 1);
  thing->AddComponent<ActiveDeactive>();
  Step();
  EXPECT_EQ(log.Count("Visible"), 1u);
  thing->transform()->SetPosition({0, 0, -10});
  Step();
  EXPECT_EQ(log.Count("Invisible"), 1u);
}

}  // namespace
}  // namespace iron::testing
