// FuzzTarget: what each fuzz target defines. The engine (libFuzzer, or the project's own mutation
// driver where the compiler has none) starts the target once, then hands it one input at a time.
// The seeds are valid inputs made by the system's own writers: fuzzing starts from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FuzzSeed {
  std::string name;  // a file name: letters, digits and dashes
  std::vector<uint8_t> bytes;
};

// Once, before the first input and the seeds: the start-up the parser needs.
void FuzzStartUp();

std::vector<FuzzSeed> FuzzSeeds();

// One input. A fault shows as a crash, a sanitizer's report or a hang; what the parser answers is
// not judged, but a run leaves nothing behind that the next run would see.
void FuzzOneInput(const uint8_t* data, size_t size);
