// Building the mesh and querying it: nearest points by true distance, paths around walls and
// through gaps, unreachable and off-mesh ends, area masks, and input that is not a number.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/navigation/NavLevel.h"
#include "platform/navigation/NavMesh.h"

namespace iron {
namespace {

using testing::kFloorTop;
using testing::kPatchArea;
using testing::NavLevelTest;

// Asks the static NavMesh functions for nearest points and paths and checks the answer, which
// comes back as a bool plus a result object filled by the call. Queries on the standard level use
// the mesh built in the constructor. Those on a level of their own add raw geometry first and
// leave the build to the first query. Several tests fill the result with junk beforehand, to show
// that a failed query clears it.
class NavMeshQueryTest : public NavLevelTest {
 protected:
  NavMeshQueryTest() { BuildLevel(); }
};

TEST_F(NavMeshQueryTest, BuildIsTiledAndLogsItsTime) {
  // The floor is 20 m wide and a tile 7.2 m, so 2.8 tiles round up to 3 per side, 9 in all.
  EXPECT_EQ(nav().LastBuild().tiles, 9);
  EXPECT_GT(nav().LastBuild().polygons, 0);
  EXPECT_EQ(log.Count("Navigation mesh of scene '' built in "), 1u);
  EXPECT_TRUE(log.Contains(" tiles, "));
}

struct SampleCase {
  const char* name;
  Vector3 from;
  float maxDistance;
  bool found;
  Vector3 expected;  // where the nearest point is, when found
};

// The floor's walkable edge is half a metre (the agent radius) inside its 10 m border.
const SampleCase kSamples[] = {
    {"Inside", {2, 1, -3}, 2, true, {2, kFloorTop, -3}},
    {"NearTheEdge", {10.5f, 0, 3}, 2, true, {9.5f, kFloorTop, 3}},
    {"FarAway", {30, 0, 3}, 5, false, {}},
    // Inside Detour's search box, but farther than asked once measured.
    {"InTheBoxButOutsideTheSphere", {10.3f, 1.0f, 3}, 1, false, {}},
    {"AnyDistance", {30, 0, 3}, INFINITY, true, {9.5f, kFloorTop, 3}},
    {"ZeroDistanceOffTheMesh", {2, 1, -3}, 0, false, {}},
};

// GoogleTest finds this overload by argument lookup and prints the name in failure messages in
// place of the raw bytes of the struct.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class SamplePositionTest : public NavMeshQueryTest,
                           public ::testing::WithParamInterface<SampleCase> {};

// The limit applies to the real distance in three dimensions. From (10.3, 1, 3) the nearest point
// is (9.5, 0, 3), 0.8 m across and 1 m down, so about 1.28 m away and out of reach of 1.
TEST_P(SamplePositionTest, FindsTheNearestPointWithinTheDistanceOrNothing) {
  const SampleCase& c = GetParam();
  NavMeshHit hit;
  // Junk, so that a miss has to reset the position to zero and cannot pass by leaving the object
  // alone.
  hit.position = {7, 7, 7};
  ASSERT_EQ(NavMesh::SamplePosition(c.from, hit, c.maxDistance, NavMesh::AllAreas), c.found);
  EXPECT_EQ(hit.hit, c.found);
  if (!c.found) {
    EXPECT_EQ(hit.position, Vector3::zero());
    return;
  }
  EXPECT_NEAR(hit.position.x, c.expected.x, 0.3f);
  EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
  EXPECT_NEAR(hit.position.z, c.expected.z, 0.3f);
  EXPECT_NEAR(hit.distance, Vector3::Distance(c.from, hit.position), 1e-3f);
  EXPECT_LE(hit.distance, c.maxDistance);
  // The mask holds one bit for the area that was hit, and the floor is area 0, so 1 << 0.
  EXPECT_EQ(hit.mask, 1);
}

// The generator puts the case name into the test name, where GoogleTest accepts letters, digits
// and underscores, so the names in the table have no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SamplePositionTest, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshQueryTest, AreaMaskChoosesWhichAreasAnswer) {
  // The patch spans -10..-6 in x and z, so this point is 3 m from its inner edges.
  const Vector3 inPatch{-9, 0.5f, -9};
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(inPatch, hit, 5, 1 << kPatchArea));
  EXPECT_EQ(hit.mask, 1 << kPatchArea);
  EXPECT_LT(Flat(hit.position, inPatch), 0.3f);

