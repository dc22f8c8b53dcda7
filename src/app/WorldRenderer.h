// Draws a frame's world: lit meshes (instanced by mesh, so thousands of shared primitives cost
// a handful of draw calls), transparent meshes back to front, ribbons for trails and lines,
// and particles as camera-facing quads, with distance fog toward the sky colour, a sky that
// deepens overhead and the sun's shadows around the camera.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MeshBufferCache.h"
#include "app/ShaderProgram.h"
#include "app/ShadowMap.h"
#include "app/WorldDrawList.h"

namespace iron {

class WorldRenderer {
 public:
  WorldRenderer() = default;
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  bool Init(std::string& error);
  // Clears the camera's viewport and draws the list (sorting it in place); returns the
  // number of draw calls made.
  int Draw(WorldDrawList& list);
  // Clears the whole surface to a colour, for frames without a camera.
  static void ClearSurface(int width, int height, Color color);
  const MeshBufferCache& Meshes() const { return meshes_; }
  // Times the sun's kept map of unmoving casters has been drawn.
  int KeptShadowRedraws() const { return shadows_.KeptRedraws(); }

 private:
  struct MeshUniforms {
    int viewProj = -1, lightDir = -1, lightColor = -1, sky = -1, ground = -1, cameraPos = -1,
        fogColor = -1, fog = -1, faceNormals = -1, shadowMap = -1, shadowMatrix = -1,
        shadowCentre = -1;
  };
  struct SkyUniforms {
    int invViewProj = -1, cameraPos = -1, horizon = -1, zenith = -1;
  };
  struct EffectUniforms {
    int viewProj = -1, right = -1, up = -1, cameraPos = -1, fogColor = -1, fog = -1;
  };

  void SetMeshUniforms(const WorldDrawList& list, const Matrix4x4& viewProj);
  // `faceNormalsUniform` is the program's switch for meshes without normals (-1: none).
  int DrawMeshes(const std::vector<MeshDraw>& draws, int faceNormalsUniform);
  // The sun's map: the kept depth of what never moves (drawn again only when stale), then
  // what moves, each culled to the shadowed square.
  int DrawShadows(WorldDrawList& list);
  void SelectCasters(const std::vector<MeshDraw>& draws, bool fixed);
  // Swaps a shared round shape for its coarse facets.
  void Coarsen(MeshDraw& draw) const;
  int DrawSky(const WorldDrawList& list, const Matrix4x4& viewProj);
  // Opaque draws in instancing groups, near groups first; small round shapes made coarse.
  void SortNearToFar(WorldDrawList& list) const;
  static void SortBackToFront(WorldDrawList& list);
  int DrawRibbons(const WorldDrawList& list, const Matrix4x4& viewProj);
  int DrawParticles(const WorldDrawList& list, const Matrix4x4& viewProj);
  void SetEffectUniforms(const EffectUniforms& u, const WorldDrawList& list,
                         const Matrix4x4& viewProj);
  void BuildRibbon(const WorldDrawList& list, const RibbonDraw& ribbon);

  ShaderProgram meshProgram_;
  ShaderProgram particleProgram_;
  ShaderProgram ribbonProgram_;
  ShaderProgram shadowProgram_;
  ShaderProgram skyProgram_;
  int shadowViewProj_ = -1;
  SkyUniforms skyUniforms_;
  ShadowMap shadows_;
  unsigned skyArray_ = 0;
  MeshUniforms meshUniforms_;
  EffectUniforms particleUniforms_;
  EffectUniforms ribbonUniforms_;
  MeshBufferCache meshes_;

  unsigned instanceBuffer_ = 0;
  std::vector<float> instances_;
  std::vector<MeshDraw> casters_;
  // The shared round shapes and their coarse forms.
  std::array<std::pair<const Mesh*, std::shared_ptr<const Mesh>>, 4> coarse_;
  unsigned particleArray_ = 0, quadBuffer_ = 0, particleBuffer_ = 0;
  std::vector<float> particleData_;
  unsigned ribbonArray_ = 0, ribbonBuffer_ = 0;
  std::vector<float> ribbonData_;
  bool ready_ = false;
};

}  // namespace iron
