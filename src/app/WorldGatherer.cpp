/*
 * Turns one camera's view of a RenderWorld into draw records. Gather empties the list, then fills
 * it in turn with the camera and fog, the light, the meshes, the ribbons and the particles. The
 * steps share that list alone, and its scratch vectors hold points and particles on their way in.
 * Meshes, ribbons and particles must pass the camera's layer test. Meshes also face a visibility
 * and frustum test and are split by alpha, while static shadow casters are recorded apart with a
 * signature that tells the shadow pass when they changed.
 */
#include "app/WorldGatherer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace iron {

namespace {

// Haze starts this far into the camera's range and is full at the far plane, so the city
// fades into the sky instead of ending at a hard edge.
constexpr float kFogStartFraction = 0.15f;

// Tests the layer alone; where IsVisible or the frustum matters, the caller checks it as well.
bool Sees(const Camera& camera, const Component& component) {
  return camera.SeesLayer(component.gameObject()->Layer());
}

// The mesh a renderer draws, with its owner, so the GPU copy can tell a new mesh from a dead
// one at the same address.
std::shared_ptr<const Mesh> DrawnMeshOf(const Renderer& renderer, Matrix4x4& model) {
  // The kind is checked before the cast, so the static_cast holds. A skinned renderer names its
  // own transform and mesh; any other needs a MeshFilter beside it, and without one the result is
  // null, `model` stays as it was and GatherMeshes drops the draw.
  if (renderer.kind() == Renderer::Kind::SkinnedMesh) {
    const auto& skinned = static_cast<const SkinnedMeshRenderer&>(renderer);
    model = skinned.DrawTransform().LocalToWorldMatrix();
    return skinned.sharedMesh();
  }
  const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
  if (filter == nullptr) return nullptr;
  model = renderer.transform()->LocalToWorldMatrix();
  return filter->sharedMesh();
}

// Ribbon colours are multiplied by this, so a renderer without a material gets white and keeps its
// own colours.
Color MaterialColor(const Renderer& renderer) {
  return renderer.DrawMaterial(0) != nullptr ? renderer.DrawColor(0) : Color::white();
}

}  // namespace

void WorldGatherer::Gather(const RenderWorld& world, const Camera& camera, bool onlyCamera,
                           int screenWidth, int screenHeight, WorldDrawList& out) {
  // Clear leaves the camera, light and fog as they were; GatherCamera and GatherLight overwrite
  // them below.
  out.Clear();
  out.hasCamera = true;
  GatherCamera(camera, screenWidth, screenHeight, out);
  GatherLight(world, out);
  GatherMeshes(world, camera, onlyCamera, out);
  GatherRibbons(world, camera, out);
  GatherParticles(world, camera, out);
}

void WorldGatherer::GatherCamera(const Camera& camera, int screenWidth, int screenHeight,
                                 WorldDrawList& out) {
  CameraView& view = out.camera;
  const Transform& t = *camera.transform();
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix();
  view.position = t.Position();
  view.right = t.Right();
  view.up = t.Up();
  view.forward = t.Forward();
  view.background = camera.backgroundColor;
  // With other clear flags the colour already on the surface stays; the renderer clears the depth
  // either way.
  view.clearColor = camera.clearFlags == Camera::ClearFlags::Skybox ||
                    camera.clearFlags == Camera::ClearFlags::SolidColor;
  view.sky = camera.clearFlags == Camera::ClearFlags::Skybox && !camera.orthographic;
  view.farClip = camera.farClipPlane;
  const Camera::ViewRect r = camera.rect;
  // The rect holds fractions of the surface: x = 0.5 on 1280 pixels gives 640. Fractions of a
  // pixel are cut off, and the size is held to at least 1, so an empty rect still gives a valid
  // viewport.
  view.x = static_cast<int>(r.x * static_cast<float>(screenWidth));
  view.y = static_cast<int>(r.y * static_cast<float>(screenHeight));
  view.width = std::max(1, static_cast<int>(r.width * static_cast<float>(screenWidth)));
  view.height = std::max(1, static_cast<int>(r.height * static_cast<float>(screenHeight)));
  out.fog.enabled = !camera.orthographic;
  out.fog.color = camera.backgroundColor;
  // A far plane of 1000 puts the start of the haze at 150 and its end at 1000.
  out.fog.start = camera.farClipPlane * kFogStartFraction;
  out.fog.end = camera.farClipPlane;
}

void WorldGatherer::GatherLight(const RenderWorld& world, WorldDrawList& out) {
  // Start from the defaults, so a scene without a directional light doesn't keep the sun of the
  // frame before.
  out.light = LightSetup{};
  for (const Light* light : world.Lights()) {
    // The first directional light in the world's order becomes the sun; the rest are passed over.
    if (light->type != Light::Type::Directional) continue;
    out.light.direction = light->transform()->Forward();
    out.light.color = light->color;
    out.light.intensity = light->intensity;
    break;
  }
  // Sky light from above, a warmer bounce from the ground: shapes read without shadows.
  const Color ambient = world.ambientLight;
  // A grey ambient of 0.5 gives a sky of 0.65 and a ground of 0.4, 0.36, 0.31.
  out.light.skyAmbient = ambient * 1.3f;
  out.light.groundAmbient = Color(ambient.r * 0.8f, ambient.g * 0.72f, ambient.b * 0.62f);
}

