// Ray casts, sphere casts, line casts and overlaps: masks, order, the trigger option, what a
// hit carries, and queries that cannot hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsQueries.h"

namespace iron::testing {
namespace {

// Along +x from the origin: a trigger at 2, a crate on layer 8 at 4, a body at 6 and a wall
// on "Ignore Raycast" at 8.
class QueryTest : public PhysicsTest {
 protected:
  // The distances in the tests follow from the faces of these shapes along x: the trigger spans
  // 1.5 to 2.5, the layer-8 crate 3.5 to 4.5, the ball 5.5 to 6.5 and the wall 7.5 to 8.5. Moving
  // or resizing one shifts the expected values below.
  QueryTest() {
    Zone("Trigger", {2, 0, 0}, {1, 1, 1});
    Crate("Layer8", {4, 0, 0}, false)->SetLayer(8);
    GameObject* body = Ball("Body", {6, 0, 0});
    // Being kinematic keeps the ball on the axis when a test steps the world; gravity would
    // otherwise pull it out of the line of the rays.
    BodyOf(body)->SetIsKinematic(true);
    Crate("Ignored", {8, 0, 0}, false)->SetLayer(Physics::IgnoreRaycastLayer);
  }
  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    // The order of the hits is kept on purpose, since RaycastAll is tested for it.
    for (const auto& h : hits) out.push_back(h.collider->gameObject()->name);
    return out;
  }
};

struct CastCase {
  const char* name;
  std::int32_t mask;
  QueryTriggerInteraction triggers;
  const char* firstHit;  // "" for none
};

class RayMaskTest : public QueryTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(RayMaskTest, FirstHitHonoursMaskAndTriggerOption) {
  const CastCase& c = GetParam();
  RaycastHit hit;
  // The ray runs 100 along the axis on which all four shapes are centred, so the mask and the
  // trigger option alone decide which one comes first.
  const bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, c.mask, c.triggers);
  EXPECT_EQ(found, *c.firstHit != '\0') << c.name;
  // The collider is read only after a hit, because a miss gives the test nothing to look at there.
  if (found) {
    EXPECT_EQ(hit.collider->gameObject()->name, c.firstHit) << c.name;
  }
  RaycastHit swept;
  // A thin sphere on the same path has to agree with the ray, which shows that both kinds of cast
  // apply the mask and the trigger option alike.
  const bool sweptFound =
      Physics::SphereCast({0, 0, 0}, 0.1f, {1, 0, 0}, swept, 100, c.mask, c.triggers);
  EXPECT_EQ(sweptFound, found) << c.name;
  if (sweptFound) {
    EXPECT_EQ(swept.collider->gameObject()->name, c.firstHit) << c.name;
  }
}

// A mask holds one bit per layer, so this is the default mask with bit 8 cleared.
constexpr std::int32_t kNotLayer8 = Physics::DefaultRaycastLayers & ~(1 << 8);
// IgnoreRaycastLayer is a layer number, as SetLayer takes it, and has to be shifted to become a
// mask.
constexpr std::int32_t kOnlyIgnored = 1 << Physics::IgnoreRaycastLayer;

