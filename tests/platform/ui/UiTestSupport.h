// A fixture for user-interface tests: an engine with a 1920x1080 screen (one canvas unit per
// pixel), a canvas, and pointers driven through the input queue.
#pragma once

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiBuilder.h"
#include "support/EngineFixture.h"
#include "platform/core/Script.h"

namespace iron::testing {

class UiTest : public EngineTest {
 protected:
  UiTest() {
    Screen::SetResolution(1920, 1080);
    canvas = UiBuilder::CreateCanvas(scene(), "Canvas");
  }

  Transform* root() { return canvas->transform(); }

  void Push(const InputEvent& e) { Input::Queue().Push(e); }
  void Tap(int finger, Vector2 at) {
    Push(InputEvent::TouchDown(finger, at));
    Push(InputEvent::TouchUp(finger, at));
  }

  Canvas* canvas = nullptr;
};

// Writes "<object>:<event>" for every pointer event it receives.
class PointerRecorder : public Script,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  static inline std::vector<std::string> events;
  std::vector<Vector2> dragPositions;

  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(PointerEventData& e) override {
    Note("Drag");
    dragPositions.push_back(e.position);
  }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

 private:
  void Note(const char* what) { events.push_back(name() + ":" + what); }
};

}  // namespace iron::testing
