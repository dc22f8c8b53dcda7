// Agents on the small level: arriving and stopping short, holding and walking on, speed
// changes, avoidance, leaving and rejoining the crowd, bad destinations and placements,
// moves by other code, warps and long frames, and copies made from a template.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Time.h"
#include "platform/navigation/NavLevel.h"
#include "platform/navigation/NavMesh.h"

namespace iron {
namespace {

using testing::NavLevelTest;

// Runs agents on the built level and judges them by where their transforms end up and by what they
// report of path and velocity. SetDestination accepts or refuses a target at once, but the path is
// worked out in later frames, so tests step before they rely on it. Arrivals are polled with a
// time limit, while fixed frame counts serve where the timing itself is tested. The navigation
// system's count of agents on the mesh shows when one joins or leaves. Fifty frames are about one
// second of game time.
class NavMeshAgentTest : public NavLevelTest {
 protected:
  // The mesh is built before a test spawns its first agent, because destinations are set right
  // after spawning, with no frame in between.
  NavMeshAgentTest() { BuildLevel(); }

  // Needs all three conditions: a pending path says nothing about arrival yet, and an agent can be
  // within the stopping distance while still braking. The 0.05 allows for stopping slightly short.
  static bool Settled(const NavMeshAgent& agent) {
    return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance + 0.05f &&
           agent.velocity().Magnitude() < 0.05f;
  }
};

class StoppingDistanceTest : public NavMeshAgentTest,
                             public ::testing::WithParamInterface<float> {};

TEST_P(StoppingDistanceTest, ArrivesAndStopsWithinTheStoppingDistance) {
  NavMeshAgent* agent = SpawnAgent("walker", {-8, 0, -3});
  agent->stoppingDistance = GetParam();
  const Vector3 target{3, 0, -8};
  ASSERT_TRUE(agent->SetDestination(target));
  EXPECT_EQ(agent->destination().x, target.x);
  ASSERT_TRUE(StepUntil([&] { return Settled(*agent); }, 15));
  // Arriving does not clear the path.
  EXPECT_TRUE(agent->hasPath());
  const float left = Flat(agent->transform()->Position(), target);
  EXPECT_LE(left, GetParam() + 0.1f);
  // For distances 1.5 and 3 this asks for at least 1.1 and 2.6 m left, so an agent that ignores
  // the setting fails. For 0 the bound is negative and always holds.
  EXPECT_GE(left, GetParam() - 0.4f) << "it stopped short, not at the destination";
  const Vector3 at = agent->transform()->Position();
  // Half a second more shows that the agent does not creep on or jitter around the target.
  Step(25);
  EXPECT_LT(Vector3::Distance(at, agent->transform()->Position()), 0.02f) << "and stays stopped";
}

INSTANTIATE_TEST_SUITE_P(Distances, StoppingDistanceTest, ::testing::Values(0.0f, 1.5f, 3.0f));

TEST_F(NavMeshAgentTest, WalksThroughTheGapAndTurnsWhereItGoes) {
  NavMeshAgent* agent = SpawnAgent("walker", {0, 0, -5});
  const Vector3 target{0, 0, 5};
  ASSERT_TRUE(agent->SetDestination(target));
  Vector3 last = agent->transform()->Position();
  bool turnedTowardTheGap = false;
  for (int i = 0; i < 600 && Flat(agent->transform()->Position(), target) > 0.2f; ++i) {
    Step();
    const Vector3 now = agent->transform()->Position();
    // Tests the move made in this frame, so a cut through the wall is caught even if the agent
    // still ends up at the target.
    ASSERT_FALSE(testing::CrossesWallOutsideGap(last, now)) << "frame " << i;
    // Heading for the gap at x 5..7 means facing roughly +x early on.
    if (i == 60) turnedTowardTheGap = agent->transform()->Forward().x > 0.5f;
    last = now;
  }
  EXPECT_LT(Flat(agent->transform()->Position(), target), 0.2f);
  EXPECT_TRUE(turnedTowardTheGap);
  EXPECT_NEAR(agent->transform()->Position().y, testing::kFloorTop, 0.15f);
}

TEST_F(NavMeshAgentTest, SteeringTargetAndRemainingDistanceFollowThePath) {
  NavMeshAgent* agent = SpawnAgent("walker", {0, 0, -5});
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  EXPECT_TRUE(agent->pathPending());
  // While the path is pending the distance is infinite, so code that compares it with a stopping
  // distance does not take the agent for arrived.
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
  Step(2);
  ASSERT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // The first corner is at the near end of the gap, not at the destination behind the wall.
  const Vector3 corner = agent->steeringTarget();
  // The gap starts at x 5 and the wall's near face is at z -0.2. The bounds leave some room for
  // how closely the mesh follows the corner.
  EXPECT_GT(corner.x, 4.0f);
  EXPECT_LT(corner.z, 0.5f);
  NavMeshPath path;
  // Measures from where the agent is now, not from its start, because two frames have already
  // passed and the remaining distance shrinks as it walks.
  ASSERT_TRUE(
      NavMesh::CalculatePath(agent->transform()->Position(), {0, 0, 5}, NavMesh::AllAreas, path));
  float length = 0;
  for (std::size_t i = 1; i < path.corners.size(); ++i)
    length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
  EXPECT_NEAR(agent->remainingDistance(), length, 0.5f);
}

TEST_F(NavMeshAgentTest, IsStoppedHaltsItAndClearingItWalksOn) {
  NavMeshAgent* agent = SpawnAgent("walker", {-8, 0, -3});
  const Vector3 target{8, 0, -3};
  ASSERT_TRUE(agent->SetDestination(target));
  Step(50);
  // Stopping brakes the agent but keeps its path, so clearing the flag is enough to walk on,
  // without setting the destination again.
  agent->isStopped = true;
  ASSERT_TRUE(StepUntil([&] { return agent->velocity().Magnitude() < 0.01f; }, 1.5f));
  const Vector3 held = agent->transform()->Position();
  Step(50);
  EXPECT_LT(Vector3::Distance(held, agent->transform()->Position()), 0.02f);
  EXPECT_TRUE(agent->hasPath());
  agent->isStopped = false;
  EXPECT_TRUE(StepUntil([&] { return Flat(agent->transform()->Position(), target) < 0.2f; }, 10));
}

TEST_F(NavMeshAgentTest, ZeroVelocityStopsAtOnce) {
  NavMeshAgent* agent = SpawnAgent("walker", {-8, 0, -3});
  ASSERT_TRUE(agent->SetDestination({8, 0, -3}));
  Step(50);
  ASSERT_GT(agent->velocity().Magnitude(), 2.0f);
  // Clearing the velocity takes away the braking distance that isStopped alone allows for. The
  // flag is still needed, or the agent would speed up again towards its destination in the next
  // frame.
  agent->SetVelocity(Vector3::zero());
  agent->isStopped = true;
  const Vector3 at = agent->transform()->Position();
  Step();
  EXPECT_LT(Vector3::Distance(at, agent->transform()->Position()), 0.01f);
}

TEST_F(NavMeshAgentTest, SpeedChangeMidWayTakesEffect) {
  NavMeshAgent* agent = SpawnAgent("walker", {-9, 0, -3});
  agent->speed = 2;
  ASSERT_TRUE(agent->SetDestination({9, 0, -3}));
  Step(50);  // up to speed
  // Measures the ground really covered, not the reported velocity. Fifty frames are one second, so
  // the distance in metres should equal the speed.
  auto covered = [&](int frames) {
    const Vector3 from = agent->transform()->Position();
    Step(frames);
    return Flat(from, agent->transform()->Position());
  };
  EXPECT_NEAR(covered(50), 2.0f, 0.1f);
  agent->speed = 4;
  // Half a second to speed up from 2 to 4 before measuring, or the slower start would pull the
  // result down.
  Step(25);
  EXPECT_NEAR(covered(50), 4.0f, 0.2f);
}

TEST_F(NavMeshAgentTest, TwoAgentsCrossingDoNotOverlap) {
  NavMeshAgent* a = SpawnAgent("a", {-3, 0, -8});
  NavMeshAgent* b = SpawnAgent("b", {-3, 0, -1.5f});
  // Both walk along x -3 in opposite directions and swap ends, so they meet head on and one or
  // both must step aside.
  ASSERT_TRUE(a->SetDestination({-3, 0, -1.5f}));
  ASSERT_TRUE(b->SetDestination({-3, 0, -8}));
  float closest = INFINITY;
  for (int i = 0; i < 500; ++i) {
    Step();
    // The smallest distance over all frames counts: a brief overlap in the middle would not show
    // in the end positions. The limit of 0.8 lets the two radii overlap by 0.2.
    closest = std::min(closest, Flat(a->transform()->Position(), b->transform()->Position()));
  }
  EXPECT_GE(closest, 0.8f) << "radii 0.5 + 0.5";
  EXPECT_LT(Flat(a->transform()->Position(), {-3, 0, -1.5f}), 0.5f);
  EXPECT_LT(Flat(b->transform()->Position(), {-3, 0, -8}), 0.5f);
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheCrowdAndRejoinsOnTheNearestPoint) {
  NavMeshAgent* agent = SpawnAgent("walker", {-8, 0, -3});
  ASSERT_TRUE(agent->SetDestination({8, 0, -3}));
  Step(10);
  ASSERT_EQ(nav().AgentsOnMesh(), 1);
  // Takes effect without a frame: the agent is out of the count, its path and velocity are gone,
  // and new destinations are refused until it is enabled again.
  agent->SetEnabled(false);
  EXPECT_EQ(nav().AgentsOnMesh(), 0);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->velocity(), Vector3::zero());
  EXPECT_FALSE(agent->SetDestination({0, 0, -3}));
  // Set 1.2 m above the floor, so that a snap to the mesh while disabled would be noticed.
  agent->transform()->SetPosition({2, 1.2f, -6});
  Step(5);
  EXPECT_EQ(agent->transform()->Position(), (Vector3{2, 1.2f, -6})) << "nothing moves it";
  // Enabling places the agent at once on the mesh point nearest to its present position: the
  // height drops to the floor while x and z hold. The old path is not taken up again.
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(nav().AgentsOnMesh(), 1);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_NEAR(agent->transform()->Position().y, testing::kFloorTop, 0.15f);
  EXPECT_LT(Flat(agent->transform()->Position(), {2, 0, -6}), 0.05f);
}

TEST_F(NavMeshAgentTest, AgentOffTheMeshLogsOnceAndWaitsForAWarp) {
  // The floor ends at 10, so 40 is far outside and no mesh point is near enough to place the agent
  // on.
  NavMeshAgent* agent = SpawnAgent("lost", {40, 0, 40});
  Step(20);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({0, 0, -3}));
  EXPECT_EQ(agent->transform()->Position(), (Vector3{40, 0, 40}));
  EXPECT_FALSE(agent->Warp({60, 0, 60}));
  // Twenty frames, a refused destination and a failed warp together leave one line.
  EXPECT_EQ(log.Count("NavMeshAgent on 'lost' is not on the navigation mesh"), 1u);
  // A warp onto the mesh is what brings the agent in. From here on it takes destinations like any
  // other.
  ASSERT_TRUE(agent->Warp({1, 0, -3}));
  EXPECT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({-4, 0, -3}));
  EXPECT_TRUE(StepUntil(
      [&] {
        return Flat(agent->transform()->Position(), {-4, 0, -3}) < 0.2f;
      },
      5));
}

