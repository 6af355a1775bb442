/*
 * Runs each name through stripping and replacing, the two calls that must agree on what counts as
 * an extension.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "language/core/FileNames.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void SetName(unsigned char* p, const std::string& text) {
  p[0] = static_cast<unsigned char>(text.size());
  std::memcpy(p + 1, text.data(), text.size());
}

TEST(FileNameExtensions, AnExtensionIsADotWithAtMostThreeCharactersAfterIt) {
  struct Case {
    const char* name;
    const char* stripped;
    const char* replaced;  // with "Q9D"
  };
  // "Base.data" has four characters after its point, so nothing is stripped and the new extension
  // goes behind it. A lone point at the end counts as an empty extension.
  const Case kCases[] = {
      {"Base.Q9B", "Base", "Base.Q9D"},     {"Base", "Base", "Base.Q9D"},
      {"Base.data", "Base.data", "Base.data.Q9D"}, {"My.Base.4D", "My.Base", "My.Base.Q9D"},
      {"Base.", "Base", "Base.Q9D"},       {".Q9B", "", ".Q9D"},
  };
  for (const Case& c : kCases) {
    unsigned char name[256];
    SetName(name, c.name);
    StripFileExtension(name);
    EXPECT_EQ(Text(name), c.stripped) << c.name;
    // Stripping worked in the buffer itself, so the name is set again.
    SetName(name, c.name);
    ReplaceFileExtension(name, "Q9D");
    EXPECT_EQ(Text(name), c.replaced) << c.name;
  }
}

}  // namespace
