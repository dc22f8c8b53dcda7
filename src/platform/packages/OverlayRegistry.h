// OverlayRegistry: a scene's mini-map items and world-space bars, which the mini-map reads
// every frame and the front end draws over the world. Once every script has moved (after
// LateUpdate) it places each bar on the screen, so a bar follows the camera of this frame.
#pragma once

#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"

namespace iron {

class MiniMapItem;
class Scene;
class WorldSpaceBar;

class OverlayRegistry final : public FrameSystem {
 public:
  explicit OverlayRegistry(Scene&) {}

  // The registry of the object's scene, made on first use.
  static OverlayRegistry& Of(Scene& scene);
  // Takes the entry off the scene's registry, if the scene has one.
  static void Forget(Scene* scene, MiniMapItem& item);
  static void Forget(Scene* scene, WorldSpaceBar& bar);

  void Add(MiniMapItem& item);
  void Remove(MiniMapItem& item);
  void Add(WorldSpaceBar& bar);
  void Remove(WorldSpaceBar& bar);

  // Live ones, in the order they went live; a destroyed one reads null until it is pruned.
  const std::vector<Ref<MiniMapItem>>& Items() const { return items_; }
  const std::vector<Ref<WorldSpaceBar>>& Bars() const { return bars_; }

  void VisibilityStep() override;

 private:
  std::vector<Ref<MiniMapItem>> items_;
  std::vector<Ref<WorldSpaceBar>> bars_;
};

}  // namespace iron
