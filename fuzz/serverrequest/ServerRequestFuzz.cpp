// ServerRequestFuzz: arbitrary bytes served as one client request (its code, whether the session is
// open, its data) by the dispatcher and the handlers over a real data file, every reply read back from
// a loopback connection. A crash, a sanitizer report or a reply that is not well framed is a finding.
// The harness and the seeds are those of the requests' own smoke test; each run ends as a client's
// going would, so that no run sees what another left.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "server/requests/tests/RequestFuzzHarness.h"

void FuzzStartUp() {
  StartToolboxForRequestFuzzing();
  StartRequestFuzzing();
}

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  for (std::vector<uint8_t>& request : RequestFuzzSeeds()) {
    seeds.push_back({"request-" + std::to_string(seeds.size() + 1), std::move(request)});
  }
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (!RunRequestBytes(data, size)) std::abort();
  EndRequestFuzzingRun();
}
