#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace iron {

namespace {

// The size lives with the engine, so a fresh engine (a test) starts from the default.
struct ScreenState : FrameSystem {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
};

ScreenState* State() {
  return Engine::HasCurrent() ? &Engine::Current().GetSystem<ScreenState>() : nullptr;
}

}  // namespace

int Screen::width() {
  const ScreenState* s = State();
  return s != nullptr ? s->width : kDefaultWidth;
}

int Screen::height() {
  const ScreenState* s = State();
  return s != nullptr ? s->height : kDefaultHeight;
}

void Screen::SetResolution(int width, int height) {
  ScreenState* s = State();
  if (s == nullptr) return;
  s->width = std::max(1, width);
  s->height = std::max(1, height);
}

}  // namespace iron
