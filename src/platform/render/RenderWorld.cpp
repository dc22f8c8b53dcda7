#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/CallinGuard.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Scratch.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/core/Script.h"

namespace iron {

RenderWorld* RenderWorld::Of(Scene& scene) { return scene.FindSystem<RenderWorld>(); }

RenderWorld* RenderWorld::OfActiveScene() {
  if (!Engine::HasCurrent()) return nullptr;
  return Of(Engine::Current().ActiveScene());
}

void RenderWorld::CamerasByDepth(std::vector<Camera*>& out) const {
  // Each camera goes after those of the same depth already placed, which keeps the order they
  // became live; inserting into reserved room needs no sorting buffer, so a kept `out` is
  // filled without allocating.
  out.clear();
  out.reserve(cameras_.size());
  const auto byDepth = [](float depth, const Camera* c) { return depth < c->depth; };
  for (Camera* camera : cameras_) {
    out.insert(std::upper_bound(out.begin(), out.end(), camera->depth, byDepth), camera);
  }
}

std::vector<Camera*> RenderWorld::CamerasByDepth() const {
  std::vector<Camera*> out;
  CamerasByDepth(out);
  return out;
}

std::uint32_t RenderWorld::NextParticleSeed() {
  // Spread consecutive seeds over the whole range (a Weyl step), never zero.
  particleSeeds_ += 0x9e3779b9u;
  return particleSeeds_ == 0 ? 1u : particleSeeds_;
}

void RenderWorld::Add(Renderer& renderer) {
  renderers_.Add(renderer, renderer.allSlot_);
  switch (renderer.kind()) {
    case Renderer::Kind::Mesh:
    case Renderer::Kind::SkinnedMesh: meshes_.Add(renderer, renderer.kindSlot_); break;
    case Renderer::Kind::Trail:
      trails_.Add(static_cast<TrailRenderer&>(renderer), renderer.kindSlot_);
      break;
    case Renderer::Kind::Line:
      lines_.Add(static_cast<LineRenderer&>(renderer), renderer.kindSlot_);
      break;
  }
}

void RenderWorld::Remove(Renderer& renderer) {
  renderers_.Remove(renderer.allSlot_);
  switch (renderer.kind()) {
    case Renderer::Kind::Mesh:
    case Renderer::Kind::SkinnedMesh: meshes_.Remove(renderer.kindSlot_); break;
    case Renderer::Kind::Trail: trails_.Remove(renderer.kindSlot_); break;
    case Renderer::Kind::Line: lines_.Remove(renderer.kindSlot_); break;
  }
}

void RenderWorld::Add(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
    cameras_.push_back(&camera);
  }
}

void RenderWorld::Remove(Camera& camera) { std::erase(cameras_, &camera); }

void RenderWorld::Add(Light& light) {
  if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}

void RenderWorld::Remove(Light& light) { std::erase(lights_, &light); }

void RenderWorld::Add(ParticleSystem& system, RosterSlot& slot) { particles_.Add(system, slot); }

void RenderWorld::Remove(RosterSlot& slot) { particles_.Remove(slot); }

void RenderWorld::NoteLeftWhileVisible(Renderer& renderer) {
  left_.push_back({Ref<Renderer>(&renderer), false});
}

void RenderWorld::VisibilityStep() {
  MoveEffects();
  UpdateVisibility();
}

void RenderWorld::MoveEffects() {
  const double now = Time::TimeAsDouble();
  for (TrailRenderer* trail : trails_.Members()) trail->Advance(now);
  const float dt = Time::DeltaTime();
  std::vector<Ref<ParticleSystem>> finished;
  for (ParticleSystem* system : particles_.Members()) {
    if (system->Advance(dt) && system->main.stopAction != ParticleSystem::StopAction::None) {
      finished.emplace_back(system);
    }
  }
  // Stop actions change what is live, so they wait until the walk is over.
  for (const auto& ref : finished) {
    ParticleSystem* system = ref.get();
    if (system == nullptr) continue;
    if (system->main.stopAction == ParticleSystem::StopAction::Destroy) {
      Destroy(system->gameObject());
    } else {
      system->gameObject()->SetActive(false);
    }
  }
}

void RenderWorld::UpdateVisibility() {
  struct View {
    Camera::Frustum frustum;
    const Camera* camera;
  };
  // Kept from frame to frame so a steady frame allocates nothing; filled anew each time.
  static std::vector<View> views;
  static std::vector<Change> changes;
  views.clear();
  for (const Camera* camera : cameras_) views.push_back({camera->GetFrustum(), camera});

  // The object's layer is one more read per renderer, needed only when a camera leaves some
  // layers out; without a camera nothing is seen and no box is needed.
  const bool everyLayer = std::all_of(views.begin(), views.end(),
                                      [](const View& v) { return v.camera->cullingMask == -1; });
  changes.clear();
  changes.swap(left_);
  for (Renderer* renderer : renderers_.Members()) {
    Bounds box;
    bool seen = false;
    if (!views.empty() && renderer->WorldBounds(box)) {
      const int layer = everyLayer ? 0 : renderer->gameObject()->Layer();
      seen = std::any_of(views.begin(), views.end(), [&](const View& v) {
        return (everyLayer || v.camera->SeesLayer(layer)) && v.frustum.Intersects(box);
      });
    }
    if (seen == renderer->visible_) continue;
    renderer->visible_ = seen;
    changes.push_back({Ref<Renderer>(renderer), seen});
  }
  // Handlers may make or end renderers (which queue into left_), never a visibility pass.
  Deliver(changes);
  changes.clear();
}

void RenderWorld::Deliver(const std::vector<Change>& changes) {
  for (const Change& change : changes) {
    Renderer* renderer = change.renderer.get();
    if (renderer == nullptr) continue;
    GameObject* go = renderer->gameObject();
    if (!go->ActiveInHierarchy()) continue;
    // Handles first: a call-in may add or remove components of the object.
    Scratch<Ref<Script>> scripts(receivers_);
    for (const auto& c : go->Components()) {
      if (c->type().isScript) scripts.items.emplace_back(static_cast<Script*>(c.get()));
    }
    for (const auto& ref : scripts.items) {
      Script* script = ref.get();
      if (script == nullptr || !script->IsActiveAndEnabled()) continue;
      if (change.visible) {
        GuardCallin(*script, "OnBecameVisible", [script] { script->OnBecameVisible(); });
      } else {
        GuardCallin(*script, "OnBecameInvisible", [script] { script->OnBecameInvisible(); });
      }
    }
  }
}

}  // namespace iron
