#include "platform/core/RecycledMemory.h"

#include <new>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif

#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace iron::RecycledMemory {

namespace {

// Sizes are kept in steps of 64 bytes up to 4 KB; larger blocks go straight to the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;

struct Free {
  Free* next;
};
// All sequences run on the engine's one thread.
Free* freeBlocks[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* Take(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  Free* block = freeBlocks[c];
  if (block == nullptr) return ::operator new(c * kStep);
  // A block handed back is poisoned, so a sequence that outlived its frame is still caught.
  ASAN_UNPOISON_MEMORY_REGION(block, c * kStep);
  freeBlocks[c] = block->next;
  return block;
}

void Give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(block);
    return;
  }
  Free* free = static_cast<Free*>(block);
  free->next = freeBlocks[c];
  freeBlocks[c] = free;
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(Free), c * kStep - sizeof(Free));
}

}  // namespace iron::RecycledMemory
