// The GL driver allocates at start-up (extension tables, configuration strings, the compiler)
// and never frees it; once the driver is unloaded at exit, the leak checker of the checking
// build sees those blocks with no owner it can name. While one of these guards lives, the
// leak checker leaves the current thread's allocations alone. Outside checking builds it does
// nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace iron {

class DriverAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#else
  // User-provided, so a guard that does nothing still counts as used.
  DriverAllocations() {}
  ~DriverAllocations() {}
#endif
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace iron
