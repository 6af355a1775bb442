/*
 * Feeds file bytes through one running MD5. A single file contributes only its bytes, while a
 * folder is walked, its relative paths are sorted, and each name and body goes into the same
 * digest before it is finalised. A failed type check, walk or read gives an empty string, not a
 * digest of the part that was read.
 */
#include "app/shell/FileSignatures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "toolbox/streams/VChecksumMD5.h"

namespace fs = std::filesystem;

namespace {

bool AddFile(VChecksumMD5& md5, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) md5.Update(buffer, uint32_t(in.gcount()));
  return !in.bad();
}

std::string Hex(VChecksumMD5& md5) {
  uint8_t digest[VChecksumMD5::kDigestSize];
  md5.Final(digest);
  std::string text;
  char pair[3];
  for (uint8_t b : digest) {
    std::snprintf(pair, sizeof pair, "%02x", b);
    text += pair;
  }
  return text;
}

}  // namespace

std::string MakeFileSignature(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(path, error))) return {};
  VChecksumMD5 md5;
  return AddFile(md5, path) ? Hex(md5) : std::string();
}

std::string MakeFolderSignature(const std::string& path) {
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(path, error))) return {};
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error) && !it->is_symlink(error)) files.push_back(fs::relative(it->path(), path).string());
  if (error) return {};
  // Directory iteration has no specified order, so without the sort the same tree could give
  // different digests.
  std::sort(files.begin(), files.end());
  VChecksumMD5 md5;
  for (const std::string& file : files) {
    const uint32_t length = uint32_t(file.size());
    // The length marks where the name ends and the file's bytes begin.
    md5.Update(&length, sizeof length);
    md5.Update(file.data(), length);
    if (!AddFile(md5, path + "/" + file)) return {};
  }
  return Hex(md5);
}
