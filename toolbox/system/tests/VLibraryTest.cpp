/*
 * Loads one real library by path, asks it for entries and unloads it again, then repeats the load
 * with a path that does not exist and a text file that only has a library's extension. The rule
 * checked throughout is that an object without a loaded library answers null for each entry name
 * and matches no file, not even the one it was last asked to load.
 */
#include "toolbox/system/VLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/host/HostLibraries.h"
#include "tests/TempFolder.h"
#include "toolbox/values/VText.h"

namespace {

VFile FileAt(const std::string& path) { return VFile(path.c_str(), kCharSetUtf8, 0, 0, 0); }

VText Text(const char* s) {
  VText t;
  t.FromCString(s, kCharSetAnsi);
  return t;
}

// The image-blending stand-in that the build puts in the system library folder.
const std::string kLibrary = HostSystemLibraryFolder() + "msimg32.dll";

TEST(VLibrary, ALoadedLibraryAnswersItsEntriesByNameAndNothingForOthers) {
  VLibrary library(FileAt(kLibrary));
  ASSERT_TRUE(library.IsLoaded()) << kLibrary;
  EXPECT_NE(library.GetEntry("AlphaBlend"), nullptr);
  EXPECT_EQ(library.GetEntry("AlphaBlend"), library.GetEntryByName(Text("AlphaBlend")));
  EXPECT_EQ(library.GetEntry("NoSuchEntry"), nullptr);
  EXPECT_TRUE(library.IsSameFile(FileAt(kLibrary)));
  EXPECT_FALSE(library.IsSameFile(FileAt(kLibrary + ".other")));
  library.Unload();
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_EQ(library.GetEntry("AlphaBlend"), nullptr);
  EXPECT_FALSE(library.IsSameFile(FileAt(kLibrary)));
}

TEST(VLibrary, AMissingPathOrAFileThatIsNoLibraryLoadsNothing) {
  TempFolder folder;
  std::ofstream(folder / "notes.dll") << "not a library";
  for (const std::string& path : {folder / "absent.dll", folder / "notes.dll"}) {
    // Beginning with a loaded library makes the failure visible: if Load kept the previous library
    // when the new one failed, AlphaBlend would still be found.
    VLibrary library(FileAt(kLibrary));
    library.Load(FileAt(path));
    EXPECT_FALSE(library.IsLoaded()) << path << ": the library loaded before is unloaded first";
    EXPECT_EQ(library.GetEntry("AlphaBlend"), nullptr) << path;
    EXPECT_FALSE(library.IsSameFile(FileAt(path))) << path;
  }
}

}  // namespace
