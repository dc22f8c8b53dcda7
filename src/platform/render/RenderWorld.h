// RenderWorld: a scene's drawing data in one place, and the frame's visibility step. The
// renderers, cameras, lights and particle systems of the scene join it while they are live, so
// the front end can walk exactly what it has to draw, and every frame (headless too) the step
// moves trails and particles, finds which renderers an active camera sees, and tells the
// scripts of a renderer's object when it comes into view or leaves it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Roster.h"

namespace iron {

class Camera;
class Light;
class ParticleSystem;
class Renderer;
class LineRenderer;
class Scene;
class Script;
class TrailRenderer;

class RenderWorld final : public FrameSystem {
 public:
  explicit RenderWorld(Scene& scene) : scene_(scene) {}

  // The render world of a scene, or null while nothing in it draws.
  static RenderWorld* Of(Scene& scene);
  // The same for the engine's active scene.
  static RenderWorld* OfActiveScene();

  void VisibilityStep() override;

  // Live members, valid until something joins or leaves; walk them within one call.
  const std::vector<Renderer*>& Renderers() const { return renderers_.Members(); }
  // Mesh and skinned mesh renderers.
  const std::vector<Renderer*>& MeshRenderers() const { return meshes_.Members(); }
  const std::vector<TrailRenderer*>& Trails() const { return trails_.Members(); }
  const std::vector<LineRenderer*>& Lines() const { return lines_.Members(); }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_.Members(); }
  const std::vector<Light*>& Lights() const { return lights_; }
  // In the order they became live.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  // Live cameras in drawing order: lowest depth first, then the order they became live. The
  // first form refills `out`, so a caller that keeps it allocates once; it holds the cameras
  // only as long as Cameras() does.
  void CamerasByDepth(std::vector<Camera*>& out) const;
  std::vector<Camera*> CamerasByDepth() const;

  // The light everything gets besides the scene's lights.
  Color ambientLight{0.35f, 0.37f, 0.42f, 1};

  // Seeds for particle systems that pick their own, so effects never draw from the game's
  // generator and one run of a scene always looks the same.
  std::uint32_t NextParticleSeed();

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(ParticleSystem& system, RosterSlot& slot);
  void Remove(RosterSlot& slot);
  // A renderer that stops being live while visible is told it left the view at the next step.
  void NoteLeftWhileVisible(Renderer& renderer);

 private:
  struct Change {
    Ref<Renderer> renderer;
    bool visible;
  };

  void MoveEffects();
  void UpdateVisibility();
  void Deliver(const std::vector<Change>& changes);

  Scene& scene_;
  Roster<Renderer> renderers_;
  Roster<Renderer> meshes_;
  Roster<TrailRenderer> trails_;
  Roster<LineRenderer> lines_;
  Roster<ParticleSystem> particles_;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
  std::vector<Change> left_;
  std::vector<Ref<Script>> receivers_;  // room for the scripts told of one change
  std::uint32_t particleSeeds_ = 0;
};

}  // namespace iron
