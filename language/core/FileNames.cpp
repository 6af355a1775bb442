/*
 * Splits paths and builds file names from free text, on strings whose first byte is the length.
 * Splitting looks for the last separator, building cuts at the first point, and stripping searches
 * only the tail of the name. The splitting and building functions work through local buffers, so
 * input and output may share storage.
 */
#include "language/core/FileNames.h"

#include <cstring>

#include "platform/porting/TbFiles.h"

namespace {

constexpr int kSafeNameLength = 79;
constexpr int kShortNameLength = 8;
constexpr int kExtensionLength = 4;

bool IsSeparator(unsigned char c) { return c == kTbPathSeparator || c == '\\'; }

// Positions start at 1, so 0 means there is no separator, and the callers' arithmetic works with
// it unchanged.
int LastSeparator(const unsigned char* path) {
  for (int i = path[0]; i >= 1; --i) {
    if (IsSeparator(path[i])) return i;
  }
  return 0;
}

int FirstPoint(const unsigned char* name) {
  for (int i = 1; i <= name[0]; ++i) {
    if (name[i] == '.') return i;
  }
  return 0;
}

bool IsUnsafe(unsigned char c) { return c == ' ' || c == '*' || c == '/' || c == ':' || c == '?' || c == '\\'; }

}  // namespace

void SplitPath(const unsigned char* path, unsigned char* folder, unsigned char* name) {
  unsigned char copy[256];
  std::memcpy(copy, path, size_t(path[0]) + 1);
  int at = LastSeparator(copy);
  // For "ab\cde" the separator is at 3: the folder gets 2 characters, the name 3, and the
  // separator goes to neither.
  folder[0] = uint8_t(at > 0 ? at - 1 : 0);
  std::memcpy(folder + 1, copy + 1, folder[0]);
  name[0] = uint8_t(copy[0] - at);
  std::memmove(name + 1, copy + 1 + at, name[0]);
}

void MakeSafeFileName(const unsigned char* name, unsigned char* out) {
  int point = FirstPoint(name);
  int length = point ? point - 1 : name[0];
  if (length > kSafeNameLength) length = kSafeNameLength;
  unsigned char result[256];
  // This happens for an empty name or one that starts with a point: ".settings" gives ".setting".
  if (length == 0) {
    length = name[0] < kShortNameLength ? name[0] : kShortNameLength;
  }
  std::memcpy(result + 1, name + 1, size_t(length));
  result[0] = uint8_t(length);
  for (int i = 1; i <= length; ++i) {
    if (IsUnsafe(result[i])) result[i] = '_';
  }
  std::memcpy(out, result, size_t(length) + 1);
}

void BuildFileName(const unsigned char* name, unsigned char* out) {
  unsigned char source[256];
  std::memcpy(source, name, size_t(name[0]) + 1);
  int point = FirstPoint(source);
  unsigned char stem[256];
  stem[0] = uint8_t(point ? point - 1 : source[0]);
  std::memcpy(stem + 1, source + 1, stem[0]);
  unsigned char result[256];
  MakeSafeFileName(stem, result);
  if (point) {
    // The count includes the point: "report.text" has 5 characters from it on, cut to 4, which
    // gives "report.tex".
    int extension = source[0] - point + 1;
    if (extension > kExtensionLength) extension = kExtensionLength;
    if (result[0] + extension > 255) extension = 255 - result[0];
    std::memcpy(result + 1 + result[0], source + point, size_t(extension));
    result[0] = uint8_t(result[0] + extension);
  }
  std::memcpy(out, result, size_t(result[0]) + 1);
}

void StripFileExtension(unsigned char* name) {
  for (int i = name[0]; i >= 1 && i > name[0] - kExtensionLength; --i) {
    if (name[i] == '.') {
      name[0] = uint8_t(i - 1);
      return;
    }
  }
}

void ReplaceFileExtension(unsigned char* name, const char* extension) {
  StripFileExtension(name);
  // When four more characters do not fit, the name is left stripped, without a new extension.
  if (name[0] + 4 > 255) return;
  name[name[0] + 1] = '.';
  // Exactly three characters are read, so the extension must supply at least that many.
  std::memcpy(name + name[0] + 2, extension, 3);
  name[0] = uint8_t(name[0] + 4);
}

bool PathHasExtension(const unsigned char* path) {
  // Starting after the separator keeps a point in a folder name from counting: "a.b\c" gives
  // false.
  for (int i = LastSeparator(path) + 1; i <= path[0]; ++i) {
    if (path[i] == '.') return true;
  }
  return false;
}
