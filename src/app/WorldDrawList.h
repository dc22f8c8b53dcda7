// What the world renderer draws in one frame, gathered from the scene just before drawing:
// the camera, the light, fog, meshes, particles and ribbons. Its vectors keep their capacity
// from frame to frame, so gathering allocates nothing once the scene has settled.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace iron {

class Mesh;

struct CameraView {
  Matrix4x4 view;
  Matrix4x4 projection;
  Vector3 position;
  Vector3 right = Vector3::right();
  Vector3 up = Vector3::up();
  Vector3 forward = Vector3::forward();
  Color background = Color::Hex(0x8FB8DE);
  bool clearColor = true;
  bool sky = false;  // a sky gradient behind the world (cameras that clear to the skybox)
  float farClip = 1000.0f;
  // Viewport in pixels from the bottom left.
  int x = 0, y = 0, width = 1, height = 1;
};

struct LightSetup {
  Vector3 direction = Vector3(-0.35f, -0.8f, 0.45f);  // where the light travels
  Color color = Color(1.0f, 0.96f, 0.9f);
  float intensity = 1.0f;
  Color skyAmbient = Color(0.55f, 0.6f, 0.7f);
  Color groundAmbient = Color(0.3f, 0.28f, 0.26f);
};

struct FogSetup {
  bool enabled = true;
  Color color = Color::Hex(0x8FB8DE);
  float start = 60.0f;
  float end = 400.0f;
};

struct MeshDraw {
  std::shared_ptr<const Mesh> mesh;
  int subMesh = 0;
  Matrix4x4 model;
  Color color = Color::white();
  Vector3 surface;      // metallic, smoothness, emission
  Bounds bounds;        // the renderer's world box
  float viewDepth = 0;  // along the camera's forward; the renderer sets it for sorting
  float groupDepth = 0;  // the renderer's: where the draw's instancing group comes, near to far
  bool fixed = false;   // never moves: its shadow lives in the kept part of the sun's map
};

struct ParticleDraw {
  Vector3 position;
  float size = 1;
  Color color = Color::white();
  float rotation = 0;  // degrees about the view axis
  float viewDepth = 0;  // set by the renderer
};

// A strip through points that faces the camera: trails and lines.
struct RibbonPoint {
  Vector3 position;
  float width = 0.1f;
  Color color = Color::white();
};
struct RibbonDraw {
  std::size_t first = 0;  // into WorldDrawList::ribbonPoints
  std::size_t count = 0;
};

// Where the gatherer reads a trail, a line or a particle system before copying it into the
// list. Plain values only, kept just for their capacity.
struct GatherScratch {
  std::vector<TrailRenderer::Point> trailPoints;
  std::vector<Vector3> linePoints;
  std::vector<ParticleSystem::DrawnParticle> particles;
};

struct WorldDrawList {
  bool hasCamera = false;
  CameraView camera;
  LightSetup light;
  FogSetup fog;
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;
  // Opaque draws of the renderers that never move, seen by the camera or not: the sun's map
  // keeps their depth and draws them again only when this set or the map's place changes.
  std::vector<MeshDraw> fixedCasters;
  std::uint64_t fixedSignature = 0;
  std::vector<ParticleDraw> particles;
  std::vector<RibbonPoint> ribbonPoints;
  std::vector<RibbonDraw> ribbons;
  GatherScratch scratch;

  void Clear() {
    hasCamera = false;
    // Meshes are held only for the frame: drop the references so nothing outlives its scene.
    opaque.clear();
    transparent.clear();
    fixedCasters.clear();
    fixedSignature = 0;
    particles.clear();
    ribbonPoints.clear();
    ribbons.clear();
  }
};

}  // namespace iron