INSTANTIATE_TEST_SUITE_P(
    Masks, RayMaskTest,
    ::testing::Values(
        CastCase{"DefaultSeesTriggers", Physics::DefaultRaycastLayers,
                 QueryTriggerInteraction::UseGlobal, "Trigger"},
        CastCase{"IgnoringTriggers", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore,
                 "Layer8"},
        CastCase{"MaskSkipsLayer8", kNotLayer8, QueryTriggerInteraction::Ignore, "Body"},
        CastCase{"OnlyIgnoreRaycast", kOnlyIgnored, QueryTriggerInteraction::Collide, "Ignored"},
        CastCase{"NoLayers", 0, QueryTriggerInteraction::Collide, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, HitCarriesPointNormalDistanceColliderBodyAndTransform) {
  RaycastHit hit;
  // The ray drops from y = 5 onto the ball of radius 0.5 centred at y = 0. It meets the top at 0.5
  // after 5 - 0.5 = 4.5, where the normal points straight up.
  ASSERT_TRUE(Physics::Raycast({6, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  GameObject* body = GameObject::Find("Body");
  EXPECT_EQ(hit.collider.get(), body->GetComponent<SphereCollider>());
  EXPECT_EQ(hit.rigidbody.get(), BodyOf(body));
  EXPECT_EQ(hit.transform.get(), body->transform());
  // The same hit is used again, so the body of the first hit must be overwritten with null and not
  // left behind.
  ASSERT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody.get(), nullptr) << "static";
  // With no rigid body to name, the transform is that of the collider's own object.
  EXPECT_EQ(hit.transform.get(), GameObject::Find("Layer8")->transform());
}

TEST_F(QueryTest, RaycastAllReturnsEveryHitNearestFirst) {
  // Casting back from x = 20 reverses the order in which the fixture created the objects, so a
  // list in creation order would fail. AllLayers is needed for "Ignored" to appear.
  const auto all = Physics::RaycastAll({20, 0, 0}, {-1, 0, 0}, 100, Physics::AllLayers);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Ignored", "Body", "Layer8", "Trigger"}));
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                             [](const auto& a, const auto& b) { return a.distance < b.distance; }));
  // A length of 5 passes the layer-8 crate's face at 3.5 but stops short of the ball's at 5.5.
  EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 5)),
            (std::vector<std::string>{"Trigger", "Layer8"}))
      << "the distance limit and the default mask";
}

TEST_F(QueryTest, DistanceLimitsAndLinecast) {
  // The trigger's near face is at 1.5, so 1.4 falls just short and 1.6 just reaches it. Triggers
  // count here by default.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1.4f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1.6f));
  EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {3, 0, 0}));
  // The segment ends at x = 1, half a unit before the trigger.
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {1, 0, 0}));
  RaycastHit hit;
  // Coming from x = 10, the line first meets the far face of the wall, at 8 + 0.5 = 8.5.
  ASSERT_TRUE(Physics::Linecast({10, 0, 0}, {0, 0, 0}, hit, Physics::AllLayers));
  EXPECT_EQ(hit.collider->gameObject()->name, "Ignored");
  EXPECT_NEAR(hit.point.x, 8.5f, 1e-3f);
}

TEST_F(QueryTest, DegenerateQueriesFindNothing) {
  RaycastHit hit;
  // NaN is tried in the origin, in the direction and as a radius. The casts start where a valid
  // one along +x would meet the trigger, so a miss comes from the bad argument and not from an
  // empty path.
  const float nan = std::nanf("");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, -1));
  EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {1, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, nan, 0}, hit));
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, Vector3::zero()).empty());
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::zero(), hit));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit, -2));
  // A sphere cast of radius 0 is refused and does not fall back to a ray cast.
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.0f, {1, 0, 0}, hit));
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 0}));
  // The point is the middle of the trigger, so a valid radius would find it.
  EXPECT_TRUE(Physics::OverlapSphere({2, 0, 0}, -1).empty());
  EXPECT_TRUE(Physics::OverlapSphere({2, 0, 0}, nan).empty());
}

TEST_F(QueryTest, SphereCastMeetsWhatTheRayMisses) {
  // The crate's top is at y = 0.5. A ray at 0.8 passes 0.3 above it, while a sphere of radius 0.5
  // on the same line reaches down to 0.3 and must touch it.
  RaycastHit hit;
  // Passing 0.3 m beside the layer-8 crate's edge.
  EXPECT_FALSE(Physics::Raycast({0, 0.8f, 0}, {1, 0, 0}, hit, 5, 1 << 8));
  ASSERT_TRUE(Physics::SphereCast({0, 0.8f, 0}, 0.5f, {1, 0, 0}, hit, 5, 1 << 8));
  EXPECT_EQ(hit.collider->gameObject()->name, "Layer8");
  EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);
  // The sphere touches the upper edge at x = 3.5 when its centre is 0.3 above and sqrt(0.25 -
  // 0.09) = 0.4 before it, so it has travelled about 3.1.
  EXPECT_GT(hit.distance, 3.0f);
  EXPECT_LT(hit.distance, 3.6f);
}

