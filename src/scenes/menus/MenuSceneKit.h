// The pieces every menu scene is made of: a camera and a canvas with a backdrop, the ad
// wrapper, a loading panel with its bar, balance texts, and buttons bound to a script.
#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/core/Name.h"
#include "platform/ui/UiBuilder.h"

namespace iron {

class Scene;
class Script;
class Transform;

struct MenuSceneKit {
  static constexpr Color kBackdrop{0.08f, 0.1f, 0.16f, 1};
  static constexpr Color kCard{0.14f, 0.17f, 0.26f, 1};
  static constexpr Color kDim{0, 0, 0, 0.75f};
  static constexpr Color kAccent{0.95f, 0.62f, 0.1f, 1};
  static constexpr Color kQuiet{0.3f, 0.36f, 0.5f, 1};
  static constexpr Color kRimColor{1, 1, 1, 0.7f};

  // A camera (clearing to the backdrop) and the screen's canvas; with `backdrop` a panel
  // over the whole canvas too (a 3D preview leaves it out).
  static Transform* Screen(Scene& scene, const std::string& name, bool backdrop = true);
  static void AddAds(Scene& scene);
  // The line at the foot of the screen that tells the player what did not work.
  static void AddNotice(Scene& scene, Transform* canvas);
  // A hidden full-screen loading panel; `fill` receives its bar.
  static GameObject* LoadingPanel(Transform* canvas, Image*& fill);
  // A hidden full-screen dim with a centred opaque card named "Card"; returns the panel, which
  // comes to the front of the screen and takes the pointer whenever it is shown.
  static GameObject* Dialog(Transform* canvas, const std::string& name, const std::string& title,
                            Vector2 cardSize);
  static Transform* CardOf(GameObject* dialog);
  // A screen's title: bold, with a drop shadow and an accent bar under it.
  static Text* Title(Transform* canvas, const std::string& text, const UiLayout& layout, int fontSize);
  // The coin and gem balances in the top-right corner, each with its icon.
  struct BalanceTexts {
    Text* coins;
    Text* gems;
  };
  static BalanceTexts Balances(Transform* canvas);
  // A labelled button with a light rim, as every menu button has.
  static Button* Framed(Transform* parent, const std::string& name, const UiLayout& layout,
                        const std::string& label, Color color);
  static Button* Action(Transform* parent, const std::string& label, const UiLayout& layout,
                        Script* target, Name method, Color color = kAccent);
  // A button that shows (or hides) an object.
  static Button* Toggle(Transform* parent, const std::string& label, const UiLayout& layout,
                        GameObject* target, bool show, Color color = kQuiet);
};

}  // namespace iron
