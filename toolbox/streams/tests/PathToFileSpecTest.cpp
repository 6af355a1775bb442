/*
 * Checks that PathToFileSpec finds the file a Mac Roman path names, reports an absent one, and
 * uses only the start of a very long path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "toolbox/streams/PathToFileSpec.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "tests/TempFolder.h"

namespace {

TEST(PathToFileSpec, MacRomanPathsNameTheirFiles) {
  TempFolder folder;
  std::ofstream(folder / "caf\xc3\xa9.q9b") << "x";  // UTF-8 on disk
  const std::string macRoman = folder.Path() + "/caf\x8e.q9b";
  TbFileSpec spec{};
  ASSERT_EQ(PathToFileSpec(macRoman.c_str(), &spec), kTbNoErr);
  // A Pascal string: byte 0 is the length and the text starts at byte 1.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]), "caf\x8e.q9b");
  EXPECT_EQ(PathToFileSpec((folder / "absent").c_str(), &spec), kTbFnfErr);
}

TEST(PathToFileSpec, OnlyTheFirst4000CharactersCount) {
  TempFolder folder;
  std::ofstream(folder / "f") << "x";
  std::string path = folder.Path() + "/";
  while (path.size() + 2 < size_t(kCallbackPathLimit)) path += "./";
  // The loop stops at 3,998 or 3,999 characters; this makes it 3,999, so "f" is the last one that
  // counts.
  path.resize(size_t(kCallbackPathLimit) - 1, '/');
  path += "f";  // exactly 4,000 characters naming the file
  TbFileSpec spec{};
  EXPECT_EQ(PathToFileSpec((path + "ghost").c_str(), &spec), kTbNoErr) << "what follows is cut";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]), "f");
}

}  // namespace
