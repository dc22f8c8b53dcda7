/*
 * Builds the vertex, normal, texture and index arrays of six simple shapes. Each shape function
 * first repairs its arguments, then fills a Builder and ends with Finish, which hands the arrays
 * to a new Mesh. Round shapes are lists of Rings that Revolve joins from the top down, with Cap
 * closing flat ends; Box and Plane place their vertices directly. Create makes a fresh unit mesh
 * on each call, while Shared and SharedCoarse keep theirs for the whole process.
 */
#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPi = 3.14159265358979323846f;

// The first three arrays grow in step, and Add returns the index that Triangle expects. Finish
// moves all four out, so it comes last and only once.
struct Builder {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<int> triangles;

  int Add(Vector3 position, Vector3 normal, Vector2 texture) {
    vertices.push_back(position);
    normals.push_back(normal.Normalized());
    uv.push_back(texture);
    return static_cast<int>(vertices.size()) - 1;
  }
  void Triangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }

  std::shared_ptr<Mesh> Finish(std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateBounds();
    return mesh;
  }
};

// One row of a surface of revolution: a ring of `segments` + 1 vertices (the seam is doubled
// so the texture wraps), at height y and distance `radius` from the axis.
struct Ring {
  float y;
  float radius;
  // The normal at angle 0; it is turned about the axis with the ring.
  float normalOut;
  float normalUp;
  float v;
};

Vector3 AroundAxis(float angle, float out, float up) {
  return {std::cos(angle) * out, up, std::sin(angle) * out};
}

// Rows run from the top down and angles rise, so (row r, i), (r, i+1), (r+1, i) winds outward.
// A row of radius 0 is a pole: the triangles that would collapse there are left out.
void Revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
  // Indices start after what the builder already holds, so a surface can follow other parts in the
  // same mesh.
  const int first = static_cast<int>(b.vertices.size());
  const int stride = segments + 1;
  for (const Ring& ring : rings) {
    for (int i = 0; i <= segments; ++i) {
      const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
      b.Add(AroundAxis(angle, ring.radius, ring.y),
            AroundAxis(angle, ring.normalOut, ring.normalUp),
            {static_cast<float>(i) / static_cast<float>(segments), ring.v});
    }
  }
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    const int row = first + static_cast<int>(r) * stride;
    for (int i = 0; i < segments; ++i) {
      const int a = row + i, c = a + stride, b2 = a + 1, d = c + 1;
      // Each cell has two triangles: the first has an edge on the upper row, the second on the
      // lower, so each is tested against the row where that edge could shrink to a point. A sphere
      // of 16 segments and 10 rings gets 2 * 16 * 10 - 32 = 288 triangles.
      if (rings[r].radius > 0) b.Triangle(a, b2, c);
      if (rings[r + 1].radius > 0) b.Triangle(b2, d, c);
    }
  }
}

// A flat disc closing a surface of revolution, facing up or down.
void Cap(Builder& b, float y, float radius, int segments, bool up) {
  // The rim gets vertices of its own even where a wall already has some: their normals point up or
  // down, which keeps the edge sharp.
  const Vector3 normal = up ? Vector3::up() : Vector3::down();
  const int centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
  const int first = static_cast<int>(b.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    const float cx = std::cos(angle), sz = std::sin(angle);
    b.Add({cx * radius, y, sz * radius}, normal, {0.5f + cx * 0.5f, 0.5f + sz * 0.5f});
  }
  for (int i = 0; i < segments; ++i) {
    // Angles rise from +X towards +Z, and X cross Z points down, so the lower cap takes the rim in
    // order and the upper one in reverse.
    if (up) {
      b.Triangle(centre, first + i + 1, first + i);
    } else {
      b.Triangle(centre, first + i, first + i + 1);
    }
  }
}

// Rings of a hemisphere of `radius` around height `centreY`, from polar angle `from` to `to`.
void HemisphereRings(std::vector<Ring>& rings, float radius, float centreY, float from, float to,
                     int steps, float v0, float v1) {
  // Both ends are included, so there are steps + 1 rows. The polar angle is 0 at the top and pi at
  // the bottom; its sine and cosine give the normal and, scaled by the radius, the position.
  for (int k = 0; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    const float polar = from + (to - from) * t;
    const float out = std::sin(polar), up = std::cos(polar);
    // The poles get an exact zero radius, so Revolve recognises them.
    const float r = (k == 0 && from == 0.0f) || (k == steps && to == kPi) ? 0.0f : out * radius;
    rings.push_back({centreY + up * radius, r, out, up, v0 + (v1 - v0) * t});
  }
}

