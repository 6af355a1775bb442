// The fuzz target of the language: arbitrary bytes read as a method's code resource and run in a
// language process with a step limit. A crash, a sanitizer report or a method that needs the kill
// (it loops without reaching the runner's checks) is a finding. With Q9_FUZZ_SEEDS naming a folder,
// the assembled seed methods are written there first, to start the corpus.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "language/core/tests/LanguageCoreTestSetup.h"
#include "language/core/tests/MethodFuzzHarness.h"

namespace {

constexpr int32_t kStepLimit = 200;

void WriteSeeds(const char* folder) {
  int n = 0;
  for (const std::vector<uint8_t>& seed : FuzzSeedMethods()) {
    std::ofstream(std::string(folder) + "/seed-" + std::to_string(++n), std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartLanguageCoreForTests();
  if (const char* folder = std::getenv("Q9_FUZZ_SEEDS")) WriteSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (RunMethodBytes(data, size, kStepLimit) == FuzzOutcome::kKilled) std::abort();
  return 0;
}