TEST_F(NavMeshAgentTest, DestinationOffTheMeshLeavesTheAgentWithoutAPath) {
  NavMeshAgent* agent = SpawnAgent("walker", {-8, 0, -3});
  ASSERT_TRUE(agent->SetDestination({8, 0, -3}));
  Step(20);
  // A refused target also drops the path being walked. The agent then brakes to a halt within 2 s
  // and does not go on to its earlier destination.
  EXPECT_FALSE(agent->SetDestination({40, 0, 40}));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->SetDestination({NAN, 0, 0}));
  EXPECT_FALSE(agent->SetDestination({INFINITY, 0, 0}));
  // The NAN and the INFINITY call share one line in the log.
  EXPECT_EQ(log.Count("was sent to a point that is not a number"), 1u);
  ASSERT_TRUE(StepUntil([&] { return agent->velocity().Magnitude() < 0.01f; }, 2));
  const Vector3 at = agent->transform()->Position();
  Step(25);
  EXPECT_LT(Vector3::Distance(at, agent->transform()->Position()), 0.01f);
  EXPECT_TRUE(agent->transform()->Position().IsFinite());
}

TEST_F(NavMeshAgentTest, DestinationInTheClosedRoomGoesAsNearAsItCan) {
  NavMeshAgent* agent = SpawnAgent("walker", {-6, 0, 2});
  // Accepted, because the floor inside the room is part of the mesh. There is just no way in, so
  // the path is partial and leads to a point near the room.
  ASSERT_TRUE(agent->SetDestination(testing::kRoomInside));
  Step(300);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  const Vector3 at = agent->transform()->Position();
  // Ending inside would mean the agent had passed through a wall, even though that is nearer to
  // the target.
  EXPECT_FALSE(at.x > -8 && at.x < -4 && at.z > 4 && at.z < 8);
  EXPECT_LT(Flat(at, testing::kRoomInside), 4.0f) << "at the wall, outside";
}