// Zero, negative, infinite and NaN sizes are replaced with a warning, so a shape still comes out;
// AtLeast raises counts silently.
float Positive(float value, float fallback, const char* what) {
  if (std::isfinite(value) && value > 0) return value;
  Debug::LogWarning(std::string("Primitive mesh: ") + what + " must be a positive number; using " +
                    std::to_string(fallback));
  return fallback;
}

int AtLeast(int value, int least) { return std::max(value, least); }

}  // namespace

std::shared_ptr<Mesh> PrimitiveMesh::Box(Vector3 size) {
  size = {Positive(size.x, 1, "box width"), Positive(size.y, 1, "box height"),
          Positive(size.z, 1, "box depth")};
  struct Face {
    Vector3 normal, u, v;  // cross(u, v) == normal, so the quad winds outward
  };
  static constexpr std::array<Face, 6> kFaces{{
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  }};
  // Four vertices per face, 24 in all, because the three faces that meet at a corner need
  // different normals.
  Builder b;
  const Vector3 half = size * 0.5f;
  for (const Face& f : kFaces) {
    // The signed sum is a corner of a cube from -1 to 1, which half then stretches: for size (2,
    // 4, 6) the +X face's first corner (1, -1, -1) becomes (1, -2, -3).
    auto corner = [&](float su, float sv) {
      return Vector3::Scale(f.normal + f.u * su + f.v * sv, half);
    };
    const int c00 = b.Add(corner(-1, -1), f.normal, {0, 0});
    const int c10 = b.Add(corner(1, -1), f.normal, {1, 0});
    const int c01 = b.Add(corner(-1, 1), f.normal, {0, 1});
    const int c11 = b.Add(corner(1, 1), f.normal, {1, 1});
    b.Triangle(c00, c10, c01);
    b.Triangle(c10, c11, c01);
  }
  return b.Finish("Cube");
}

