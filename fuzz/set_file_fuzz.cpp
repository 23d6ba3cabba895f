// Fuzzing the reader of a stage set's file, as the stage editor imports it
// and the page opens it: any bytes are either refused with its own error, or
// read as a set whose name may name a set in the sets folder and which
// writes back to exactly the same bytes. Anything else (another exception, a set that writes back
// otherwise, a crash, a sanitizer report) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "records/set_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const korrandel::SetFile set = korrandel::ReadSetFile(bytes);
    if (!korrandel::IsSetName(set.name)) {
      std::fprintf(stderr, "set file fault: a name that names no set\n");
      __builtin_trap();
    }
    if (korrandel::SetFileBytes(set) != bytes) {
      std::fprintf(stderr, "set file fault: the set writes back otherwise\n");
      __builtin_trap();
    }
  } catch (const korrandel::SetFileError&) {
  }
  return 0;
}
