// libFuzzer: any bytes as the save file, through the game's start-up (see StoredFileChecks.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/StoredFileChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  iron::fuzzing::CheckSaveFile({reinterpret_cast<const char*>(data), size});
  return 0;
}
