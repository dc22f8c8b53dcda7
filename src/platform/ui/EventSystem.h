// EventSystem: a scene's user-interface round. At the start of every frame, after Input, it
// delivers each pointer's press, motion and release of the frame to the topmost raycast target
// under it (see PointerHandlers.h), for any number of pointers at once. Before drawing it lays
// out what changed in the frame (one pass over the canvases, which visits nothing when nothing
// changed), sets button tints and gathers the frame's draw list in the same pass. It also
// answers what is drawn where, for raycasts and for the front end's drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiDrawList.h"

namespace iron {

class Button;
class Canvas;
class Graphic;
class Scene;

class EventSystem final : public FrameSystem {
 public:
  explicit EventSystem(Scene& scene);

  // Pixels a pressed pointer must move before a drag begins.
  float dragThreshold = 10;

  void FrameStart() override;
  void VisibilityStep() override;
  bool LaysOutInterface() const override { return true; }

  // The raycast target drawn topmost at this point, or null.
  Graphic* RaycastTopmost(Vector2 screenPoint);
  // True while the pointer's press landed on a raycast target, and in the frame it is let go
  // of; for the mouse (pointer -1) with no button down, whether it hovers over one.
  bool IsPointerOverUi(int pointerId) const;
  // Every graphic that is drawn now, in drawing order: root canvases by sorting order (then
  // by when they were enabled), each one's objects depth first, parents before children.
  void ForEachDrawnGraphic(const std::function<void(Graphic&)>& visit);
  // The same for one canvas.
  void ForEachGraphicOf(Canvas& canvas, const std::function<void(Graphic&)>& visit);
  // Live root canvases in drawing order.
  std::vector<Canvas*> DrawnCanvases();
  // Lays out what changed on the drawn canvases.
  void LayoutCanvases();
  // The draw list gathered by this frame's pass before drawing.
  const UiDrawList& DrawList() const { return drawList_; }
  // Lays out and fills `out` with what is drawn now.
  void GatherDrawList(UiDrawList& out);

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void AddButton(Button* button);
  void RemoveButton(Button* button);

  // The scene's event system, or null when it has no canvas yet.
  static EventSystem* Current();

 private:
  struct PointerState {
    int id = 0;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    Ref<GameObject> press;  // took the down (or would take the click)
    Ref<GameObject> drag;   // would take the drag
    Ref<GameObject> hit;    // raycast target under the pointer
    bool dragging = false;
    bool overUi = false;
  };

  const std::vector<Canvas*>& RefreshDrawnCanvases();
  template <class F>
  void VisitDrawnGraphics(F&& visit);
  void Deliver(const PointerInput& input);
  void Down(const PointerInput& input);
  void Move(const PointerInput& input);
  void Release(const PointerInput& input, bool cancelled);
  PointerState* Find(int id);
  PointerEventData DataFor(const PointerState& state) const;

  Scene& scene_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Button>> buttons_;
  std::vector<Canvas*> drawn_;  // kept between calls so a frame allocates nothing
  std::uint32_t laidOutScreen_ = 0;
  UiDrawList drawList_;
  std::vector<PointerState> pointers_;
  // Pointers let go of in this frame, and whether their press was on the interface.
  std::vector<std::pair<int, bool>> released_;
};

}  // namespace iron
