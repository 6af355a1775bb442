// Code disposal, form-object chains, the writability test, the preferences file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "language/core/ApplicationServices.h"
#include "language/core/FormServices.h"
#include "language/core/RuntimeSupport.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VText.h"

namespace {

// The sign of the count does not change how many handles the array holds: -3 means three lines to
// dispose. Afterwards both the array and the count are cleared through their pointers.
TEST(RuntimeSupport, ANegativeCountDisposesItsAbsoluteNumberOfLines) {
  TbHandle array = NewMemHandle(3 * int32_t(sizeof(TbHandle)));
  for (int i = 0; i < 3; ++i) {
    TbHandle line = NewMemHandle(10);
    // The array block holds the line handles themselves, one after another, so they are copied in
    // as raw bytes.
    std::memcpy(*array + i * sizeof line, &line, sizeof line);
  }
  int64_t before = TbMemoryInUse();
  int16_t count = -3;
  DisposeHandleArray(&array, &count);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_LT(TbMemoryInUse(), before - 20);
  // With the array already null there is nothing to dispose, but the count left over is still set
  // to 0.
  count = 5;
  DisposeHandleArray(&array, &count);
  EXPECT_EQ(count, 0);
}

// The hook's parameters carry no context, so the releases are counted in a global that the test
// sets to 0 before it disposes the chain.
int gReleased = 0;
void CountRelease(TbHandle, bool) { ++gReleased; }

TEST(RuntimeSupport, AnObjectChainIsWalkedThroughItsFirstField) {
  FormServices services{};
  services.releaseObjectRecord = CountRelease;
  InstallHook<FormServices>(services);
  TbHandle head = nullptr;
  for (int i = 0; i < 3; ++i) {
    TbHandle record = NewMemHandle(32);
    std::memset(*record, 0, 32);
    // The first bytes of a record hold the handle of the next one. Each new record points to the
    // previous head, and the first one made holds null, which ends the walk after three records.
    std::memcpy(*record, &head, sizeof head);
    head = record;
  }
  gReleased = 0;
  DisposeObjectChain(&head);
  EXPECT_EQ(head, nullptr);
  EXPECT_EQ(gReleased, 3);
  // An empty set of services replaces the counting one, so code run later does not call
  // CountRelease.
  InstallHook<FormServices>(FormServices{});
}

// Also used for a path where no file exists, as with missing.dat.
TbFileSpec SpecOf(const std::string& path) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  return spec;
}

// The answer is inverted: false means the file can be written, and a missing file gives true. With
// the second argument true, the question goes to the .RSR file beside the named one.
TEST(RuntimeSupport, WritabilityIsAskedWithoutTouchingTheFile) {
  TempFolder folder;
  std::ofstream(folder / "empty.dat").close();
  std::ofstream(folder / "data.TXT") << "x";
  std::ofstream(folder / "data.RSR") << "y";
  // The modification time is compared before and after the calls, in seconds and nanoseconds, to
  // show that asking leaves no trace on the file.
  struct stat before{};
  stat((folder / "data.TXT").c_str(), &before);
  TbFileSpec empty = SpecOf(folder / "empty.dat");
  EXPECT_FALSE(FileIsNotWritable(&empty, false)) << "an empty file is writable";
  TbFileSpec text = SpecOf(folder / "data.TXT");
  EXPECT_FALSE(FileIsNotWritable(&text, false));
  EXPECT_FALSE(FileIsNotWritable(&text, true)) << "data.RSR asked";
  struct stat after{};
  stat((folder / "data.TXT").c_str(), &after);
  EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec) << "the file was not written";
  TbFileSpec missing = SpecOf(folder / "missing.dat");
  EXPECT_TRUE(FileIsNotWritable(&missing, false));
  // With data.RSR gone the same spec now gives true, although data.TXT itself is still there.
  std::remove((folder / "data.RSR").c_str());
  EXPECT_TRUE(FileIsNotWritable(&text, true));
}

// The folder hook receives just a kind, so the test passes the temporary folder's path through
// this global and sets it before the hook is installed.
std::string gPreferencesFolder;
// Makes a new folder object on each call for the preferences kind and returns null for other
// kinds. The slash at the end makes the text name a folder rather than a file.
VPath* PreferencesFolder(int16_t kind) {
  if (kind != kPreferencesFolderKind) return nullptr;
  VText text;
  PathTextFromNative(text, gPreferencesFolder + "/");
  return new VFolder(text);
}

TEST(RuntimeSupport, ThePreferencesFileIsCreatedOnce) {
  // The program's name list, in a resource file of the test on top of the chain.
  TempFolder folder;
  TempFolder resources;
  TbFileSpec strings = SpecOf(resources / "strings.rsrc");
  TbCreateResFileSpec(&strings, TbFourCC("Q9Q9"), TbFourCC("rsrc"), -1);
  int16_t previous = TbCurResFile();
  int16_t file = TbOpenResFileSpec(&strings, kTbFsRdWrPerm);
  ASSERT_NE(file, -1);
  TbUseResFile(file);
  // A string list of one entry: the count 1 as two bytes, high byte first, then a length byte 7
  // and the seven characters. That makes 2 + 1 + 7 = 10 bytes, without the literal's closing zero.
  const char list[] = "\x00\x01\x07Q9Prefs";
  TbHandle h = NewMemHandle(10);
  std::memcpy(*h, list, 10);
  // From here the handle belongs to the open resource file, so the test does not dispose it.
  TbAddResource(h, kTbTypeStringList, 2, reinterpret_cast<const unsigned char*>(""));
  gPreferencesFolder = folder.Path();
  // One service is replaced in a copy of the installed set, so the others keep working; the saved
  // set goes back before the test ends.
  ApplicationServices saved = Installed<ApplicationServices>();
  ApplicationServices services = saved;
  services.applicationFolder = PreferencesFolder;
  InstallHook<ApplicationServices>(services);
  EXPECT_TRUE(EnsurePreferencesFile());
  ASSERT_NE(PreferencesFileSpec(), nullptr);
  // The second call finds the file and the spec already there and must succeed as the first did.
  EXPECT_TRUE(EnsurePreferencesFile());
  EXPECT_TRUE(std::ifstream(folder / "Q9Prefs.RSR").good());
  InstallHook<ApplicationServices>(saved);
  TbCloseResFile(file);
  TbUseResFile(previous);
}

}  // namespace
