/*
 * Cuts or replaces a short extension directly in the caller's length-prefixed buffer, which must
 * have room for the longer name.
 */
#include "language/core/FileNameExtensions.h"

#include <cstring>

namespace {

constexpr int kExtensionLimit = 3;
constexpr int kNameLimit = 255;

}  // namespace

void StripFileExtension(unsigned char* name) {
  const int length = name[0];
  // The point may have at most three characters after it: in "a.text" the search stops before
  // reaching it, and the name stays whole.
  for (int i = length; i >= 1 && i >= length - kExtensionLimit; --i) {
    if (name[i] == '.') {
      name[0] = static_cast<unsigned char>(i - 1);
      return;
    }
  }
}

void ReplaceFileExtension(unsigned char* name, const char* extension) {
  StripFileExtension(name);
  int add = static_cast<int>(std::strlen(extension));
  if (add > kExtensionLimit) add = kExtensionLimit;
  int length = name[0];
  // A long stem gives way to the extension: with three characters to add it is cut to 251, and 251
  // + 1 + 3 is 255.
  if (length + 1 + add > kNameLimit) length = kNameLimit - 1 - add;
  name[length + 1] = '.';
  std::memcpy(name + length + 2, extension, static_cast<size_t>(add));
  name[0] = static_cast<unsigned char>(length + 1 + add);
}