void WorldGatherer::GatherMeshes(const RenderWorld& world, const Camera& camera, bool onlyCamera,
                                 WorldDrawList& out) {
  const Camera::Frustum frustum = camera.GetFrustum();
  for (const Renderer* renderer : world.MeshRenderers()) {
    if (!Sees(camera, *renderer)) continue;
    // Fixed casters carry on through the visibility tests, because the kept shadow must not depend
    // on where the camera looks.
    const bool fixed = renderer->staticShadowCaster;
    if (!renderer->IsVisible() && !fixed) continue;
    MeshDraw draw;
    if (!renderer->WorldBounds(draw.bounds)) continue;
    const bool seen = renderer->IsVisible() && (onlyCamera || frustum.Intersects(draw.bounds));
    if (!seen && !fixed) continue;
    draw.mesh = DrawnMeshOf(*renderer, draw.model);
    if (draw.mesh == nullptr || draw.mesh->IsEmpty()) continue;
    draw.fixed = fixed;
    if (fixed) SignFixed(*renderer, *draw.mesh, out.fixedSignature);
    // One record serves all sub-meshes: the mesh, matrix and box stay, while the index, colour and
    // surface are replaced on each turn before it is copied out.
    for (int s = 0; s < draw.mesh->SubMeshCount(); ++s) {
      draw.subMesh = s;
      draw.color = renderer->DrawColor(s);
      const Material::Surface surface = renderer->DrawSurface(s);
      draw.surface = {surface.metallic, surface.smoothness, surface.emission};
      // Anything below this alpha is blended and casts no shadow, as the shadow pass reads just
      // the opaque and fixed lists.
      const bool opaque = draw.color.a >= 0.999f;
      if (seen) (opaque ? out.opaque : out.transparent).push_back(draw);
      if (fixed && opaque) out.fixedCasters.push_back(draw);
    }
  }
}

// Mixes what identifies an unmoving renderer's shadow into the signature: the renderer, its
// mesh and the mesh's version, and where its transform stands.
void WorldGatherer::SignFixed(const Renderer& renderer, const Mesh& mesh, std::uint64_t& signature) {
  const std::uint64_t parts[] = {reinterpret_cast<std::uintptr_t>(&renderer),
                                 reinterpret_cast<std::uintptr_t>(&mesh), mesh.Version(),
                                 renderer.transform()->WorldStamp()};
  // Each step folds the signature so far into the next, so the order of the renderers counts too.
  // It starts at 0 from Clear.
  for (std::uint64_t part : parts) {
    signature ^= part + 0x9E3779B97F4A7C15ull + (signature << 6) + (signature >> 2);
  }
}

void WorldGatherer::GatherRibbons(const RenderWorld& world, const Camera& camera,
                                  WorldDrawList& out) {
  for (const TrailRenderer* trail : world.Trails()) {
    if (!trail->IsVisible() || !Sees(camera, *trail)) continue;
    const Color tint = MaterialColor(*trail);
    std::vector<TrailRenderer::Point>& points = out.scratch.trailPoints;
    trail->DrawnPoints(points);
    if (points.size() < 2) continue;
    // The range is noted before its points are appended, so `first` is the index of the first one:
    // with 10 points stored, a trail of 4 becomes {10, 4}.
    out.ribbons.push_back({out.ribbonPoints.size(), points.size()});
    for (const auto& p : points) out.ribbonPoints.push_back({p.position, p.width, p.color * tint});
  }
  for (const LineRenderer* line : world.Lines()) {
    if (!line->IsVisible() || !Sees(camera, *line)) continue;
    const Color tint = MaterialColor(*line);
    std::vector<Vector3>& points = out.scratch.linePoints;
    line->WorldPositions(points);
    if (points.size() < 2) continue;
    // Repeating the first point closes the loop: 4 corners become 5 points and 4 segments.
    if (line->loop) {
      const Vector3 first = points.front();
      points.push_back(first);
    }
    out.ribbons.push_back({out.ribbonPoints.size(), points.size()});
    // At least two points are left here, so this is never zero. The fraction goes by index, not by
    // length: 5 points get 0, 0.25, 0.5, 0.75 and 1.
    const float last = static_cast<float>(points.size() - 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const float f = static_cast<float>(i) / last;
      out.ribbonPoints.push_back({points[i], line->WidthAt(f),
                                  Color::Lerp(line->startColor, line->endColor, f) * tint});
    }
  }
}

void WorldGatherer::GatherParticles(const RenderWorld& world, const Camera& camera,
                                    WorldDrawList& out) {
  for (const ParticleSystem* system : world.ParticleSystems()) {
    if (system->particleCount() == 0 || !Sees(camera, *system)) continue;
    system->DrawnParticles(out.scratch.particles);
    for (const auto& p : out.scratch.particles) {
      // The zeros are the rotation and the view depth; the renderer fills in the depth before it
      // sorts.
      out.particles.push_back({p.position, p.size, p.color, 0.0f, 0.0f});
    }
  }
}

}  // namespace iron