  // With the floor's bit alone the patch does not count, although it is right below, and the
  // search goes on to the floor beside it.
  ASSERT_TRUE(NavMesh::SamplePosition(inPatch, hit, 5, 1));
  EXPECT_EQ(hit.mask, 1);
  // Being past the edge on one axis is enough to be outside the patch, hence the larger of the
  // two.
  EXPECT_GT(std::max(hit.position.x, hit.position.z), -6.3f) << "outside the patch";
}

TEST_F(NavMeshQueryTest, PathGoesAroundTheWallThroughTheGap) {
  NavMeshPath path;
  const Vector3 from{0, 0, -5}, to{0, 0, 5};
  ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // The start, a corner at either end of the gap, and the target make at least four.
  ASSERT_GE(path.corners.size(), 4u);
  EXPECT_LT(Flat(path.corners.front(), from), 0.1f);
  EXPECT_LT(Flat(path.corners.back(), to), 0.1f);
  float length = 0;
  bool throughGap = false;
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    const Vector3 a = path.corners[i - 1], b = path.corners[i];
    EXPECT_FALSE(testing::CrossesWallOutsideGap(a, b)) << "segment " << i;
    // A segment whose ends have different signs of z crosses the wall's line, and the check above
    // has already shown that it does so within the gap.
    throughGap = throughGap || (a.z < 0) != (b.z < 0);
    length += Vector3::Distance(a, b);
  }
  EXPECT_TRUE(throughGap);
  EXPECT_GT(length, 14.0f);  // the straight line is 10 m; the gap is 5 m to the side
}

TEST_F(NavMeshQueryTest, PathAcrossTilesIsComplete) {
  NavMeshPath path;
  // From corner to corner, so the path has to be joined over several tiles as well as led through
  // the gap.
  ASSERT_TRUE(NavMesh::CalculatePath({-9, 0, -9}, {9, 0, 9}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    EXPECT_FALSE(testing::CrossesWallOutsideGap(path.corners[i - 1], path.corners[i]));
  }
}

TEST_F(NavMeshQueryTest, PathIntoTheClosedRoomIsPartialAndEndsOutsideIt) {
  NavMeshPath path;
  // A partial path still returns true, so callers must read the status to learn whether the target
  // is reached.
  ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 2}, testing::kRoomInside, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(path.corners.empty());
  const Vector3 end = path.corners.back();
  const bool inside = end.x > -8 && end.x < -4 && end.z > 4 && end.z < 8;
  EXPECT_FALSE(inside) << "stops at the room's wall, outside: " << end.x << ", " << end.z;
  // The wall is 2.2 m from the middle and the mesh keeps 0.6 m (two cells) off it.
  EXPECT_LT(Flat(end, testing::kRoomInside), 3.5f) << "as near the room as the mesh goes";
}

