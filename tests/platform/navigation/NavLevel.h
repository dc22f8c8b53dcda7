// A small built level for the navigation tests: a 20 m floor cut in two by a wall with a 2 m
// gap at x 5..7, a closed room at x -8..-4, z 4..8, and a patch of area 3 in one corner.
// Tiles are 7.2 m across, so paths cross tile edges.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/EngineFixture.h"

namespace iron::testing {

struct Wall {
  Vector3 center;
  Vector3 size;
};

inline constexpr float kFloorTop = 0.0f;
inline constexpr Vector3 kFloorCenter{0, -0.1f, 0};
inline constexpr Vector3 kFloorSize{20, 0.2f, 20};
inline constexpr Wall kWalls[] = {
    {{-2.5f, 1, 0}, {15, 2, 0.4f}},  // x -10..5
    {{8.5f, 1, 0}, {3, 2, 0.4f}},    // x 7..10
    {{-6, 1, 4}, {4.4f, 2, 0.4f}},   // the room
    {{-6, 1, 8}, {4.4f, 2, 0.4f}},  {{-8, 1, 6}, {0.4f, 2, 4.4f}}, {{-4, 1, 6}, {0.4f, 2, 4.4f}},
};
// Raised a little above the floor, within a step, so it wins the cells it covers.
inline constexpr Vector3 kPatchCenter{-8, 0.01f, -8};
inline constexpr Vector3 kPatchSize{4, 0.02f, 4};
inline constexpr int kPatchArea = 3;
inline constexpr Vector3 kRoomInside{-6, 0, 6};

inline bool CrossesWallOutsideGap(Vector3 a, Vector3 b) {
  if ((a.z < -0.2f && b.z < -0.2f) || (a.z > 0.2f && b.z > 0.2f)) return false;
  if (a.x < -10 || a.x > 10) return false;
  const float t = std::fabs(b.z - a.z) < 1e-6f ? 0.0f : (0.0f - a.z) / (b.z - a.z);
  const float x = a.x + (b.x - a.x) * std::clamp(t, 0.0f, 1.0f);
  return x < 5.0f || x > 7.0f;
}

class NavLevelTest : public EngineTest {
 protected:
  NavigationSystem& nav() { return scene().GetSystem<NavigationSystem>(); }

  // The level as raw geometry, without colliders.
  void BuildLevel() {
    NavMeshGeometry& g = nav().ExtraGeometry();
    g.AddBox(kFloorCenter, kFloorSize, 0);
    for (const Wall& w : kWalls) g.AddBox(w.center, w.size, NavMeshGeometry::kObstacle);
    g.AddBox(kPatchCenter, kPatchSize, kPatchArea);
    nav().settings.tileSize = 24;
    nav().EnsureBuilt();
  }

  NavMeshAgent* SpawnAgent(const std::string& name, Vector3 at) {
    GameObject* go = scene().CreateGameObject(name);
    go->transform()->SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }

  static float Flat(Vector3 a, Vector3 b) {
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
  }

  // Steps until `done` holds or `seconds` of frames have passed; true when it held.
  template <class F>
  bool StepUntil(F&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }
};

}  // namespace iron::testing
