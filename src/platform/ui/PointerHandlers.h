// The pointer events the event system delivers, and the interfaces a component implements to
// receive them. A script multiply-inherits the ones it wants:
//
//   class Stick : public Script, public IDragHandler, public IEndDragHandler { ... };
//
// An event goes to the topmost raycast target under the pointer, then to the first object from
// there up through its parents that has a live component implementing the interface; every
// such component on that object receives it.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace iron {

// One pointer (the mouse's left button, or a finger) as a handler sees it. Positions are
// screen pixels from the bottom left.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;          // motion since the pointer's last event
  Vector2 pressPosition;  // where it went down
  bool dragging = false;
  Ref<GameObject> pointerPress;  // the object that took the press
  Ref<GameObject> pointerDrag;   // the object being dragged
  Ref<GameObject> pointerEnter;  // the raycast target under the pointer now
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// To the object that took the press, wherever the pointer is let go.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Pressed and released over the same object without dragging.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

// Every motion of a pressed pointer once it has moved past the drag threshold.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace iron