TEST_F(QueryTest, AQueryCanPassByOneBody) {
  // A ball starting inside the kinematic body at 6 and sweeping on through it: the body is
  // hit at once unless the query passes it by, when the wall behind it is found instead.
  GameObject* body = GameObject::Find("Body");
  // This test calls the query object directly because the Query it takes can name a body to pass
  // by.
  PhysicsQueries world(scene().GetSystem<PhysicsWorld>());
  RaycastHit hit;
  const PhysicsWorld::Query plain{Physics::AllLayers, false};
  // The start at 5.9 lies inside the ball, which spans 5.5 to 6.5, so this also shows that a sweep
  // beginning in overlap reports a hit.
  ASSERT_TRUE(world.SphereCast({5.9f, 0, 0}, 0.1f, {1, 0, 0}, 5, plain, &hit));
  EXPECT_EQ(hit.collider->gameObject(), body);
  const PhysicsWorld::Query passing{Physics::AllLayers, false, BodyOf(body)};
  // With the ball passed by, the sphere of radius 0.1 reaches the wall's face at 7.5 after 7.5 -
  // 0.1 - 5.9 = 1.5, well within the length of 5.
  ASSERT_TRUE(world.SphereCast({5.9f, 0, 0}, 0.1f, {1, 0, 0}, 5, passing, &hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Ignored");
}

TEST_F(QueryTest, OverlapSphereHonoursMaskAndTriggers) {
  auto names = [](std::vector<Collider*> found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject()->name);
    // Sorting the names frees the checks from the order in which an overlap returns its colliders.
    std::sort(out.begin(), out.end());
    return out;
  };
  using Names = std::vector<std::string>;
  // The sphere covers x from 1.8 to 4.2, which reaches into the trigger (up to 2.5) and the crate
  // (from 3.5) but not the ball.
  EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 1.2f)), (Names{"Layer8", "Trigger"}));
  EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 1.2f, Physics::DefaultRaycastLayers,
                                         QueryTriggerInteraction::Ignore)),
            (Names{"Layer8"}));
  EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 1.2f, ~(1 << 8))), (Names{"Trigger"}));
  // Here the sphere covers 5.8 to 8.2 and touches both the ball and the wall, so only the mask
  // decides whether the wall is returned.
  EXPECT_EQ(names(Physics::OverlapSphere({7, 0, 0}, 1.2f)), (Names{"Body"}))
      << "the default mask leaves out Ignore Raycast";
  EXPECT_EQ(names(Physics::OverlapSphere({7, 0, 0}, 1.2f, Physics::AllLayers)),
            (Names{"Body", "Ignored"}));
  EXPECT_TRUE(Physics::OverlapSphere({3, 3, 0}, 1.0f).empty());
}

TEST_F(QueryTest, OverlapSphereIntoRefillsTheCallersList) {
  // The stale entries show that the call replaces the contents: had it appended, the size would be
  // 4 and not 1.
  std::vector<Collider*> found(3, nullptr);  // what a caller's last query left
  EXPECT_EQ(Physics::OverlapSphereInto({3, 0, 0}, 1.2f, found, Physics::DefaultRaycastLayers,
                                       QueryTriggerInteraction::Ignore),
            1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject()->name, "Layer8");
  EXPECT_EQ(Physics::OverlapSphereInto({3, 0, 0}, 1.2f, found), 2) << "triggers by default";
  EXPECT_EQ(Physics::OverlapSphereInto({3, 3, 0}, 1.0f, found), 0);
  EXPECT_TRUE(found.empty());
  // The list was just emptied, so it is filled again to prove that the refused query clears it.
  found.assign(2, nullptr);
  EXPECT_EQ(Physics::OverlapSphereInto({2, 0, 0}, std::nanf(""), found), 0);
  EXPECT_TRUE(found.empty()) << "a query refused still empties the list";
}

