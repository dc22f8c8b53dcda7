// Button: a pressable rectangle. A click (press and release over it) raises onClick while the
// button is interactable; its target graphic is tinted while pressed and while it is not
// interactable, and pointers on a non-interactable button do nothing. Pressed, a target image
// is drawn sunken; not interactable, the label fades as well, so both read at a glance.
//
//   button->onClick.AddListener(menu, [menu] { menu->PlayButton(); });
//   button->AddMethodListener(menu, "PlayButton");  // the same, by the script's method name
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Message.h"
#include "platform/core/Name.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace iron {

class Script;

class Button final : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  struct Colors {
    Color normal = Color::white();
    Color pressed{0.62f, 0.62f, 0.62f, 1};
    Color disabled{0.42f, 0.42f, 0.46f, 0.6f};
    Color disabledLabel{1, 1, 1, 0.4f};
  };

  bool interactable = true;
  Event<> onClick;
  // The graphic the tint goes on; null means the first graphic on the button's own object.
  Ref<Graphic> targetGraphic;
  // The label, faded while the button cannot be pressed (none: only the target is tinted).
  Ref<Graphic> label;
  Colors colors;

  Button() = default;
  // A copy has the configuration and listeners, never the original's pressed state.
  Button(const Button& other);

  bool IsPressed() const { return !pressedBy_.empty(); }
  // Calls the named method of the script on each click, skipped while the script's object is
  // inactive or destroyed. A name the script does not list is logged here and not bound.
  void AddMethodListener(Script* target, Name method, MessageArg arg = {});
  // Raises onClick as a click would, if interactable.
  void Press();

  void RefreshTint();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Graphic* Target() const;

  std::vector<int> pressedBy_;  // pointer ids holding it down
};

}  // namespace iron
