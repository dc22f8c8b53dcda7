/*
 * Checks what an enemy's eyes find, first the bare cone test and then the timed search with real
 * targets. The cone cases call InCone directly and need no step. The search cases build eyes and
 * targets, step the scene, and read Target, LookAt or visibleTargets. They rely on the search
 * keeping a single target until its range is empty, and on walls counting in list mode alone.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyFixture.h"

namespace iron::testing {
namespace {

// The eyes stand at the origin unturned, facing +z, so a point's bearing can be read from its x
// and z.
struct ConeCase {
  const char* what;
  float viewAngle;
  Vector3 point;
  bool seen;
};

class ConeTest : public EngineTest, public ::testing::WithParamInterface<ConeCase> {};

TEST_P(ConeTest, SeenOnlyStrictlyInsideHalfTheAngle) {
  const ConeCase& c = GetParam();
  GameObject* eyes = scene().CreateGameObject("Eyes");
  auto* view = eyes->AddComponent<FieldOfView>();
  view->viewAngle = c.viewAngle;
  EXPECT_EQ(view->InCone(c.point), c.seen) << c.what;
}

// A bearing must be strictly less than half the angle. The point (3, 0, 3) lies at 45 degrees: 90
// / 2 = 45 misses it, 90.01 / 2 = 45.005 takes it. For the same reason an angle of 0 excludes even
// 0 degrees and 360 excludes 180.
INSTANTIATE_TEST_SUITE_P(
    Bearings, ConeTest,
    ::testing::Values(ConeCase{"exactly half of 180 to the side", 180, {5, 0, 0}, false},
                      ConeCase{"just inside half of 180", 180, {5, 0, 0.01f}, true},
                      ConeCase{"exactly half of 90", 90, {3, 0, 3}, false},
                      ConeCase{"a hair wider than 90", 90.01f, {3, 0, 3}, true},
                      ConeCase{"no opening sees nothing ahead", 0, {0, 0, 4}, false},
                      ConeCase{"a full turn still misses straight behind", 360, {0, 0, -4}, false},
                      ConeCase{"on top of the eyes counts as ahead", 10, {0, 0, 0}, true}));

class FieldOfViewTest : public EnemyTest {
 protected:
  // The reach is 20 m and the half angle 60 degrees; the distances in the tests below are chosen
  // against these. Layer 15 is the obstacle layer that Wall() uses.
  FieldOfView* MakeEyes(bool single = true) {
    GameObject* eyes = scene().CreateGameObject("Eyes");
    auto* view = eyes->AddComponent<FieldOfView>();
    view->viewAngle = 120;
    view->viewRadius = 20;
    view->targetMask = kPlayerMask;
    view->obstacleMask = 1 << 15;
    view->GiveSingleTarget = single;
    return view;
  }
  GameObject* Wall(Vector3 at) {
    GameObject* wall = scene().CreateGameObject("Wall");
    wall->SetLayer(15);
    wall->transform()->SetPosition(at);
    wall->AddComponent<BoxCollider>()->SetSize({6, 4, 0.5f});
    return wall;
  }
};

TEST_F(FieldOfViewTest, FindsTheTargetAndItsAimPointAfterTheFirstInterval) {
  FieldOfView* view = MakeEyes();
  GameObject* target = MakeTarget({0, 0, 10});
  EXPECT_FALSE(view->Target);
  Step();
  EXPECT_EQ(view->Target.get(), target->transform());
  ASSERT_TRUE(view->LookAt);
  EXPECT_EQ(view->LookAt->gameObject()->name, "LookAt");
}

TEST_F(FieldOfViewTest, TargetOutsideTheConeButInRangeStaysUntilNothingIsInRange) {
  FieldOfView* view = MakeEyes();
  GameObject* target = MakeTarget({0, 0, 10});
  Step();
  ASSERT_EQ(view->Target.get(), target->transform());
  // Ten metres behind is out of the cone but within the 20 m radius, so the old target is kept. At
  // 40 m nothing is in range and it is dropped.
  target->transform()->SetPosition({0, 0, -10});
  Step(3);
  EXPECT_EQ(view->Target.get(), target->transform());
  target->transform()->SetPosition({0, 0, -40});
  Step(3);
  EXPECT_FALSE(view->Target);
  // The aim point outlives the target: shooters clear it themselves.
  EXPECT_TRUE(view->LookAt);
}

TEST_F(FieldOfViewTest, ADisabledSearchKeepsItsResults) {
  FieldOfView* view = MakeEyes();
  GameObject* target = MakeTarget({0, 0, 10});
  Step();
  view->SetEnabled(false);
  // At 60 m a running search would clear the target, so its staying shows that the search no
  // longer runs.
  target->transform()->SetPosition({0, 0, -60});
  Step(5);
  EXPECT_EQ(view->Target.get(), target->transform());
}

TEST_F(FieldOfViewTest, WallsHideTargetsOnlyInListMode) {
  FieldOfView* single = MakeEyes(true);
  FieldOfView* list = MakeEyes(false);
  GameObject* hidden = MakeTarget({0, 0, 12});
  GameObject* open = MakeTarget({6, 0, 6});
  // The wall spans x from -3 to 3 at z = 6 and cuts the line to the target at z = 12. The line to
  // (6, 0, 6) passes that depth at about x = 6, clear of the wall's edge.
  Wall({0, 1, 6});
  Step(2);
  ASSERT_EQ(list->visibleTargets.size(), 1u);
  EXPECT_EQ(list->visibleTargets[0].get(), open->transform());
  // Both targets are valid in single mode, so the test does not depend on which one the search
  // meets first.
  EXPECT_TRUE(single->Target.get() == hidden->transform() ||
              single->Target.get() == open->transform());
  // Now in range but behind the eyes, the open target leaves the list empty. Single mode must
  // settle on the hidden one, wall or not.
  open->transform()->SetPosition({0, 0, -15});
  Step(2);
  EXPECT_TRUE(list->visibleTargets.empty());
  EXPECT_EQ(single->Target.get(), hidden->transform());
}

}  // namespace
}  // namespace iron::testing
