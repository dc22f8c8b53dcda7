/*
 * Holds the lists of a scene's live mini-map items and bars and, in the visibility step, has the
 * bars place themselves against the main camera. Adding goes through Insert, which refuses
 * duplicates, and removal goes through Erase. Forget only looks the registry up, so taking an
 * entry off never creates one for a scene that had none.
 */
#include "platform/packages/OverlayRegistry.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/WorldSpaceBar.h"
#include "platform/render/Camera.h"

namespace iron {

namespace {

template <class T>
void Insert(std::vector<Ref<T>>& list, T& entry) {
  for (const Ref<T>& r : list) {
    if (r.get() == &entry) return;
  }
  list.emplace_back(&entry);
}

template <class T>
void Erase(std::vector<Ref<T>>& list, T& entry) {
  // Also drops entries whose object is gone, so a dead reference lasts only until the next removal
  // from the same list.
  std::erase_if(list, [&](const Ref<T>& r) { return r.get() == &entry || !r; });
}

}  // namespace

OverlayRegistry& OverlayRegistry::Of(Scene& scene) { return scene.GetSystem<OverlayRegistry>(); }

void OverlayRegistry::Forget(Scene* scene, MiniMapItem& item) {
  if (auto* r = scene != nullptr ? scene->FindSystem<OverlayRegistry>() : nullptr) r->Remove(item);
}

void OverlayRegistry::Forget(Scene* scene, WorldSpaceBar& bar) {
  if (auto* r = scene != nullptr ? scene->FindSystem<OverlayRegistry>() : nullptr) r->Remove(bar);
}

void OverlayRegistry::Add(MiniMapItem& item) { Insert(items_, item); }
void OverlayRegistry::Remove(MiniMapItem& item) { Erase(items_, item); }
void OverlayRegistry::Add(WorldSpaceBar& bar) { Insert(bars_, bar); }
void OverlayRegistry::Remove(WorldSpaceBar& bar) { Erase(bars_, bar); }

void OverlayRegistry::VisibilityStep() {
  if (bars_.empty()) return;
  const Camera* camera = Camera::main();
  for (const Ref<WorldSpaceBar>& ref : bars_) {
    if (WorldSpaceBar* bar = ref.get()) bar->Place(camera);
  }
}

}  // namespace iron
