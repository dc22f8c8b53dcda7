// RecycledMemory: blocks that timed sequences (their frames and runners) are made in, handed
// back when a sequence ends and reused by the next one of about the same size, so starting a
// sequence in play allocates only until the blocks it needs have been made once.
#pragma once

#include <cstddef>

namespace iron::RecycledMemory {

void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;

}  // namespace iron::RecycledMemory