TEST_F(NavMeshAgentTest, TransformMovedByOtherCodeIsPickedUp) {
  NavMeshAgent* agent = SpawnAgent("walker", {-8, 0, -3});
  const Vector3 target{-8, 0, -8};
  ASSERT_TRUE(agent->SetDestination(target));
  Step(10);
  // A jump of about 12 m and half a metre up. The agent must take over the new position, not write
  // its own back over it, and still head for the same target.
  agent->transform()->SetPosition({4, 0.5f, -5});
  Step();
  EXPECT_LT(Flat(agent->transform()->Position(), {4, 0, -5}), 0.2f) << "carries on from there";
  EXPECT_TRUE(agent->hasPath() || agent->pathPending());
  EXPECT_TRUE(StepUntil([&] { return Flat(agent->transform()->Position(), target) < 0.2f; }, 10));
}

TEST_F(NavMeshAgentTest, GameTimeStoppedHoldsTheAgents) {
  NavMeshAgent* agent = SpawnAgent("walker", {-8, 0, -3});
  ASSERT_TRUE(agent->SetDestination({8, 0, -3}));
  Step(20);
  Time::SetTimeScale(0);
  const Vector3 at = agent->transform()->Position();
  Step(20);
  // Compared exactly: with the time scale at zero not even a tiny drift is allowed.
  EXPECT_EQ(at, agent->transform()->Position());
  Time::SetTimeScale(1);
  Step(5);
  EXPECT_GT(Flat(at, agent->transform()->Position()), 0.1f);
}

