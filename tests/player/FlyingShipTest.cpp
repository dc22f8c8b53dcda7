// Flying ships and carriers against the gameplay controller: feelers that turn a ship round
// what is ahead, the firing distance and rhythm, the air kill paid once on a lethal frame, and
// a carrier's drop cycle under the enemy cap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HandlerFixture.h"
#include "enemies/FlyingAIPathfinding.h"
#include "enemies/SpaceShipHeath.h"
#include "platform/core/Time.h"
#include "platform/packages/Launcher.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/WorldSpaceBar.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "player/EnemySpawner.h"
#include "support/VectorExpect.h"

namespace iron::testing {
namespace {

// Counts the shots the ship asks of its weapon.
class CountingLauncher : public Launcher {
 public:
  // The tests compare this with exact counts, so a second request in the same burst shows up as a
  // failure, not just a missing one.
  int shots = 0;
  bool Fire() override {
    ++shots;
    return true;
  }
};

// Base for the ship tests. Its constructor runs one step on the scene the handler fixture has
// built, so a derived constructor or test body can add ships around a robot already standing at
// its start point.
class ShipTest : public HandlerTest {
 protected:
  ShipTest() {
    Step();  // the controller places the robot at its start point
    // Read after the step, because the robot is moved during it. Every ship, wall and ground
    // position below is an offset from this point, so reading it earlier would shift them all away
    // from the player.
    playerAt = robot->transform()->Position();
  }

  // Builds a ship with a tag, a layer, a collider of radius 1 and the flight script, facing +Z
  // unless told otherwise. The body is kinematic, so gravity and contacts don't move it and any
  // displacement a test measures comes from the flight code.
  FlyingAIPathfinding* Ship(Vector3 at, Quaternion facing = Quaternion::identity()) {
    GameObject* ship = scene().CreateGameObject("Ship");
    ship->SetTag("SpaceShip");
    ship->SetLayer(13);
    ship->transform()->SetPosition(at);
    ship->transform()->SetRotation(facing);
    ship->AddComponent<Rigidbody>()->SetIsKinematic(true);
    ship->AddComponent<SphereCollider>()->SetRadius(1);
    auto* flight = ship->AddComponent<FlyingAIPathfinding>();
    return flight;
  }

  // Takes a world-space centre and the full edge lengths, not half extents: a size of 1 along z
  // reaches 0.5 to each side of the centre.
  GameObject* Wall(Vector3 center, Vector3 size) {
    GameObject* wall = Object("Building");
    wall->SetLayer(15);
    wall->transform()->SetPosition(center);
    wall->AddComponent<BoxCollider>()->SetSize(size);
    return wall;
  }

  // The gun on its own mount, as the ships carry it: it turns to aim, the ship does not.
  CountingLauncher* Gun(FlyingAIPathfinding* ship) {
    GameObject* mount = Object("Gun", true, ship->transform());
    return mount->AddComponent<CountingLauncher>();
  }

