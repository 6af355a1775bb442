// Typed settings in the structure and in the settings file.
#include <gtest/gtest.h>

#include <cstring>

#include "language/core/ApplicationServices.h"
#include "language/core/StoredResources.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"

namespace {

constexpr TbTypeCode kType = TbFourCC("Q9ST");

// The service functions take no test object, so the settings file and the current user reach them
// through these globals, which SetUp fills again for each test.
TbFileSpec gSettings;
int16_t gUser = 1;
bool SettingsSpec(TbFileSpec* spec) {
  *spec = gSettings;
  return true;
}
int16_t User() { return gUser; }

class StoredResources : public LanguageFixture {
 protected:
  // The settings file is created before the services that name it are installed. Starting from a
  // copy of the installed services keeps those the test does not replace.
  void SetUp() override {
    LanguageFixture::SetUp();
    TbPathToFileSpec((fFolder / "settings.RSR").c_str(), &gSettings);
    TbCreateResFileSpec(&gSettings, TbFourCC("Q9Q9"), TbFourCC("pref"), -1);
    fSaved = Installed<ApplicationServices>();
    ApplicationServices services = fSaved;
    services.settingsFileSpec = SettingsSpec;
    services.currentUserId = User;
    InstallHook<ApplicationServices>(services);
    gUser = 1;
  }
  // The saved services go back first, so the base class's teardown no longer works with the test's
  // settings file and user.
  void TearDown() override {
    InstallHook<ApplicationServices>(fSaved);
    LanguageFixture::TearDown();
  }
  // A new folder for each test, so no setting written by one test is found by another.
  TempFolder fFolder;
  ApplicationServices fSaved{};
};

// A negative id is stored in the structure and a positive one in the settings file, so -3 and 3
// are two separate values: 1234 and 5678.
TEST_F(StoredResources, TheIdChoosesTheStructureOrTheSettingsFile) {
  EXPECT_EQ(WriteResourceLong(kType, -3, 1234), 0);
  EXPECT_EQ(WriteResourceLong(kType, 3, 5678), 0);
  EXPECT_EQ(ReadResourceLong(kType, -3, 0), 1234);
  EXPECT_EQ(ReadResourceLong(kType, 3, 0), 5678);
  int32_t value = 0;
  // The last argument true keeps the search to the structure, where id 3 was never written.
  EXPECT_EQ(ReadResourceData(kType, 3, &value, 4, true), kStoredNoResource) << "not in the structure";
  EXPECT_EQ(WriteResourceWord(kType, -4, 7), 0);
  // A stored value is accepted when its size matches the type asked for. The word written under -4
  // has 2 bytes, so reading it as a long of 4 gives the caller's default, while reading it as a
  // word gives 7.
  EXPECT_EQ(ReadResourceLong(kType, -4, -1), -1) << "2 bytes read as a long give the default";
  EXPECT_EQ(ReadResourceWord(kType, -4, -1), 7);
  EXPECT_EQ(WriteResourceByte(kType, 5, 9), 0);
  EXPECT_EQ(ReadResourceByte(kType, 5, 0), 9);
  EXPECT_EQ(WriteResourceLong(kType, 3, 42), 0) << "replaced in place";
  EXPECT_EQ(ReadResourceLong(kType, 3, 0), 42);
}

TEST_F(StoredResources, StringsAndRemovals) {
  const unsigned char text[] = "\x05" "hello";
  EXPECT_EQ(WriteResourcePString(kType, 8, text), 0);
  unsigned char out[256];
  ReadResourcePString(kType, 8, out);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), "hello");
  EXPECT_EQ(RemoveStoredResource(kType, 8, false), 0);
  // Reading a string that is gone gives an empty one: the length byte is set to 0, so nothing of
  // the earlier hello is taken for the result.
  ReadResourcePString(kType, 8, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(WriteResourcePString(kType, -8, text), 0);
  // The caller receives a copy and disposes it; the stored resource stays, as its later removal
  // succeeds. The size 6 is the length byte plus five characters.
  TbHandle copy = nullptr;
  EXPECT_EQ(GetStoredResource(kType, -8, &copy, true), 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(TbGetHandleSize(copy), 6);
  TbDisposeHandle(copy);
  EXPECT_EQ(RemoveStoredResource(kType, -8, true), 0);
  EXPECT_EQ(GetStoredResource(kType, -8, &copy, true), kStoredNoResource);
}

// Uses are counted: the second call keeps the same file current, and the file in use before comes
// back at the second release. Each successful UseSettingsFile therefore needs its own
// ReleaseSettingsFile.
TEST_F(StoredResources, NestedUsesOpenTheSettingsFileOnce) {
  int16_t before = TbCurResFile();
  ASSERT_TRUE(UseSettingsFile(kTbFsRdWrPerm));
  int16_t settings = TbCurResFile();
  EXPECT_NE(settings, before);
  ASSERT_TRUE(UseSettingsFile(kTbFsRdWrPerm));
  EXPECT_EQ(TbCurResFile(), settings);
  ReleaseSettingsFile();
  EXPECT_EQ(TbCurResFile(), settings) << "still in use";
  ReleaseSettingsFile();
  EXPECT_EQ(TbCurResFile(), before);
}

// A positive user number is negated, so user 3 reads id -3, which lies in the structure. A number
// already negative is kept, as -5 is, and 0 counts as user 1, giving -1.
TEST_F(StoredResources, UserValuesLiveUnderTheNegatedUserNumber) {
  gUser = -5;
  EXPECT_EQ(UserResourceId(), -5);
  gUser = 0;
  EXPECT_EQ(UserResourceId(), -1);
  gUser = 3;
  TbRect stored{10, 20, 110, 220};
  ASSERT_EQ(WriteResourceData(kType, -3, &stored, 8, true), 0);
  TbRect read{};
  ReadUserRect(kType, &read);
  EXPECT_EQ(std::memcmp(&read, &stored, 8), 0);
  // The rectangle still holds user 3's values, so a bottom of 0 proves that the missing setting
  // overwrites it with the default.
  gUser = 4;
  ReadUserRect(kType, &read);
  EXPECT_EQ(read.bottom, 0) << "missing: the default";
}

// A plain TEST instead of the fixture, so neither a structure nor the settings service is set up.
// Reads fall back to the default 77, a write reports kStoredNoFile, and a list lookup gives 0.
TEST(StoredResourcesAlone, WithoutAStructureOrSettingsFileNothingIsRead) {
  EXPECT_EQ(ReadResourceLong(kType, -3, 77), 77);
  EXPECT_EQ(ReadResourceLong(kType, 3, 77), 77);
  EXPECT_EQ(WriteResourceLong(kType, 3, 1), kStoredNoFile);
  EXPECT_EQ(FindNumberedListItem(12345), 0);
}

}  // namespace
