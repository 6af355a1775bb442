/*
 * Turns the small binary file beside a structure into open method editor windows: its bytes are
 * read into memory, the file is removed, and only then are the records decoded, for a user with
 * design access.
 */
#include "app/shell/DesignCommandFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/shell/UserCommandsProvider.h"
#include "design/methods/MethodEditor.h"

namespace {

constexpr size_t kRecordBytes = 4;
// A command file is a handful of records; a larger one is no command file.
constexpr std::uintmax_t kMostBytes = 64 * 1024;

}  // namespace

std::vector<int16_t> RunDesignCommandFile(const std::string& structurePath) {
  std::vector<int16_t> opened;
  const std::filesystem::path path = structurePath + ".cmd";
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return opened;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::vector<char> bytes;
  if (!error && size <= kMostBytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The removal comes before the access check, so an oversized file, or one met by a user without
  // design access, is used up as well.
  std::filesystem::remove(path, error);
  if (!CurrentUserHasDesignAccess()) return opened;
  // A tail shorter than a record is ignored: 10 bytes give two records, at 0 and 4.
  for (size_t at = 0; at + kRecordBytes <= bytes.size(); at += kRecordBytes) {
    int16_t command = 0, number = 0;
    std::memcpy(&command, bytes.data() + at, 2);
    std::memcpy(&number, bytes.data() + at + 2, 2);
    if (command == kCommandOpenMethod && number > 0 && OpenMethodEditor(number) > 0) opened.push_back(number);
  }
  return opened;
}
