/*
 * Checks the wrappers around resources, paths and pseudo-resources against real files in the
 * fixture's temporary folder. Resource calls work on a current file, and opening or creating a
 * file makes it current. Several tests therefore open a second file on purpose, to show that a
 * function finds its data in the right file and then puts the current one back. Failures are read
 * from LastMemError, which successful calls set to 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/PluginTable.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/ToolboxPaths.h"
#include "toolbox/system/ToolboxResources.h"

namespace {

// Turns a Pascal string, whose first byte is its length, into a std::string for comparison.
std::string S(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class ToolboxResources : public ResourceFilesFixture {
 protected:
  // The plug-in table is global and an entry holds a file's reference number, so entries must not
  // outlive the test that opened the file.
  void TearDown() override {
    ResourceFilesFixture::TearDown();
    ClearPluginTable();
  }
};

constexpr TbTypeCode kType = TbFourCC("TEST");

TEST_F(ToolboxResources, ErrorsLandInLastMemError) {
  CreateAndOpen("r.rsr");
  TbHandle h = NewMemHandle(4);
  EXPECT_EQ(AddToolboxResource(h, kType, 128, reinterpret_cast<const unsigned char*>("\x04Name")), 0);
  // The very handle that was added comes back, not a copy: the resource file now holds it, and the
  // test does not dispose of it.
  EXPECT_EQ(GetToolboxResource(kType, 128), h);
  EXPECT_EQ(LastMemError, 0);
  EXPECT_EQ(GetToolboxResource(kType, 129), nullptr);
  EXPECT_NE(LastMemError, 0);
  SetResourceLocked(h);
  EXPECT_EQ(TbGetResAttrs(h) & kTbResLocked, kTbResLocked);
  ClearResourceLocked(h);
  EXPECT_EQ(TbGetResAttrs(h) & kTbResLocked, 0);
  unsigned char name[256];
  GetResourceName(name, kType, 128);
  EXPECT_EQ(S(name), "Name");
  GetResourceName(name, kType, 999);
  EXPECT_EQ(name[0], 0);
  EXPECT_EQ(WriteChangedResource(h, true), 0);
}

TEST_F(ToolboxResources, ThemeNamesComeFromThePluginsOwnFile) {
  int16_t file = CreateAndOpen("plugin.rsr");
  // The list is a 16-bit count in the host's byte order followed by Pascal strings: "Warm", then a
  // name of 100 characters whose length byte is inserted in front. The second name is longer than
  // the limit on purpose.
  std::string bytes(2, '\0');
  int16_t count = 2;
  std::memcpy(bytes.data(), &count, 2);
  bytes += std::string("\x04Warm") + std::string(100, 'x').insert(0, 1, char(100));
  TbHandle list = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*list, bytes.data(), bytes.size());
  // The resource goes into the current file, so this has to come before other.rsr is opened.
  TbAddResource(list, kTypeThemeList, 5, nullptr);
  int16_t other = CreateAndOpen("other.rsr");
  PluginEntry entry{};
  entry.resFile = file;
  entry.themeList = 5;
  int16_t n = AddPluginEntry(entry);
  unsigned char out[256];
  GetPluginThemeName(out, n, 1);
  EXPECT_EQ(S(out), "Warm");
  GetPluginThemeName(out, n, 2);
  EXPECT_EQ(out[0], kResourceNameLimit) << "cut to 80 characters";
  // Only two names are in the list; a number past the count gives an empty string.
  GetPluginThemeName(out, n, 3);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(TbCurResFile(), other) << "the current file is put back";
}

TEST_F(ToolboxResources, PathsOfFileSpecs) {
  std::string file = fFolder / "some file.txt";
  FILE* f = std::fopen(file.c_str(), "w");
  std::fclose(f);
  TbFileSpec spec{};
  ASSERT_EQ(TbPathToFileSpec(file.c_str(), &spec), 0);
  unsigned char out[256];
  FileSpecToPathName(out, &spec);
  EXPECT_EQ(S(out), file);
  TbFileSpec folder{};
  ASSERT_EQ(TbPathToFileSpec(fFolder.Path().c_str(), &folder), 0);
  int32_t folderID = 0;
  TbFileSpec inside{};
  // The file x need not exist: its spec is wanted for parID, the ID of the folder that would
  // contain it.
  TbPathToFileSpec((fFolder / "x").c_str(), &inside);
  folderID = inside.parID;
  RelativePathName(out, &spec, spec.vRefNum, folderID);
  EXPECT_EQ(S(out), "some file.txt");
  // "so" is also how "some file.txt" begins. A plain comparison of the paths' beginnings would
  // take the folder for a parent of the file, so the full path is expected.
  std::filesystem::create_directories(fFolder / "so");
  TbFileSpec sibling{};
  TbPathToFileSpec((fFolder / "so/x").c_str(), &sibling);
  RelativePathName(out, &spec, spec.vRefNum, sibling.parID);
  EXPECT_EQ(S(out), file) << "a folder whose name only begins the same is no prefix";
  VolumeRootPath(kTbVolumeRefNum, out);
  EXPECT_EQ(S(out), "/");
  RootPathName(out, reinterpret_cast<const unsigned char*>("\x03" "etc"), kTbVolumeRefNum);
  EXPECT_EQ(S(out), "/etc");
  // There is no volume 9: the result is an empty path and an error.
  VolumeRootPath(9, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_NE(LastMemError, 0);
}

}  // namespace

#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

// The structure's file is registered first and a second file made current after it, so the mark
// can only land in the right place if MarkStructureChanged switches files itself.
TEST_F(ToolboxResources, MarkingTheStructureChangedWorksInItsOwnFile) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((fFolder / "base.q9b").c_str(), &spec);
  int16_t structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  ASSERT_NE(structure, 0);
  // A newly created file is the last in the list, and positions count from 1 here, hence
  // GetPtr(count - 1) only if the list counts from 0 as it does.
  CPseudoResFile* file = static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(gAllPseudoResFiles->GetCount() - 1));
  SetStructurePseudoResFile(file);
  TbPathToFileSpec((fFolder / "other.q9b").c_str(), &spec);
  int16_t other = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  ASSERT_EQ(CurPseudoResFile(), other);
  MarkStructureChanged();
  EXPECT_EQ(LastMemError, 0);
  EXPECT_EQ(CurPseudoResFile(), other) << "the current file is put back";
  UsePseudoResFile(structure);
  EXPECT_NE(Get1PseudoResource(kTypeStructureMark, 1), nullptr);
  UsePseudoResFile(other);
  EXPECT_EQ(Get1PseudoResource(kTypeStructureMark, 1), nullptr);
  // The address of a plain record stands in for a handle that no pseudo-resource file knows; the
  // call has to refuse it with an error.
  ChangedPseudoResourceChecked(reinterpret_cast<TbHandle>(&spec), false);
  EXPECT_EQ(LastMemError, PseudoResError);
  EXPECT_NE(LastMemError, 0) << "not a pseudo-resource";
  // Unregistered before the files are closed, so no pointer to a closed file stays behind.
  SetStructurePseudoResFile(nullptr);
  // Closing a file takes it off the list, so the last one is looked up afresh each time. The list
  // itself is tested too, as it may be gone.
  while (gAllPseudoResFiles && gAllPseudoResFiles->GetCount() > 0)
    static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(gAllPseudoResFiles->GetCount() - 1))->Close(false);
}

}  // namespace
