// The database bound to a program by its mark, found among real resource files in a folder.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "services/debugger/BoundDatabase.h"
#include "tests/TempFolder.h"

namespace {

const unsigned char kMark[] = "\x05" "Books";

void MarkedResourceFile(const std::string& path, const std::string& mark) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  TbCreateResFileSpec(&spec, TbFourCC("Q9Q9"), TbFourCC("rsrc"), 0);
  const int16_t saved = TbCurResFile();
  const int16_t ref = TbOpenResFileSpec(&spec, 3);
  ASSERT_GE(ref, 0) << path;
  TbUseResFile(ref);
  TbHandle h = TbNewHandle(int32_t(mark.size() + 1));
  (*h)[0] = char(mark.size());
  std::memcpy(*h + 1, mark.data(), mark.size());
  TbAddResource(h, kBindingMarkType, 1, reinterpret_cast<const unsigned char*>(""));
  TbCloseResFile(ref);
  TbUseResFile(saved);
}

void Touch(const std::string& path) { std::ofstream(path) << "structure"; }

std::string PathOf(const TbFileSpec& spec) {
  char path[1024] = {0};
  TbFileSpecToPath(&spec, path, sizeof path);
  return path;
}

TEST(BoundDatabase, TheStructureBesideTheResourceFileWithTheMarkIsFound) {
  struct Case {
    std::vector<std::string> structures;  // beside the marked Books.RSR
    const char* found;                    // null: none
    const char* why;
  };
  const Case kCases[] = {{{"Books.Q9B", "Books.Q9C"}, "Books.Q9B", "the structure file of the marked resource file"},
                         {{"Books.Q9C"}, "Books.Q9C", "a compiled structure when it stands alone"},
                         {{}, nullptr, "no structure file beside the mark"}};
  for (const Case& c : kCases) {
    TempFolder folder;
    const std::string f = folder.Path();
    MarkedResourceFile(f + "/Other.RSR", "Other");
    MarkedResourceFile(f + "/Books.RSR", "Books");
    Touch(f + "/Other.Q9B");
    for (const std::string& s : c.structures) Touch(f + "/" + s);
    TbFileSpec spec{};
    const bool found = FindBoundDatabaseIn(f, &spec, kMark);
    EXPECT_EQ(found, c.found != nullptr) << c.why;
    if (c.found && found) EXPECT_EQ(PathOf(spec), f + "/" + c.found) << c.why;
  }
}

TEST(BoundDatabase, TheResourceFilesExtensionMatchesInAnyLetterCaseAndOnlyAtTheEnd) {
  TempFolder folder;
  const std::string f = folder.Path();
  MarkedResourceFile(f + "/Books.RSR.old", "Books");
  Touch(f + "/Books.RSR.Q9B");
  TbFileSpec spec{};
  EXPECT_FALSE(FindBoundDatabaseIn(f, &spec, kMark)) << "a name that only holds the extension is not scanned";
  MarkedResourceFile(f + "/Books.rsr", "Books");
  Touch(f + "/Books.Q9B");
  ASSERT_TRUE(FindBoundDatabaseIn(f, &spec, kMark));
  EXPECT_EQ(PathOf(spec), f + "/Books.Q9B");
}

TEST(BoundDatabase, NoFileWithTheMarkAndNoFolderFindNothing) {
  TempFolder folder;
  MarkedResourceFile(folder.Path() + "/Other.RSR", "Book");
  Touch(folder.Path() + "/Other.Q9B");
  TbFileSpec spec{};
  EXPECT_FALSE(FindBoundDatabaseIn(folder.Path(), &spec, kMark)) << "a mark that is only a prefix is another mark";
  EXPECT_FALSE(FindBoundDatabaseIn(folder.Path() + "/absent", &spec, kMark));
  EXPECT_FALSE(FindBoundDatabase(&spec, kMark)) << "no folder \"Server Database\" beside the test program";
}

}  // namespace
