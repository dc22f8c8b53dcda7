/*
 * Sets an image's fill and sprite and logs input it cannot use; a path that finds nothing replaces
 * the old sprite with null.
 */
#include "platform/ui/Image.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/services/Debug.h"
#include "platform/services/Resources.h"

namespace iron {

void Image::SetFillAmount(float amount) {
  // Tested before clamping, because comparisons with NaN are false and a clamp could let it
  // through.
  if (std::isnan(amount)) {
    Debug::LogError("Image '" + name() + "': a fill amount that is not a number was refused");
    return;
  }
  fillAmount_ = Mathf::Clamp01(amount);
}

void Image::SetSprite(std::string_view resourcePath) {
  sprite = Resources::LoadSprite(resourcePath);
  if (sprite == nullptr) {
    Debug::LogWarning("Image '" + name() + "': no sprite \"" + std::string(resourcePath) +
                      "\"; drawn as a solid colour");
  }
}

}  // namespace iron
