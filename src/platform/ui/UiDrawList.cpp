#include "platform/ui/UiDrawList.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"

namespace iron {

void UiDrawList::Collect(Scene& scene) {
  EventSystem* events = scene.FindSystem<EventSystem>();
  if (events == nullptr) {
    items.clear();
    return;
  }
  // While the frame draws, nothing has changed since its pass gathered the list.
  if (Engine::HasCurrent() && Engine::Current().IsDrawing()) {
    items.assign(events->DrawList().items.begin(), events->DrawList().items.end());
    return;
  }
  events->GatherDrawList(*this);
}

}  // namespace iron
