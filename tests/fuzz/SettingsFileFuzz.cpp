// libFuzzer: any bytes as the settings file, through its first read (see StoredFileChecks.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/StoredFileChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  iron::fuzzing::CheckSettingsFile({reinterpret_cast<const char*>(data), size});
  return 0;
}