// The crowd library of this version writes out of bounds when an agent's corridor start
// jumps; teleports are re-adds and frames are clamped, and this keeps them honest under the
// sanitizers.
TEST_F(NavMeshAgentTest, WarpsMovesAndLongFramesKeepAgentsWhole) {
  std::vector<NavMeshAgent*> agents;
  // The agents start along x -9..5 and are sent to the mirrored x beyond the wall, so they crowd
  // into the gap. The last target, (-5, 6), lies in the closed room, which adds a partial path.
  for (int i = 0; i < 8; ++i) {
    agents.push_back(SpawnAgent("a" + std::to_string(i), {-9.0f + 2.0f * i, 0, -4}));
    agents.back()->SetDestination({9.0f - 2.0f * i, 0, 6});
  }
  const Vector3 spots[] = {{-8, 0, 8}, {8, 0, -8}, {6, 0, 0}, {0, 0, -9}, {-9, 0, 2}, {9, 0, 9}};
  for (int frame = 0; frame < 300; ++frame) {
    NavMeshAgent* a = agents[static_cast<std::size_t>(frame) % agents.size()];
    const Vector3 spot = spots[static_cast<std::size_t>(frame) % std::size(spots)];
    // The periods 3, 5 and 7 shift against each other, so the disturbances meet in changing mixes.
    // Frame 15 warps an agent and then moves its transform before the step, and frames 0 and 105
    // also give it a new destination.
    if (frame % 3 == 0) a->Warp(spot);
    // The offset keeps this from being the same position as the warp when both happen in one
    // frame.
    if (frame % 5 == 0) a->transform()->SetPosition(spot + Vector3{0.3f, 0, 0.3f});
    if (frame % 7 == 0)
      a->SetDestination(spots[(static_cast<std::size_t>(frame) + 2) % std::size(spots)]);
    // Every fourth frame lasts a third of a second, many times the usual step, so long frames also
    // fall together with the jumps above.
    Step(1, frame % 4 == 0 ? 0.333f : kStep);
  }
  for (NavMeshAgent* a : agents) {
    const Vector3 p = a->transform()->Position();
    ASSERT_TRUE(p.IsFinite());
    EXPECT_TRUE(a->isOnNavMesh());
    // The floor reaches 10 m from the middle, so a larger value means the agent was pushed off it.
    EXPECT_LE(std::fabs(p.x), 10.0f);
    EXPECT_LE(std::fabs(p.z), 10.0f);
    EXPECT_TRUE(a->velocity().IsFinite());
  }
}

