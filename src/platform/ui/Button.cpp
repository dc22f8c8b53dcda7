/*
 * Connects pointer events to a click event and to the tint of the button's graphics. Enabling
 * registers the button with the scene's EventSystem and disabling removes it. Presses are tracked
 * per pointer id, and RefreshTint derives the look from that list and from interactable.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/Script.h"
#include "platform/services/Debug.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace iron {

// pressedBy_ is deliberately left out; a new configuration field must be added here by hand or
// copies lose it.
Button::Button(const Button& other)
    : Behaviour(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerClickHandler(other),
      interactable(other.interactable),
      onClick(other.onClick),
      targetGraphic(other.targetGraphic),
      label(other.label),
      colors(other.colors) {}

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

// Code that changes interactable directly has to call this, as the field itself triggers no
// redraw.
void Button::RefreshTint() {
  if (Graphic* text = label.get()) text->SetTint(interactable ? Color::white() : colors.disabledLabel);
  Graphic* target = Target();
  if (target == nullptr) return;
  if (!interactable) {
    target->SetTint(colors.disabled);
  } else {
    target->SetTint(IsPressed() ? colors.pressed : colors.normal);
  }
  if (auto* image = ComponentCast<Image>(target)) image->sunken = interactable && IsPressed();
}

void Button::AddMethodListener(Script* target, Name method, MessageArg arg) {
  if (target == nullptr) {
    Debug::LogError("Button '" + name() + "': no script to call " + method.str() + " on");
    return;
  }
  if (target->Methods().Find(method) == nullptr) {
    Debug::LogError("Button '" + name() + "': " + target->type().name + " has no method " +
                    method.str() + " to call on click");
    return;
  }
  // The listener holds a Ref, checked at each click, so a script destroyed after binding is
  // skipped.
  const Ref<Script> ref(target);
  onClick.AddListener(target, [ref, method, arg] {
    if (Script* script = ref.get()) script->CallByName(method, arg);
  });
}

void Button::Press() {
  if (!interactable || !IsActiveAndEnabled()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& eventData) {
  if (!interactable) return;
  if (std::find(pressedBy_.begin(), pressedBy_.end(), eventData.pointerId) == pressedBy_.end()) {
    pressedBy_.push_back(eventData.pointerId);
  }
  RefreshTint();
}

// Runs even when not interactable, so a button switched off while held still lets go of the
// pointer.
void Button::OnPointerUp(PointerEventData& eventData) {
  std::erase(pressedBy_, eventData.pointerId);
  RefreshTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnEnable() {
  gameObject()->scene()->GetSystem<EventSystem>().AddButton(this);
  RefreshTint();
}

void Button::OnDisable() {
  // Cleared before the tint is refreshed, otherwise the button would keep its pressed look.
  pressedBy_.clear();
  RefreshTint();
  if (EventSystem* events = gameObject()->scene()->FindSystem<EventSystem>()) {
    events->RemoveButton(this);
  }
}

}  // namespace iron
