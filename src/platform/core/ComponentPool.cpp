/*
 * Serves small blocks from free lists, one per 16-byte size step, and carves new ones from 64 KB
 * chunks when a list is empty. The size passed to Free must be the one passed to Allocate, because
 * it alone picks the list, or the heap. Chunks are kept for reuse while the program runs.
 */
#include "platform/core/ComponentPool.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace iron {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;  // bigger components come from the heap
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
};

struct Pools {
  // Indexed by rounded size / 16: 24 bytes round to 32 and use entry 2, while 1024 uses entry 64,
  // hence the extra one.
  SizeClass classes[kLargest / kGranule + 1];
  std::vector<void*> chunks;
  ~Pools() {
    for (void* chunk : chunks) std::free(chunk);
  }
};

Pools& ThePools() {
  // Never destroyed: components of static objects may be freed during exit.
  static Pools* pools = new Pools;
  return *pools;
}

std::size_t Rounded(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
  if (!kPooled || size > kLargest) return ::operator new(size);
  const std::size_t rounded = Rounded(size);
  SizeClass& c = ThePools().classes[rounded / kGranule];
  if (c.free != nullptr) {
    FreeBlock* block = c.free;
    c.free = block->next;
    return block;
  }
  // A chunk's tail too small for the block is left unused: 48-byte blocks fit 1365 times and leave
  // 16 bytes.
  if (c.cursor == nullptr || c.cursor + rounded > c.end) {
    void* chunk = std::aligned_alloc(64, kChunkBytes);
    if (chunk == nullptr) throw std::bad_alloc();
    ThePools().chunks.push_back(chunk);
    c.cursor = static_cast<char*>(chunk);
    c.end = c.cursor + kChunkBytes;
  }
  void* out = c.cursor;
  c.cursor += rounded;
  return out;
}

void ComponentPool::Free(void* memory, std::size_t size) noexcept {
  if (memory == nullptr) return;
  if (!kPooled || size > kLargest) {
    ::operator delete(memory);
    return;
  }
  SizeClass& c = ThePools().classes[Rounded(size) / kGranule];
  auto* block = static_cast<FreeBlock*>(memory);
  // The link overwrites the start of the freed block, so a list needs no memory of its own, and
  // the last block freed is the first reused.
  block->next = c.free;
  c.free = block;
}

}  // namespace iron
