// Counts every heap allocation of a benchmark program, so a benchmark can show that a frame
// makes none. The header replaces the global allocation functions: include it in the one
// source file of a benchmark program and nowhere else.
//
// With IRONSHIFT_ALLOC_TRACE set in the environment, each allocation made while tracing is on
// (AllocationTrace) prints its call stack to stderr, which is how to find what a frame allocates.
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace iron::bench {

namespace detail {
inline std::atomic<std::uint64_t> allocations{0};
inline std::atomic<bool> tracing{false};
inline thread_local bool inTrace = false;

inline void Count() {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (!tracing.load(std::memory_order_relaxed) || inTrace) return;
  inTrace = true;  // backtrace may allocate the first time it runs
  void* frames[32];
  const int depth = backtrace(frames, 32);
  static const char kLine[] = "---- allocation\n";
  (void)!write(2, kLine, sizeof kLine - 1);
  backtrace_symbols_fd(frames, depth, 2);
  inTrace = false;
}

inline void* Allocate(std::size_t size) noexcept {
  Count();
  return std::malloc(size != 0 ? size : 1);
}
}  // namespace detail

// Allocations made so far by the whole program.
inline std::uint64_t Allocations() { return detail::allocations.load(std::memory_order_relaxed); }

// Allocations per iteration since `before`, for a benchmark's counter.
inline double AllocationsPer(std::uint64_t before, double iterations) {
  return iterations > 0 ? static_cast<double>(Allocations() - before) / iterations : 0.0;
}

// While one is alive, and IRONSHIFT_ALLOC_TRACE is set, allocations print their call stacks.
class AllocationTrace {
 public:
  AllocationTrace() : on_(std::getenv("IRONSHIFT_ALLOC_TRACE") != nullptr) {
    if (on_) detail::tracing = true;
  }
  ~AllocationTrace() {
    if (on_) detail::tracing = false;
  }
  AllocationTrace(const AllocationTrace&) = delete;
  AllocationTrace& operator=(const AllocationTrace&) = delete;
  bool On() const { return on_; }
  // A line between frames' traces, saying which kind of frame the traces above belong to.
  void Mark(const char* line) const {
    if (!on_) return;
    std::size_t n = 0;
    while (line[n] != '\0') ++n;
    (void)!write(2, line, n);
  }

 private:
  bool on_;
};

}  // namespace iron::bench

// The replacements pair malloc with free themselves, as the standard ones do; GCC's pairing
// check cannot see that through a replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = iron::bench::detail::Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return iron::bench::detail::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return iron::bench::detail::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  iron::bench::detail::Count();
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
