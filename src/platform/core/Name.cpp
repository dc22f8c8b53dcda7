#include "platform/core/Name.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace iron {

namespace {

std::atomic<std::uint64_t> runtimeHashes{0};

// Run-time names keep their text alive for the life of the process.
std::string_view InternText(std::string_view text) {
  static std::mutex mutex;
  static std::unordered_set<std::string> pool;
  std::lock_guard lock(mutex);
  return *pool.emplace(text).first;
}

}  // namespace

Name::Name(std::string_view text) : id_(Hash(text)), text_(InternText(text)) {
  runtimeHashes.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t Name::RuntimeHashCount() { return runtimeHashes.load(std::memory_order_relaxed); }

}  // namespace iron
