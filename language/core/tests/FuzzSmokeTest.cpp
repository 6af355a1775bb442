// The smoke run of the fuzz target: methods of every statement kind, assembled, then mutated by a
// small driver of our own (bytes flipped, inserted, removed and the code cut), each run with a step
// limit. No run may crash or need the kill.
#include <gtest/gtest.h>

#include <random>

#include "language/core/tests/MethodFuzzHarness.h"

namespace {

constexpr int32_t kStepLimit = 200;
constexpr int kMutationsPerSeed = 150;

TEST(FuzzSmoke, DamagedMethodsEndWithoutCrashingAndYield) {
  std::mt19937 random(20240601);
  int runs = 0, aborted = 0;
  for (std::vector<uint8_t> seed : FuzzSeedMethods()) {
    FuzzOutcome whole = RunMethodBytes(seed.data(), seed.size(), kStepLimit);
    EXPECT_NE(whole, FuzzOutcome::kKilled);
    aborted += whole == FuzzOutcome::kAborted;
    for (int m = 0; m < kMutationsPerSeed; ++m) {
      std::vector<uint8_t> bytes = seed;
      int edits = 1 + int(random() % 4);
      for (int e = 0; e < edits && !bytes.empty(); ++e) {
        size_t at = random() % bytes.size();
        switch (random() % 4) {
          case 0: bytes[at] = uint8_t(random()); break;
          case 1: bytes.insert(bytes.begin() + long(at), uint8_t(random())); break;
          case 2: bytes.erase(bytes.begin() + long(at)); break;
          default: bytes.resize(at); break;
        }
      }
      FuzzOutcome o = RunMethodBytes(bytes.data(), bytes.size(), kStepLimit);
      EXPECT_NE(o, FuzzOutcome::kKilled) << "seed " << runs << " mutation " << m;
      aborted += o == FuzzOutcome::kAborted;
      ++runs;
    }
  }
  EXPECT_GT(aborted, 0) << "the endless seed met the step limit";
}

}  // namespace
