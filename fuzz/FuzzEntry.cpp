// FuzzEntry: the two entries every fuzzing engine calls. "-write_seeds=FOLDER" writes the target's
// seeds into that folder (creating it) before the engine reads its corpus folders, so one command
// line seeds and fuzzes; the flag is taken out of the arguments the engine sees. Its name holds no
// "-s", which keeps QuickTime from starting.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "fuzz/FuzzTarget.h"

namespace {

constexpr char kWriteSeeds[] = "-write_seeds=";

bool WriteSeeds(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  for (const FuzzSeed& seed : FuzzSeeds()) {
    std::ofstream out(folder / ("seed-" + seed.name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
    if (!out) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzStartUp();
  int kept = 0;
  for (int i = 0; i < *argc; ++i) {
    const char* argument = (*argv)[i];
    if (std::strncmp(argument, kWriteSeeds, sizeof kWriteSeeds - 1) != 0) {
      (*argv)[kept++] = (*argv)[i];
    } else if (!WriteSeeds(argument + sizeof kWriteSeeds - 1)) {
      std::fprintf(stderr, "cannot write the seeds into %s\n", argument + sizeof kWriteSeeds - 1);
      std::exit(1);
    }
  }
  *argc = kept;
  (*argv)[kept] = nullptr;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzOneInput(data, size);
  return 0;
}