TEST_F(QueryTest, LayerIsReadAtQueryTime) {
  // The layer changes after the collider was set up and no step follows, so the query has to see
  // the new value by itself.
  GameObject::Find("Layer8")->SetLayer(0);
  EXPECT_TRUE(
      Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, kNotLayer8, QueryTriggerInteraction::Ignore));
  RaycastHit hit;
  Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, kNotLayer8, QueryTriggerInteraction::Ignore);
  EXPECT_EQ(hit.collider->gameObject()->name, "Layer8");
  // A body that moves onto a layer a query leaves out is passed by whole.
  GameObject::Find("Body")->SetLayer(8);
  // The sphere touches the ball and the wall. Neither is on layer 0 now, and the next line finds
  // the ball on its new layer.
  EXPECT_TRUE(Physics::OverlapSphere({7, 0, 0}, 1.2f, 1 << 0).empty());
  EXPECT_FALSE(Physics::OverlapSphere({7, 0, 0}, 1.2f, 1 << 8).empty());
}

TEST_F(QueryTest, QueriesSeeWhatMovedSinceTheLastStep) {
  Crate("New", {0, 0, 5}, false);
  // The crate's near face is at z = 4.5, within the length of 10, and must be found although the
  // world has not stepped since it was added.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10)) << "added before any step";
  GameObject::Find("New")->transform()->SetPosition({0, 10, 5});
  Step();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10)) << "moved away";
}

TEST_F(QueryTest, CompoundChildrenAreHitAsThemselves) {
  GameObject* ship = Crate("Ship", {0, 0, 10});
  BodyOf(ship)->SetIsKinematic(true);
  // The wing gets a collider but no Rigidbody, which makes it part of the ship's body.
  GameObject* wing = scene().CreateGameObject("Wing", ship->transform());
  wing->transform()->SetLocalPosition({3, 0, 0});
  wing->AddComponent<BoxCollider>();
  wing->SetLayer(9);
  RaycastHit hit;
  // The wing is centred at x = 3 in the world, and the ship's own box ends at 0.5, so this ray can
  // meet only the wing.
  ASSERT_TRUE(Physics::Raycast({3, 5, 10}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider.get(), wing->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody.get(), BodyOf(ship));
  EXPECT_EQ(hit.transform.get(), ship->transform());
  // The body's layer does not stand in for its children's: masking out layer 9 hides the wing,
  // while the ship's own box is still hit on the next line.
  EXPECT_FALSE(Physics::Raycast({3, 5, 10}, {0, -1, 0}, 10, ~(1 << 9))) << "the wing's own layer";
  EXPECT_TRUE(Physics::Raycast({0, 5, 10}, {0, -1, 0}, 10, ~(1 << 9)));
}

// A trigger below a rigid body moves with it but is a body of its own: a hit on it names the
// trigger, the rigid body, and the rigid body's transform, as a hit on a solid child does.
TEST_F(QueryTest, ATriggerBelowABodyIsHitAsPartOfThatBody) {
  GameObject* ship = Crate("Ship", {0, 0, 10});
  BodyOf(ship)->SetIsKinematic(true);
  GameObject* sensor = scene().CreateGameObject("Sensor", ship->transform());
  sensor->transform()->SetLocalPosition({3, 0, 0});
  sensor->AddComponent<BoxCollider>()->SetIsTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 10}, {0, -1, 0}, hit, 10, Physics::AllLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider.get(), sensor->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody.get(), BodyOf(ship));
  EXPECT_EQ(hit.transform.get(), ship->transform());
  // Destroying the parent has to take the trigger's separate body out of the world at once; no
  // step runs before the next query.
  DestroyImmediate(ship);
  EXPECT_FALSE(Physics::Raycast({3, 5, 10}, {0, -1, 0}, 10, Physics::AllLayers,
                                QueryTriggerInteraction::Collide));
}

TEST_F(QueryTest, SceneWithoutPhysicsFindsNothing) {
  // Loading a scene with an empty builder replaces the fixture's objects, so there is nothing that
  // would need a physics world.
  engine().Scenes().Register("Empty", 1, [](Scene&) {});
  engine().Scenes().LoadNow("Empty");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
  // The ray cast above must not create the world as a side effect.
  EXPECT_EQ(scene().FindSystem<PhysicsWorld>(), nullptr);
}

}  // namespace
}  // namespace iron::testing
