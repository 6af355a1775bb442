// The smoke run of the request fuzz target: a valid request of every served code, then mutated by a
// small driver of our own (bytes flipped, inserted, removed and the data cut). No run may crash, and
// every reply must be framed; the server serves a valid request afterwards.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "platform/porting/TbMemory.h"
#include "server/requests/tests/RequestFuzzHarness.h"
#include "tests/ForkedServer.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

constexpr int kMutationsPerSeed = 200;

// Answers how many runs were not well answered.
int RunSmoke() {
  StartRequestFuzzing();
  int bad = 0;
  std::mt19937 random(20261219);
  const std::vector<std::vector<uint8_t>> seeds = RequestFuzzSeeds();
  int seedNumber = 0;
  for (const std::vector<uint8_t>& seed : seeds) {
    if (!RunRequestBytes(seed.data(), seed.size())) {
      ++bad;
      std::fprintf(stderr, "seed %d\n", seedNumber);
    }
    for (int m = 0; m < kMutationsPerSeed; ++m) {
      std::vector<uint8_t> bytes = seed;
      const int edits = 1 + int(random() % 4);
      for (int e = 0; e < edits && bytes.size() > 3; ++e) {
        const size_t at = random() % bytes.size();
        switch (random() % 4) {
          case 0: bytes[at] = uint8_t(random()); break;
          case 1: bytes.insert(bytes.begin() + long(at), uint8_t(random())); break;
          case 2: bytes.erase(bytes.begin() + long(at)); break;
          default: bytes.resize(std::max<size_t>(at, 3)); break;
        }
      }
      if (!RunRequestBytes(bytes.data(), bytes.size())) {
        ++bad;
        std::fprintf(stderr, "seed %d mutation %d\n", seedNumber, m);
      }
    }
    ++seedNumber;
  }
  for (const std::vector<uint8_t>& seed : seeds)
    if (!RunRequestBytes(seed.data(), seed.size())) {
      ++bad;
      std::fprintf(stderr, "a seed after the others\n");
    }
  StopRequestFuzzing();
  return bad;
}

// In a process of its own, so that its data file is no other test's.
TEST(RequestFuzzSmoke, DamagedRequestsAreAnsweredWellFramedWithoutCrashing) {
  const pid_t child = ForkEndingWithTest();
  if (child == 0) _exit(std::min(RunSmoke(), 100));
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the smoke run crashed (signal " << WTERMSIG(status) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "runs whose replies were not well framed";
}

// A structure whose map image is longer than one reply piece: the rest follows the reply raw, and
// the harness must read it, or the next request's reply is read from the middle of the image.
int RunLargeMap() {
  StartRequestFuzzing();
  for (int16_t id = 1000; id < 3500; ++id) {
    TbHandle text = TbNewHandle(1);
    **text = 'x';
    AddPseudoResource(text, TbFourCC("TEXT"), id);
  }
  std::vector<uint8_t> map;
  for (const std::vector<uint8_t>& seed : RequestFuzzSeeds()) {
    int16_t code = 0;
    std::memcpy(&code, seed.data(), 2);
    if (code == kRequestResourceMap) map = seed;
  }
  int bad = map.empty() ? 1 : 0;
  for (int round = 0; round < 2 && !bad; ++round)
    for (const std::vector<uint8_t>& seed : RequestFuzzSeeds())
      if (!RunRequestBytes(seed.data(), seed.size())) ++bad;
  StopRequestFuzzing();
  return bad;
}

TEST(RequestFuzzSmoke, AMapImageOfSeveralPiecesIsReadWholeAndTheNextRepliesStayFramed) {
  const pid_t child = ForkEndingWithTest();
  if (child == 0) _exit(std::min(RunLargeMap(), 100));
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the run crashed (signal " << WTERMSIG(status) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "runs whose replies were not well framed";
}

}  // namespace
