/*
 * Holds the drawing size as a system of the current engine and answers with the defaults while no
 * engine exists. A change of size also advances a generation number that readers can compare with
 * the one they saved.
 */
#include "platform/render/Screen.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {
constexpr int kLargest = 16384;

// The size lives with the engine, so each engine (and each test) starts from the default.
struct ScreenSize final : FrameSystem {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  // Starts at 1 because Generation() answers 0 when there is no engine.
  std::uint32_t generation = 1;
};

ScreenSize* Current() {
  return Engine::HasCurrent() ? &Engine::Current().GetSystem<ScreenSize>() : nullptr;
}
}  // namespace

int Screen::width() {
  const ScreenSize* size = Current();
  return size != nullptr ? size->width : kDefaultWidth;
}

int Screen::height() {
  const ScreenSize* size = Current();
  return size != nullptr ? size->height : kDefaultHeight;
}

void Screen::SetResolution(int width, int height) {
  // Checked before the engine is looked up, so a bad size is logged as an error even with none
  // running. Both limits are inclusive.
  if (width < 1 || height < 1 || width > kLargest || height > kLargest) {
    Debug::LogError("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is not usable; keeping " + std::to_string(Screen::width()) + "x" +
                    std::to_string(Screen::height()));
    return;
  }
  ScreenSize* size = Current();
  if (size == nullptr) {
    Debug::LogWarning("Screen size set with no engine running; ignored");
    return;
  }
  // Setting the same size again leaves the generation alone, so layouts aren't redone for nothing.
  if (size->width == width && size->height == height) return;
  size->width = width;
  size->height = height;
  ++size->generation;
}

std::uint32_t Screen::Generation() {
  const ScreenSize* size = Current();
  return size != nullptr ? size->generation : 0;
}

}  // namespace iron
