// LanguageMethodFuzz: arbitrary bytes read as a method's code resource and run in a language process
// with a step limit. A crash, a sanitizer report or a method that needs the kill (it loops without
// reaching the runner's checks) is a finding. The harness and the seed methods are those of the
// language core's own smoke test.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "language/core/tests/LanguageCoreTestSetup.h"
#include "language/core/tests/MethodFuzzHarness.h"

namespace {

constexpr int32_t kStepLimit = 200;

}  // namespace

void FuzzStartUp() { StartLanguageCoreForTests(); }

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  for (std::vector<uint8_t>& method : FuzzSeedMethods()) {
    seeds.push_back({"method-" + std::to_string(seeds.size() + 1), std::move(method)});
  }
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (RunMethodBytes(data, size, kStepLimit) == FuzzOutcome::kKilled) std::abort();
}