  // The robot's position after its first step, which the fixture's single start point fixes at (5,
  // 0, 7).
  Vector3 playerAt;
};

// ---- Feelers ------------------------------------------------------------------------------

struct FeelerCase {
  const char* label;
  // Which of the four feelers report something ahead; those not named in a row stay false.
  FlyingAIPathfinding::Feelers hits;
  Vector3 turn;  // x pitch, y yaw
};

// Needs no scene, since the steering choice is a static function of the four flags alone.
class FeelerTableTest : public ::testing::TestWithParam<FeelerCase> {};

// Each axis is settled on its own. Left gives pitch +1 and right -1, and left wins if both are
// set; up gives yaw -1 and down +1, and up wins. Left with up therefore yields (1, -1, 0).
TEST_P(FeelerTableTest, LeftWinsOverRightAndUpOverDown) {
  ExpectNear(FlyingAIPathfinding::Avoidance(GetParam().hits), GetParam().turn, 1e-6f);
}

// The rows with opposite feelers set are the ones that pin the precedence; a plain sum would
// cancel them to zero.
INSTANTIATE_TEST_SUITE_P(
    Steering, FeelerTableTest,
    ::testing::Values(FeelerCase{"clear", {}, {0, 0, 0}},
                      FeelerCase{"left", {.left = true}, {1, 0, 0}},
                      FeelerCase{"right", {.right = true}, {-1, 0, 0}},
                      FeelerCase{"both sides", {.left = true, .right = true}, {1, 0, 0}},
                      FeelerCase{"up", {.up = true}, {0, -1, 0}},
                      FeelerCase{"down", {.down = true}, {0, 1, 0}},
                      FeelerCase{"up and down", {.up = true, .down = true}, {0, -1, 0}},
                      FeelerCase{"left and up", {.left = true, .up = true}, {1, -1, 0}},
                      FeelerCase{"everything", {true, true, true, true}, {1, -1, 0}}),
    [](const auto& info) {
      std::string name = info.param.label;
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "both
      // sides" becomes "both_sides". Labels must stay unique after this replacement.
      for (char& c : name) c = c == ' ' ? '_' : c;
      return name;
    });

// A building that covers only some of the four feelers turns the ship the way those feelers
// ask, at 5 degrees a second; with nothing ahead it keeps heading for the player.
struct WallCase {
  const char* label;
  Vector3 center, size;  // relative to the ship, which faces +Z
  // A direction per axis, not an angle; the test scales it by 5 degrees a second and the length of
  // one step.
  Vector3 turn;
};

// The scene fixture is not a parameterised test itself, so the parameter interface is mixed in
// beside it. The firing range and drop cap tests do the same.
class FeelerWallTest : public ShipTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(FeelerWallTest, TurnsAboutItsOwnAxes) {
  const WallCase& c = GetParam();
  // Far from the player, on the player's height, heading straight at the player.
  const Vector3 start = playerAt + Vector3(0, 0, -200);
  // At 200 m the ship is far outside the 30 m firing distance, so it flies and steers and doesn't
  // stop to shoot.
  FlyingAIPathfinding* ship = Ship(start);
  // A zero size stands for no wall at all, as in the first row.
  if (c.size != Vector3::zero()) Wall(start + c.center, c.size);
  const Quaternion before = ship->transform()->Rotation();
  Step();
  // Multiplying the turn on the right applies it about the ship's own axes; on the left it would
  // turn about the world's. The product in brackets is the angle covered in one step.
  const Quaternion expected = before * Quaternion::Euler(c.turn * (5 * Time::kFixedDeltaTime));
  const Quaternion after = ship->transform()->Rotation();
  // Forward alone would not notice a roll, so up is compared as well; two directions together fix
  // the whole orientation.
  ExpectNear(after * Vector3::forward(), expected * Vector3::forward(), 2e-5f);
  ExpectNear(after * Vector3::up(), expected * Vector3::up(), 2e-5f);
  const Vector3 moved = ship->transform()->Position() - start;
  EXPECT_NEAR(moved.Magnitude(), 10 * Time::kFixedDeltaTime, 1e-3f) << "flies on at 10 m/s";
}

// Near faces decide the first rows: a centre at 25 with thickness 1 starts at 24.5, out of reach,
// while one at 10 starts at 9.5 and is felt. The side walls are 4 wide and centred 2.1 off the
// axis, so the left one spans -4.1 to -0.1 and stays clear of the right feeler. The ledge and the
// kerb do the same vertically.
INSTANTIATE_TEST_SUITE_P(
    Walls, FeelerWallTest,
    ::testing::Values(WallCase{"nothing ahead", {}, {}, {0, 0, 0}},
                      WallCase{"wall beyond the feelers", {0, 0, 25}, {20, 20, 1}, {0, 0, 0}},
                      WallCase{"wall ahead", {0, 0, 10}, {20, 20, 1}, {1, -1, 0}},
                      WallCase{"wall on the left", {-2.1f, 0, 10}, {4.0f, 20, 1}, {1, 0, 0}},
                      WallCase{"wall on the right", {2.1f, 0, 10}, {4.0f, 20, 1}, {-1, 0, 0}},
                      WallCase{"ledge above", {0, 2.1f, 10}, {20, 4.0f, 1}, {0, -1, 0}},
                      WallCase{"kerb below", {0, -2.1f, 10}, {20, 4.0f, 1}, {0, 1, 0}}),
    [](const auto& info) {
      std::string name = info.param.label;
      for (char& c : name) c = c == ' ' ? '_' : c;
      return name;
    });

// ---- Firing distance ----------------------------------------------------------------------

struct RangeCase {
  // Metres straight behind the player along z, at the player's height.
  float distance;
  bool fires;
};

class FiringRangeTest : public ShipTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(FiringRangeTest, StopsAndFiresWithinThirtyMetres) {
  // Side on to the player: a ship in range turns to face it at once.
  FlyingAIPathfinding* ship = Ship(playerAt + Vector3(0, 0, -GetParam().distance),
                                   Quaternion::Euler(0, 90, 0));
  // Mounted before the step, since the first shot is expected within that very step.
  auto* gun = Gun(ship);
  const Vector3 start = ship->transform()->Position();
  Step();
  if (!GetParam().fires) {
    EXPECT_FALSE(ship->IsFiring());
    EXPECT_EQ(gun->shots, 0);
    // Proves the ship is still under way; not firing alone would also hold for a ship that had
    // stopped.
    EXPECT_GT(Vector3::Distance(ship->transform()->Position(), start), 0.1f) << "flies on";
    return;
  }
  EXPECT_TRUE(ship->IsFiring());
  EXPECT_EQ(gun->shots, 1);
  ExpectNear(ship->transform()->Position(), start, 1e-4f);
  // The ship started at yaw 90, looking along +X, and the player lies along +Z, so a single step
  // must have turned it the full quarter.
  ExpectNear(ship->transform()->Forward(), Vector3(0, 0, 1), 1e-4f);
  // The first shot fell in the first step, so the next is due 3 s later. The extra 0.05 s absorbs
  // step rounding, and the following 3 s end just past the third shot.
  StepSeconds(3.05f);
  EXPECT_EQ(gun->shots, 2) << "one shot every 3 s";
  StepSeconds(3.0f);
  EXPECT_EQ(gun->shots, 3);
  ExpectNear(ship->transform()->Position(), start, 1e-3f);  // holds while firing
}

// The limit is inclusive: 30 fires and 30.1 does not. With the player at z 7 the ship at 30 m
// stands at z -23, which a float holds exactly, so the edge row doesn't hang on rounding.
INSTANTIATE_TEST_SUITE_P(Range, FiringRangeTest,
                         ::testing::Values(RangeCase{10, true}, RangeCase{30, true},
                                           RangeCase{30.1f, false}, RangeCase{60, false}));

TEST_F(ShipTest, FiringStopsWhenThePlayerGetsAwayAndStartsAfreshOnReturn) {
  FlyingAIPathfinding* ship = Ship(playerAt + Vector3(0, 0, -20));
  auto* gun = Gun(ship);
  Step();
  // Everything after this counts on from one shot, so the test stops here if the first never came.
  ASSERT_EQ(gun->shots, 1);
  robot->transform()->SetPosition(playerAt + Vector3(0, 0, 200));
  Step();
  EXPECT_FALSE(ship->IsFiring());
  // Longer than the 3 s between shots, so a firing loop that was still running would have shot
  // again by now.
  StepSeconds(4);
  EXPECT_EQ(gun->shots, 1) << "no shots out of range";
  // Uses the ship's present position, because it has been flying after the player for the last 4
  // s. Five metres ahead is well inside the firing distance.
  robot->transform()->SetPosition(ship->transform()->Position() + Vector3(0, 0, 5));
  Step();
  EXPECT_EQ(gun->shots, 2) << "a fresh loop fires at once";
}

// The ship starts 30 m above and 100 m behind, about 104 m away, so it flies for the whole second.
// Ending between 12 and 25 m above the player shows it descends, but gradually.
TEST_F(ShipTest, EasesTowardThePlayersHeight) {
  FlyingAIPathfinding* ship = Ship(playerAt + Vector3(0, 30, -100));
  StepSeconds(1);
  const float height = ship->transform()->Position().y - playerAt.y;
  EXPECT_LT(height, 25.0f);
  EXPECT_GT(height, 12.0f) << "eases, never drops at once";
}

TEST_F(ShipTest, CarrierFliesToItsPointNeverFiresAndHoldsWhileDropping) {
  GameObject* point = Object("Spawn Point");
  point->transform()->SetPosition(playerAt + Vector3(0, 25, 100));
  FlyingAIPathfinding* carrier = Ship(playerAt + Vector3(0, 25, 0));
  // With this set the ship heads for target in place of the player, and both are assigned before
  // the first step.
  carrier->enemySpawner = true;
  carrier->target = point->transform();
  auto* gun = Gun(carrier);
  StepSeconds(1);
  const Vector3 at = carrier->transform()->Position();
  // One second at 10 m/s toward a point 100 m ahead at the same height gives 10 m along z and no
  // change in y.
  EXPECT_NEAR(at.z - playerAt.z, 10, 0.5f) << "flies at its point, not at the player";
  EXPECT_NEAR(at.y - playerAt.y, 25, 0.5f) << "keeps its own height";
  // Set by hand here; in the drop tests below the spawner sets and clears it around each drop.
  carrier->isEnemyIntilize = true;
  StepSeconds(1);
  ExpectNear(carrier->transform()->Position(), at, 1e-4f);
  // The carrier begins 25 m from the player and ends about 27 m away, inside the 30 m at which an
  // ordinary ship fires, so zero shots is not a matter of distance.
  EXPECT_EQ(gun->shots, 0);
}

TEST_F(ShipTest, WithoutAPlayerAShipWaits) {
  // The other objects tagged as the player are inactive, so after this no active one is left for
  // the ship to find. At 100 m it would otherwise be flying.
  robot->SetTag("Untagged");
  FlyingAIPathfinding* ship = Ship(playerAt + Vector3(0, 0, -100));
  const Vector3 start = ship->transform()->Position();
  StepSeconds(0.5f);
  ExpectNear(ship->transform()->Position(), start, 1e-5f);
}

// ---- Health and the air kill --------------------------------------------------------------

class ShipHealthTest : public ShipTest {
 protected:
  // A ship at full health with its bar and map marker attached. It stands 100 m off, so it isn't
  // firing while the tests hit it.
  SpaceShipHeath* Armoured(float health) {
    FlyingAIPathfinding* ship = Ship(playerAt + Vector3(0, 0, -100));
    GameObject* go = ship->gameObject();
    auto* heath = go->AddComponent<SpaceShipHeath>();
    heath->MaxHealth = heath->Currenthalth = health;
    heath->bar = go->AddComponent<WorldSpaceBar>();
    go->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Ship;
    return heath;
  }
};

TEST_F(ShipHealthTest, HitsShowOnTheBar) {
  SpaceShipHeath* ship = Armoured(100);
  // The message is looked up by this exact spelling, so the handler method and every sender must
  // be renamed together. Ten off 100 leaves 90, a fill of 0.9, and a hit that doesn't kill pays
  // nothing.
  ship->gameObject()->SendMessage("RecieveDamage", 10.0f);
  EXPECT_FLOAT_EQ(ship->bar->fill, 0.9f);
  EXPECT_EQ(handler->score, 0);
}

TEST_F(ShipHealthTest, ALethalFramePaysAndExplodesOnce) {
  GameObject* blast = scene().CreateTemplate("Blast");
  handler->Blast_Particle = {blast};
  // At 100 a hit the third rocket empties the 300, so the fourth and fifth strike a ship that is
  // already dead but not yet removed. They must neither pay nor explode again.
  SpaceShipHeath* ship = Armoured(300);
  GameObject* go = ship->gameObject();
  auto* marker = go->GetComponent<MiniMapItem>();
  const int before = handler->score;
  // Five rockets land in the frame that empties it.
  for (int hit = 0; hit < 5; ++hit) go->SendMessage("RecieveDamage", 100.0f);
  EXPECT_EQ(handler->score - before, 200) << "one air kill";
  EXPECT_FALSE(marker->IsShown());
  EXPECT_EQ(scene().FindGameObjectsWithTag("SpaceShip").size(), 1u) << "gone at the frame's end";
  Step();
  EXPECT_TRUE(scene().FindGameObjectsWithTag("SpaceShip").empty());
  int blasts = 0;
  // A match at position 0 is a prefix test, so an instance counts even if its name carries a
  // suffix.
  for (GameObject* root : scene().GetRootGameObjects()) blasts += root->name.rfind("Blast", 0) == 0;
  EXPECT_EQ(blasts, 1) << "one explosion";
}

// Subtracting NaN would turn the health into NaN, and no comparison with zero would ever hold
// afterwards, leaving a ship that can't be destroyed.
TEST_F(ShipHealthTest, NotANumberIsRefused) {
  SpaceShipHeath* ship = Armoured(100);
  ship->RecieveDamage(std::nanf(""));
  EXPECT_FLOAT_EQ(ship->Currenthalth, 100);
  EXPECT_TRUE(log.Contains("not a number"));
}

// ---- The carrier's drop cycle --------------------------------------------------------------

class DropTest : public ShipTest {
 protected:
  // Sets up what a drop depends on: a camera looking along +Z with the carrier in view, ground to
  // land on and a template to copy.
  DropTest() {
    GameObject* cam = Object("Camera");
    cam->transform()->SetPosition(playerAt + Vector3(0, 10, -60));
    camera = cam->AddComponent<Camera>();
    GameObject* ground = Object("Ground");
    ground->SetTag("Ground");
    // The box is 1 high and centred half a metre down, so its top lies exactly at the player's
    // height, the height expected of a landed robot.
    ground->transform()->SetPosition(playerAt + Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    enemyTemplate = scene().CreateTemplate("Dropped Robot");
    // Drops are counted by this tag, which copies take from the template; the template itself is
    // not counted.
    enemyTemplate->SetTag("Enemy");
  }

  // A carrier 25 m up, 30 m ahead of the player along the camera's view, guarding its point.
  EnemySpawner* Carrier(float rest) {
    // The bay is about 39 m from the robot (25 up, 30 ahead), clear of the 20 m within which
    // nothing is dropped.
    FlyingAIPathfinding* carrier = Ship(playerAt + Vector3(0, 25, 30));
    carrier->enemySpawner = true;
    // Replaces the tag set by Ship, marking this one as a carrier.
    carrier->gameObject()->SetTag("AirItem");
    carrier->target = robot->transform();
    carrier->movementSpeed = 0;  // the cycle is what is under test, not the flight
    // The bay must hang below the ship, since the spawner reaches the flight script through its
    // parents to make the ship hold.
    GameObject* bay = Object("Drop Bay", true, carrier->transform());
    // Gives the bay something to draw, as the cycle depends on its being on the camera's screen.
    bay->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Cube));
    bay->AddComponent<MeshRenderer>();
    auto* spawner = bay->AddComponent<EnemySpawner>();
    // The pause after each cycle, in seconds, on top of the 2.5 s the cycle itself takes.
    spawner->time = rest;
    spawner->distance = 60;
    spawner->enemy = enemyTemplate;
    spawner->fire = Object("Fire", true, bay->transform());
    spawner->spawningParticle = Object("Glow", true, bay->transform());
    return spawner;
  }

