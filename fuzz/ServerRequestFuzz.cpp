// The fuzz target of the server's requests: arbitrary bytes served as one client request (its code,
// whether the session is open, its data) by the dispatcher and the handlers over a real data file,
// every reply read back from a loopback connection. A crash, a sanitizer report or a reply that is
// not well framed is a finding. With Q9_FUZZ_SEEDS naming a folder, a valid request of every served
// code is written there first, to start the corpus.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "server/requests/tests/RequestFuzzHarness.h"

namespace {

void WriteSeeds(const char* folder) {
  int n = 0;
  for (const std::vector<uint8_t>& seed : RequestFuzzSeeds()) {
    std::ofstream(std::string(folder) + "/seed-" + std::to_string(++n), std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartToolboxForRequestFuzzing();
  StartRequestFuzzing();
  if (const char* folder = std::getenv("Q9_FUZZ_SEEDS")) WriteSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!RunRequestBytes(data, size)) std::abort();
  return 0;
}
