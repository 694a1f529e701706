// The libFuzzer entry of one harness: VELMORA_FUZZ_READER names the
// reader (see readers/input_readers.h) this executable feeds.
#include <cstddef>
#include <cstdint>

#include "readers/input_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzzing::VELMORA_FUZZ_READER(velmora::fuzzing::Input(data, size));
  return 0;
}