  void Enemies(int count) {
    for (int i = 0; i < count; ++i) Object("Robot " + std::to_string(i))->SetTag("Enemy");
  }
  std::size_t EnemyCount() { return scene().FindGameObjectsWithTag("Enemy").size(); }

  GameObject* enemyTemplate = nullptr;
  Camera* camera = nullptr;
};

struct CapCase {
  int present;
  bool drops;
};

class DropCapTest : public DropTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(DropCapTest, DropsWhileTheCountIsAtMostTheCap) {
  handler->TN_Enemies_InScene = 3;
  Enemies(GetParam().present);
  EnemySpawner* spawner = Carrier(1);
  // With a rest of 1 s the first drop falls at 1.5 s and the next not before 3.5 + 1.5 = 5 s, so
  // at 2.7 s there is one extra enemy at most.
  StepSeconds(2.7f);
  const std::size_t expected = static_cast<std::size_t>(GetParam().present) + (GetParam().drops ? 1 : 0);
  EXPECT_EQ(EnemyCount(), expected);
  if (!GetParam().drops) {
    EXPECT_FALSE(spawner->IsSpawning());
  }
}

// Three present equals the cap and still drops, which leaves four; only then is the next refused.
// The scene can thus hold one more than the cap.
INSTANTIATE_TEST_SUITE_P(Cap, DropCapTest,
                         ::testing::Values(CapCase{0, true}, CapCase{3, true}, CapCase{4, false}));

// The cycle with a rest of 2 s: hold with fire at 0, glow in place of fire at 0.5, drop at 1.5,
// release with fire back at 2.5, next cycle at 4.5 and its drop at 6. Each check is placed between
// two of these moments.
TEST_F(DropTest, OneCycleTakesTwoAndAHalfSecondsPlusTheRest) {
  handler->TN_Enemies_InScene = 10;
  EnemySpawner* spawner = Carrier(2);
  auto* ship = spawner->GetComponentInParent<FlyingAIPathfinding>();
  StepSeconds(0.3f);
  EXPECT_TRUE(ship->isEnemyIntilize) << "the ship holds from the start of the cycle";
  EXPECT_TRUE(spawner->fire->ActiveSelf());
  StepSeconds(0.5f);
  EXPECT_TRUE(spawner->spawningParticle->ActiveSelf()) << "drop glow after 0.5 s";
  EXPECT_FALSE(spawner->fire->ActiveSelf());
  StepSeconds(1.0f);  // 1.8 s
  EXPECT_EQ(EnemyCount(), 1u) << "dropped at 1.5 s";
  StepSeconds(1.0f);  // 2.8 s
  EXPECT_FALSE(ship->isEnemyIntilize) << "released at 2.5 s";
  EXPECT_TRUE(spawner->fire->ActiveSelf());
  StepSeconds(2.0f);  // 4.8 s: the second cycle dropped its enemy at 4.5 + 1.5 = 6 s
  EXPECT_EQ(EnemyCount(), 1u);
  StepSeconds(1.5f);  // 6.3 s
  EXPECT_EQ(EnemyCount(), 2u);
  const GameObject* dropped = scene().FindGameObjectsWithTag("Enemy").front();
  EXPECT_NEAR(dropped->transform()->Position().y, playerAt.y, 1e-3f) << "set down on the ground";
}

TEST_F(DropTest, NothingWithinTwentyMetresOfTheReference) {
  EnemySpawner* spawner = Carrier(1);
  // Puts the robot 15 m from the bay, under the 20 m limit. The 3 s that follow are twice the time
  // a first drop takes.
  robot->transform()->SetPosition(spawner->transform()->Position() + Vector3(0, -15, 0));
  StepSeconds(3);
  EXPECT_EQ(EnemyCount(), 0u);
  EXPECT_FALSE(spawner->IsSpawning());
}

TEST_F(DropTest, OverARoofItCyclesWithoutDropping) {
  EnemySpawner* spawner = Carrier(1);
  GameObject* roof = Object("Roof");
  // The slab lies between the bay and the ground and has no ground tag, so the ground below it
  // must not be used as the landing place.
  roof->transform()->SetPosition(spawner->transform()->Position() + Vector3(0, -10, 0));
  roof->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  StepSeconds(3);
  // Still true at 3 s because the rest counts as part of the cycle, which runs to 3.5 s.
  EXPECT_TRUE(spawner->IsSpawning());
  EXPECT_EQ(EnemyCount(), 0u);
}

TEST_F(DropTest, LeavingTheScreenReleasesTheShipAtOnce) {
  EnemySpawner* spawner = Carrier(1);
  auto* ship = spawner->GetComponentInParent<FlyingAIPathfinding>();
  // One second falls between the glow at 0.5 s and the drop at 1.5 s, so a drop is pending when
  // the camera turns. The two assertions make sure of that, or the final count would prove
  // nothing.
  StepSeconds(1);
  ASSERT_TRUE(ship->isEnemyIntilize);
  ASSERT_TRUE(spawner->spawningParticle->ActiveSelf());
  // Turn the camera away.
  camera->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
  Step(2);
  EXPECT_FALSE(ship->isEnemyIntilize);
  EXPECT_FALSE(spawner->IsSpawning());
  EXPECT_TRUE(spawner->fire->ActiveSelf());
  EXPECT_FALSE(spawner->spawningParticle->ActiveSelf());
  // Runs to about 3 s, well past the 1.5 s at which the pending drop was due.
  StepSeconds(2);
  EXPECT_EQ(EnemyCount(), 0u) << "the cancelled drop never lands";
}

TEST_F(DropTest, WithoutAShipItLogsOnceAndDropsNothing) {
  GameObject* lone = Object("Lone Bay");
  lone->transform()->SetPosition(playerAt + Vector3(0, 25, 30));
  lone->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Cube));
  lone->AddComponent<MeshRenderer>();
  lone->AddComponent<EnemySpawner>()->enemy = enemyTemplate;
  StepSeconds(3);
  EXPECT_EQ(EnemyCount(), 0u);
  // Exactly one line after 3 s means the complaint is not repeated every frame.
  EXPECT_EQ(log.Count("has no FlyingAIPathfinding"), 1u);
}

}  // namespace
}  // namespace iron::testing
