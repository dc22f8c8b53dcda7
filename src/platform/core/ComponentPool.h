// Memory for components, taken from pools by size so that components of one class sit next to
// each other and the frame's walks over them stay in cache. Sanitizer builds use the plain heap
// so that a use after free is still caught.
#pragma once

#include <cstddef>

namespace iron {

class ComponentPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* memory, std::size_t size) noexcept;
};

}  // namespace iron