std::shared_ptr<Mesh> PrimitiveMesh::Sphere(float radius, int segments, int rings) {
  radius = Positive(radius, 0.5f, "sphere radius");
  segments = AtLeast(segments, 3);
  // Two rings give pole, equator, pole; a single one would leave just the poles and no triangles.
  rings = AtLeast(rings, 2);
  std::vector<Ring> rows;
  HemisphereRings(rows, radius, 0, 0, kPi, rings, 1, 0);
  Builder b;
  Revolve(b, rows, segments);
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> PrimitiveMesh::Capsule(float radius, float height, int segments,
                                             int capRings) {
  radius = Positive(radius, 0.5f, "capsule radius");
  // A height below the diameter is raised to it, or c would go negative and push the caps through
  // each other.
  height = std::max(Positive(height, 2, "capsule height"), radius * 2);
  segments = AtLeast(segments, 3);
  capRings = AtLeast(capRings, 1);
  const float c = height * 0.5f - radius;  // half the length of the straight part
  // The texture's v where the straight part begins, by height: radius 0.5 and height 2 give c =
  // 0.5 and vSplit = 0.75, so each cap takes a quarter and the wall the middle half.
  const float vSplit = 0.5f * (1 + c / (height * 0.5f));
  std::vector<Ring> rows;
  HemisphereRings(rows, radius, c, 0, kPi * 0.5f, capRings, 1, vSplit);
  // The wall needs no rows of its own: the ring at c that ends the first list and the one at -c
  // that starts this one are neighbours, and Revolve joins them.
  HemisphereRings(rows, radius, -c, kPi * 0.5f, kPi, capRings, 1 - vSplit, 0);
  Builder b;
  Revolve(b, rows, segments);
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> PrimitiveMesh::Cylinder(float radius, float height, int segments) {
  radius = Positive(radius, 0.5f, "cylinder radius");
  height = Positive(height, 2, "cylinder height");
  segments = AtLeast(segments, 3);
  const float h = height * 0.5f;
  Builder b;
  Revolve(b, {{h, radius, 1, 0, 1}, {-h, radius, 1, 0, 0}}, segments);
  Cap(b, h, radius, segments, true);
  Cap(b, -h, radius, segments, false);
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> PrimitiveMesh::Cone(float radius, float height, int segments) {
  radius = Positive(radius, 0.5f, "cone radius");
  height = Positive(height, 1, "cone height");
  segments = AtLeast(segments, 3);
  const float h = height * 0.5f;
  // The side's normal leans up by the slope: perpendicular to the line from rim to tip.
  const float slope = std::sqrt(height * height + radius * radius);
  // Radius 0.5 and height 1 give a slope of about 1.118, so out is 0.894 and up 0.447; against the
  // line (-0.5, 1) they cancel to 0.
  const float out = height / slope, up = radius / slope;
  Builder b;
  // The tip is a whole row of vertices at one point, so the normal there can differ from facet to
  // facet.
  Revolve(b, {{h, 0, out, up, 1}, {-h, radius, out, up, 0}}, segments);
  Cap(b, -h, radius, segments, false);
  return b.Finish("Cone");
}

std::shared_ptr<Mesh> PrimitiveMesh::Plane(float width, float depth, int subdivisions) {
  width = Positive(width, 10, "plane width");
  depth = Positive(depth, 10, "plane depth");
  subdivisions = AtLeast(subdivisions, 1);
  Builder b;
  const int n = subdivisions;
  // n cells need n + 1 vertices a side: 10 subdivisions make 121 vertices and 200 triangles.
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(n);
      const float v = static_cast<float>(j) / static_cast<float>(n);
      b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up(), {u, v});
    }
  }
  auto at = [n](int i, int j) { return j * (n + 1) + i; };
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // Stepping along +Z before +X makes the face wind upward.
      b.Triangle(at(i, j), at(i, j + 1), at(i + 1, j));
      b.Triangle(at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
    }
  }
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> PrimitiveMesh::Create(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube: return Box(Vector3::one());
    case PrimitiveType::Sphere: return Sphere(0.5f);
    case PrimitiveType::Capsule: return Capsule(0.5f, 2);
    case PrimitiveType::Cylinder: return Cylinder(0.5f, 2);
    case PrimitiveType::Cone: return Cone(0.5f, 1);
    case PrimitiveType::Plane: return Plane(10, 10);
  }
  // Reached only by a value outside the enum; Shared, SharedCoarse and TypeName fall back to the
  // cube as well.
  return Box(Vector3::one());
}

std::shared_ptr<Mesh> PrimitiveMesh::Shared(PrimitiveType type) {
  // Built once, on first use by any thread.
  static const std::array<std::shared_ptr<Mesh>, 6> kShared{
      Create(PrimitiveType::Cube),    Create(PrimitiveType::Sphere),
      Create(PrimitiveType::Capsule), Create(PrimitiveType::Cylinder),
      Create(PrimitiveType::Cone),    Create(PrimitiveType::Plane)};
  // The enum's value is the index, so the list above must keep the enum's order.
  const auto index = static_cast<std::size_t>(type);
  return index < kShared.size() ? kShared[index] : kShared[0];
}

std::shared_ptr<Mesh> PrimitiveMesh::SharedCoarse(PrimitiveType type) {
  // In the enum's order too. The cube and plane entries are Shared's own pointers and add no mesh;
  // the coarse sphere has 2 * 8 * 6 - 16 = 80 triangles against 288.
  static const std::array<std::shared_ptr<Mesh>, 6> kCoarse{
      Shared(PrimitiveType::Cube),       Sphere(0.5f, 8, 6),
      Capsule(0.5f, 2, 8, 3),            Cylinder(0.5f, 2, 8),
      Cone(0.5f, 1, 8),                  Shared(PrimitiveType::Plane)};
  const auto index = static_cast<std::size_t>(type);
  return index < kCoarse.size() ? kCoarse[index] : kCoarse[0];
}

// These are the same names the shape functions pass to Finish.
const char* PrimitiveMesh::TypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Cone: return "Cone";
    case PrimitiveType::Plane: return "Plane";
  }
  return "Cube";
}

}  // namespace iron
