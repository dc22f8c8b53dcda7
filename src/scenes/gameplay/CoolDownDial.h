// A cool-down drawn on an on-screen attack or weapon button: a dark radial fill over its face
// that shrinks as the button comes back, for a button switched off for a while (not
// interactable), one hidden for a while (the dial sits on a holder that stays shown), or a
// launcher that cannot fire again yet. Nothing shows while the button is ready.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Button;
class Image;
class Launcher;
class Transform;

class CoolDownDial : public Script {
 public:
  Ref<Image> fill;
  // What is watched; the first one set counts.
  Ref<Button> button;
  Ref<GameObject> hidden;
  Ref<Launcher> launcher;
  // How long a switched-off or hidden button stays away, in game seconds.
  float seconds = 1;

  // A dial on `holder` drawn over `face` (a button's rectangle): a dark radial fill.
  static CoolDownDial* Attach(GameObject& holder, Transform* face);

  // The part of the cool-down still to run, 1 just after the use, 0 when ready.
  float Remaining() const;

  void LateUpdate() override;

 private:
  bool Cooling() const;

  double startedAt_ = 0;
  bool cooling_ = false;
};

}  // namespace iron
