// FuzzScratch: the folder where a target puts the files its parser reads from disk, one per
// process, in memory when the system offers a memory file system (syncs cost nothing there), and
// removed with everything in it when the process ends.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline const std::string& FuzzScratchFolder() {
  // Never destroyed: the removal at exit runs after the statics are gone.
  static const std::string* const folder = [] {
    std::error_code error;
    std::string base = std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0
                           ? std::string("/dev/shm")
                           : std::filesystem::temp_directory_path().string();
    auto* pattern = new std::string(base + "/q9fuzz-XXXXXX");
    if (!mkdtemp(pattern->data())) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzScratchFolder(), ignored);
    });
    return pattern;
  }();
  return *folder;
}

// A file of the scratch folder holding the bytes; its path.
inline std::string WriteFuzzScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = FuzzScratchFolder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!out) std::abort();
  return path;
}

inline std::vector<uint8_t> ReadFuzzScratchFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
