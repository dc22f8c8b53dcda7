// Reads what a camera sees out of a scene's render world into a draw list: the camera's view,
// the sun and ambient light, fog, the visible meshes with their material colours, trails and
// lines as ribbons, and particles. Nothing of the scene is kept past the frame.
#pragma once

#include <cstdint>

#include "app/WorldDrawList.h"

namespace iron {

class Camera;
class Mesh;
class Renderer;
class RenderWorld;

class WorldGatherer {
 public:
  // `screenWidth` x `screenHeight` is the drawable surface; `onlyCamera` lets the gatherer
  // trust the visibility step's answer instead of testing against this camera's frustum.
  static void Gather(const RenderWorld& world, const Camera& camera, bool onlyCamera,
                     int screenWidth, int screenHeight, WorldDrawList& out);

 private:
  static void GatherCamera(const Camera& camera, int screenWidth, int screenHeight,
                           WorldDrawList& out);
  static void GatherLight(const RenderWorld& world, WorldDrawList& out);
  static void GatherMeshes(const RenderWorld& world, const Camera& camera, bool onlyCamera,
                           WorldDrawList& out);
  static void SignFixed(const Renderer& renderer, const Mesh& mesh, std::uint64_t& signature);
  static void GatherRibbons(const RenderWorld& world, const Camera& camera, WorldDrawList& out);
  static void GatherParticles(const RenderWorld& world, const Camera& camera, WorldDrawList& out);
};

}  // namespace iron
