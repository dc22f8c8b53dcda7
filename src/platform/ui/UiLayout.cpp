/*
 * Applies all five layout values through one Set call, so the rectangle is laid out once.
 */
#include "platform/ui/UiLayout.h"

#include "platform/ui/RectTransform.h"

namespace iron {

void UiLayout::ApplyTo(RectTransform& rect) const {
  rect.Set(anchorMin, anchorMax, pivot, position, size);
}

}  // namespace iron