TEST_F(NavMeshQueryTest, PathAvoidsAreasLeftOutOfTheMask) {
  NavMeshPath path;
  // The points lie on either side of the patch, and the straight line between them cuts it at
  // about (-7.1, -7.1). With the patch's area masked out, the path has to go around its corner at
  // (-6, -6).
  const Vector3 from{-9.2f, 0, -5}, to{-5, 0, -9.2f};
  ASSERT_TRUE(NavMesh::CalculatePath(from, to, 1, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  for (const Vector3& corner : path.corners) {
    // The patch ends at -6, and the 0.1 keeps a corner that touches its edge from counting as
    // inside.
    const bool inPatch = corner.x < -6.1f && corner.z < -6.1f;
    EXPECT_FALSE(inPatch) << corner.x << ", " << corner.z;
  }
}

struct BadPathCase {
  const char* name;
  Vector3 from;
  Vector3 to;
};

// The source at height 30 is right above the floor, so it fails only if height counts in the
// search. The target at 50 is 40 m past the border.
const BadPathCase kBadPaths[] = {
    {"TargetOffTheMesh", {0, 0, -5}, {50, 0, 50}},
    {"SourceOffTheMesh", {0, 30, -5}, {0, 0, -5}},
    {"NotANumber", {NAN, 0, 0}, {0, 0, -5}},
    {"Infinite", {0, 0, -5}, {INFINITY, 0, 0}},
};

void PrintTo(const BadPathCase& c, std::ostream* os) { *os << c.name; }

class BadPathTest : public NavMeshQueryTest, public ::testing::WithParamInterface<BadPathCase> {};

TEST_P(BadPathTest, IsInvalidWithoutCorners) {
  NavMeshPath path;
  // Starts out looking like a finished path, so the failed call must clear both the corners and
  // the status.
  path.corners = {{1, 2, 3}};
  path.status = NavMeshPathStatus::PathComplete;
  EXPECT_FALSE(NavMesh::CalculatePath(GetParam().from, GetParam().to, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPathTest, ::testing::ValuesIn(kBadPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshQueryTest, SampleOfNotANumberIsLoggedAndFalse) {
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({NAN, 0, 0}, hit, 5, NavMesh::AllAreas));
  // A NaN distance compares false with everything and has to be caught by itself, while INFINITY
  // is a valid distance that means no limit. Both bad calls are logged.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, NAN, NavMesh::AllAreas));
  EXPECT_EQ(log.Count("not a number"), 2u);
}

// Builds nothing up front: a test adds its own geometry first, and the mesh is made from it when
// the first query arrives.
class EmptyLevelTest : public NavLevelTest {};

TEST_F(EmptyLevelTest, NoWalkableGroundIsReportedAndQueriesFindNothing) {
  // The obstacle is the only geometry, and its flat top does not count as ground, so nothing
  // walkable is left.
  nav().ExtraGeometry().AddBox({0, 1, 0}, {4, 2, 4}, NavMeshGeometry::kObstacle);
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
  EXPECT_TRUE(log.Contains("is marked as walkable ground"));
}

TEST_F(EmptyLevelTest, SolidObstacleLeavesNoFloorInsideIt) {
  nav().ExtraGeometry().AddBox({0, -0.1f, 0}, {20, 0.2f, 20}, 0);
  // The box covers -3..3 and is 8 m high, tall enough for an agent to stand in if it were treated
  // as a hollow shell.
  nav().ExtraGeometry().AddBox({0, 4, 0}, {6, 8, 6}, NavMeshGeometry::kObstacle);
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 2, NavMesh::AllAreas));
  // A reach of 2 m stays under the box, while 4 m gets past its side at 3 m plus the margin that
  // the mesh keeps from obstacles.
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 4, NavMesh::AllAreas));
  EXPECT_GT(std::max(std::fabs(hit.position.x), std::fabs(hit.position.z)), 3.0f) << "outside it";
}

// The ramp rises 6.9 m over 4 m, which is about 60 degrees. The flat floor is the control: finding
// it proves that a mesh was built, so the miss at the ramp's middle comes from the slope.
TEST_F(EmptyLevelTest, SteepGroundIsNotWalkable) {
  // A 60 degree ramp against the default 45 degree limit, beside a flat floor.
  const Vector3 ramp[] = {{0, 0, 0}, {0, 0, 4}, {4, 6.9f, 4}, {4, 6.9f, 0}};
  const int faces[] = {0, 1, 2, 0, 2, 3};
  nav().ExtraGeometry().AddTriangles(ramp, faces, 0);
  nav().ExtraGeometry().AddBox({-3, -0.1f, 2}, {4, 0.2f, 4}, 0);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({-3, 0, 2}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({2, 3.45f, 2}, hit, 0.5f, NavMesh::AllAreas));
}

// The order of a triangle's corners decides which way it faces. For 0, 1, 2 the cross product of
// the first two edges is (0, 16, 0), pointing up, and swapping the last two corners turns it down.
TEST_F(EmptyLevelTest, FloorWoundDownwardIsNotWalkable) {
  const Vector3 quad[] = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
  const int up[] = {0, 1, 2, 0, 2, 3};
  const int down[] = {0, 2, 1, 0, 3, 2};
  nav().ExtraGeometry().AddTriangles(quad, down, 0);
  // The same quad 5 m higher, wound upward, is the control. Its indices start at 0 again, so
  // Append has to keep them on their own vertices. With a reach of 0.5 m neither query can find
  // the other quad.
  NavMeshGeometry lifted;
  const Vector3 high[] = {{0, 5, 0}, {0, 5, 4}, {4, 5, 4}, {4, 5, 0}};
  lifted.AddTriangles(high, up, 0);
  nav().ExtraGeometry().Append(lifted);
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({2, 0, 2}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_TRUE(NavMesh::SamplePosition({2, 5, 2}, hit, 0.5f, NavMesh::AllAreas));
}

}  // namespace
}  // namespace iron
