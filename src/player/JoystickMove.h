// The animal form's on-screen move stick: dragging its knob gives two values, the knob's
// offset from its rest position in screen pixels (up to R pixels of a 960-pixel-wide screen,
// scaled to this one), each kept within -100..100. The rolling controller polls the one live
// stick through `instance`.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerHandlers.h"

namespace iron::JoyPad::Input {

class JoystickMove : public Script, public IDragHandler, public IEndDragHandler {
 public:
  static constexpr float kReferenceWidth = 960;
  static constexpr float kLimit = 100;
  static inline Ref<JoystickMove> instance;

  float R = 90;

  float H() const { return _h; }
  float V() const { return _v; }

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 private:
  void UpdateKnob(Vector2 p);
  void Release();

  float _r = 90;
  Vector2 centerPos;
  bool started_ = false;
  float _h = 0;
  float _v = 0;
};

}  // namespace iron::JoyPad::Input
