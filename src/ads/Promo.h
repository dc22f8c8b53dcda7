// The promotion panel's style: a banner with icon and name, or a frame with the icon only.
#pragma once

namespace iron {

enum class Promo { Banner = 0, Frame = 1 };

}  // namespace iron
