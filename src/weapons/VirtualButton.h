// An on-screen weapon button of a form's panel: held while a pointer is down on it, with a
// one-frame "down" and "up" the weapons poll by `inputName` through VirtualInput. It tints
// its face `pressColor` while held.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Script.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerHandlers.h"

namespace iron {

class VirtualButton : public Script, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::string inputName;
  Color pressColor{0.6f, 0.6f, 0.6f, 1};
  // A desktop key that works the button too, while the button is shown.
  KeyCode key = KeyCode::None;
  KeyCode padKey = KeyCode::None;  // a pad button's key (KeyOf(PadButton::...))

  bool Held() const;
  // A tap that goes down and up within one frame reads neither.
  bool Down() const;
  bool Up() const;

  // Presses by code, as a pointer would (the desktop key of the button uses them too).
  void Press();
  void Release();

  void Start() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 private:
  void Tint(bool pressed);
  bool KeyReads(bool (*query)(KeyCode)) const;

  bool held_ = false;
  std::uint64_t downFrame_ = ~std::uint64_t{0};
  std::uint64_t upFrame_ = ~std::uint64_t{0};
  Color restColor_ = Color::white();
};

}  // namespace iron