TEST_F(NavMeshAgentTest, CopiesFromATemplateWalkOnTheirOwnAndFreeTheirSlots) {
  GameObject* tmpl = scene().CreateTemplate("robot");
  NavMeshAgent* original = tmpl->AddComponent<NavMeshAgent>();
  original->speed = 5;
  GameObject* first = Instantiate(tmpl, {-8, 0, -3}, Quaternion::identity());
  GameObject* second = Instantiate(tmpl, {-8, 0, -7}, Quaternion::identity());
  // Two copies, no third agent: the template itself never takes a place on the mesh. The copies
  // are on it before the first frame.
  EXPECT_EQ(nav().AgentsOnMesh(), 2);
  EXPECT_FALSE(original->isOnNavMesh());
  NavMeshAgent* one = first->GetComponent<NavMeshAgent>();
  EXPECT_EQ(one->speed, 5);
  ASSERT_TRUE(one->SetDestination({8, 0, -3}));
  Step(20);
  EXPECT_GT(one->velocity().Magnitude(), 1.0f);
  // The second copy was given no destination, so movement here would mean that the copies share
  // state.
  EXPECT_LT(second->GetComponent<NavMeshAgent>()->velocity().Magnitude(), 0.01f);
  Destroy(first);
  // The count is read after a frame, by which time the destroyed copy must have given up its
  // place.
  Step();
  EXPECT_EQ(nav().AgentsOnMesh(), 1);
  GameObject* third = Instantiate(tmpl, {-8, 0, -3}, Quaternion::identity());
  EXPECT_TRUE(third->GetComponent<NavMeshAgent>()->isOnNavMesh());
  EXPECT_EQ(nav().AgentsOnMesh(), 2);
}

TEST_F(NavMeshAgentTest, RebuildKeepsAgentsAndTheirDestinations) {
  NavMeshAgent* agent = SpawnAgent("walker", {-8, 0, -3});
  const Vector3 target{8, 0, -3};
  ASSERT_TRUE(agent->SetDestination(target));
  Step(20);
  // The agent must be on the new mesh as soon as Rebuild returns. Its destination is not set
  // again, so reaching the target shows that it was carried over.
  nav().Rebuild();
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(StepUntil([&] { return Flat(agent->transform()->Position(), target) < 0.2f; }, 10));
}

}  // namespace
}  // namespace iron
