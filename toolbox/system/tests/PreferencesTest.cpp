/*
 * Tests how preferences are read from a structure's pseudo-resources and from the program's own
 * string lists, and what values stand in when they are missing. StructurePreferences makes a new
 * structure file for each test, and its helpers add the raw records. Services of the shell are
 * replaced through InstallHook with plain functions that leave their results in globals. Hooks and
 * globals outlive a test, so a test that changes a hook puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/streams/tests/PseudoResFixture.h"
#include "toolbox/system/CachePreferences.h"
#include "toolbox/system/PreferenceStartUp.h"
#include "toolbox/system/SchedulerPreferences.h"

namespace {

// A structure (the current pseudo-resource file) for each test.
class StructurePreferences : public PseudoResFixture {
 protected:
  void SetUp() override {
    PseudoResFixture::SetUp();
    structure = NewFile("base.q9b");
    ASSERT_NE(structure, nullptr);
  }
  // Stores the words one after another in host byte order, word i at byte 2 * i. A failed
  // assertion in here leaves only this helper; the calling test runs on.
  void AddWords(TbTypeCode type, int16_t id, std::initializer_list<int16_t> words) {
    TbHandle h = TbNewHandleClear(int32_t(words.size() * 2));
    int i = 0;
    for (int16_t w : words) std::memcpy(*h + 2 * i++, &w, 2);
    ASSERT_TRUE(AddPseudoResource(h, type, id));
  }
  void AddLong(TbTypeCode type, int16_t id, int32_t value) {
    TbHandle h = TbNewHandle(4);
    std::memcpy(*h, &value, 4);
    ASSERT_TRUE(AddPseudoResource(h, type, id));
  }
  CPseudoResFile* structure = nullptr;
};

TEST_F(StructurePreferences, ASchedulerRecordIsWrittenAndReadBackInItsUnits) {
  ASSERT_EQ(WriteSchedulerRecord(-1, 5, 512, 4096), 0);
  TbHandle stored = GetPseudoResource(kTypeSchedulerRecord, kSchedulerRecordOfOpening, false);
  ASSERT_NE(stored, nullptr) << "a negative number is record 3";
  EXPECT_EQ(TbGetHandleSize(stored), kSchedulerRecordSize);
  int16_t ticks = -1, minTime = -1, maxTime = -1;
  EXPECT_EQ(ReadSchedulerRecord(3, &ticks, &minTime, &maxTime), 0);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(minTime, 512);
  EXPECT_EQ(maxTime, 4096);
  // The words are ticks, maximum, minimum, the times in units of 256. 90 ticks are cut to 60; of
  // 0x0108 only the 8 counts, which gives 2048, and 2 gives 512.
  AddWords(kTypeSchedulerRecord, 1, {90, 0x0108, 0x0002, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(ReadSchedulerRecord(1, &ticks, &minTime, &maxTime), 0);
  EXPECT_EQ(ticks, 60) << "TICKSBETWEEN is held to 0..60";
  EXPECT_EQ(maxTime, 8 * 256) << "the low byte of the word only";
  EXPECT_EQ(minTime, 2 * 256);
}

TEST_F(StructurePreferences, AMissingRecordGivesTheDefaultPresetAndTheResourceError) {
  // The sevens belong to no preset, so the values checked below must have been filled in although
  // the call reports an error.
  int16_t ticks = 7, minTime = 7, maxTime = 7;
  EXPECT_EQ(ReadSchedulerRecord(2, &ticks, &minTime, &maxTime), kPseudoResNotFound);
  EXPECT_TRUE(ticks == 0 && minTime == 0 && maxTime == 2048) << "preset 1";
}

TEST(SchedulerPresets, EachPresetHasItsValuesAndOtherValuesAreCustom) {
  struct Case {
    int16_t preset, ticks, minTime, maxTime;
  };
  const Case kCases[] = {{0, 0, 256, 4096}, {1, 0, 0, 2048}, {2, 5, 0, 256}};
  for (const Case& c : kCases) {
    int16_t t, mn, mx;
    SchedulerPresetValues(c.preset, &t, &mn, &mx);
    EXPECT_TRUE(t == c.ticks && mn == c.minTime && mx == c.maxTime) << c.preset;
    EXPECT_EQ(SchedulerPresetOf(c.ticks, c.minTime, c.maxTime), c.preset);
  }
  // All three values must match a preset; a single tick more than preset 1 already makes it
  // custom.
  EXPECT_EQ(SchedulerPresetOf(1, 0, 2048), kSchedulerPresetCustom);
  int16_t t = 9, mn = 9, mx = 9;
  SchedulerPresetValues(7, &t, &mn, &mx);
  EXPECT_EQ(t + mn + mx, 0) << "an unknown preset gives zeros";
}

TEST(CachePreferences, TheAdaptiveSizeIsAShareOfTheMemoryAboveTheReserveWithinItsBounds) {
  const int64_t fourGigabytes = 4LL << 30;
  // The arguments after the memory are maximum, minimum, reserve and percentage. 2,097,152,000 -
  // 134,217,728 = 1,962,934,272; divided by 100 this is 19,629,342, and times 50 it is
  // 981,467,100. Multiplying first would give 981,467,136.
  EXPECT_EQ(CacheSizeForMemory(fourGigabytes, 2000000000, 16777216, 134217728, 50), 981467100)
      << "4 GB count as 2,097,152,000 bytes; the division comes first";
  EXPECT_EQ(CacheSizeForMemory(fourGigabytes, 104857600, 16777216, 134217728, 50), 104857600);
  EXPECT_EQ(CacheSizeForMemory(fourGigabytes, 50000000, 50000000, 134217728, 50), 50000000)
      << "minimum = maximum";
  EXPECT_EQ(CacheSizeForMemory(100000000, 104857600, 16777216, 134217728, 50), 16777216)
      << "no more memory than the reserve";
  EXPECT_GT(GetPhysicalMemory(), 0);
  EXPECT_LE(GetPhysicalMemory(), kPhysicalMemoryLimit);
}

TEST_F(StructurePreferences, TheConfiguredCacheSizeComesFromTheStructuresPreferences) {
  EXPECT_EQ(GetConfiguredCacheSize(), ComputeCacheSize(104857600, 16777216, 134217728, 50)) << "the defaults";
  // Setting both bounds to the same value fixes the adaptive result, whatever memory the test
  // machine has.
  AddLong(kTypeMemoryPreferences, -2, 30000000);
  AddLong(kTypeMemoryPreferences, -3, 30000000);
  EXPECT_EQ(GetConfiguredCacheSize(), 30000000);
  // A 0 in -8 turns the adaptive size off and -7 gives the fixed one, which is not held to the
  // bounds: 12,345,678 is below the 30,000,000 set above.
  AddLong(kTypeMemoryPreferences, -8, 0);
  AddLong(kTypeMemoryPreferences, -7, 12345678);
  EXPECT_EQ(GetConfiguredCacheSize(), 12345678) << "not adaptive: the fixed size";
}

int16_t gFontSetUp = 0;
int gFontChanges = 0;
void RecordFontSetUp(int16_t value) { gFontSetUp = value; }
void RecordFontChange() { ++gFontChanges; }

TEST_F(StructurePreferences, TheFontPreferencesBecomeCurrentAndReachTheShell) {
  // Starting from a copy of the standard services leaves those not under test as they were.
  PreferenceServices services = ServiceHook<PreferenceServices>::kStandard;
  services.applyFontSettings = RecordFontSetUp;
  services.fontSettingsChanged = RecordFontChange;
  InstallHook<PreferenceServices>(services);
  // A value that the record does not contain, to show that a failed read leaves the current
  // settings alone.
  FontSettings[0] = 99;
  EXPECT_NE(ReadFontPreferences(), 0) << "missing: the resource error";
  EXPECT_EQ(FontSettings[0], 99);
  // The first five words go to FontSettings and the sixth to FontSetUpValue, which is also passed
  // to the shell. The count of one change further down shows that the failed read announced
  // nothing.
  AddWords(kTypeFontPreferences, 0, {3, 12, 1, 4, 10, 77});
  EXPECT_EQ(ReadFontPreferences(), 0);
  EXPECT_EQ(FontSettings[0], 3);
  EXPECT_EQ(FontSettings[4], 10);
  EXPECT_EQ(FontSetUpValue, 77);
  EXPECT_EQ(gFontSetUp, 77);
  EXPECT_EQ(gFontChanges, 1);
  InstallHook<PreferenceServices>(ServiceHook<PreferenceServices>::kStandard);
}

TEST(PreferenceStartUp, AListStringIsReadWithinItsBlock) {
  TbHandle list = MakeStringList({"one", "two"});
  unsigned char text[256];
  GetListString(text, list, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "two");
  // Strings are numbered from 1, so 0 and 3 lie just outside a list of two and give an empty text.
  for (int16_t index : {0, 3}) {
    GetListString(text, list, index);
    EXPECT_EQ(text[0], 0) << index;
  }
  // Six bytes are the count word and "one" with its length byte. The count still says two, so the
  // reader must check against the block's size too.
  TbSetHandleSize(list, 6);  // the second string cut off
  GetListString(text, list, 2);
  EXPECT_EQ(text[0], 0);
  GetListString(text, nullptr, 1);
  EXPECT_EQ(text[0], 0);
  TbDisposeHandle(list);
}

// The folder service is a plain function and can't capture the fixture's path, so the test leaves
// it here for TestFolders.
std::string gExtensions;
VPath* TestFolders(int16_t kind, int16_t) {
  return kind == kApplicationExtensionsFolder ? new VFolder((gExtensions + "/").c_str(), kCharSetUtf8) : nullptr;
}

class ApplicationPreferences : public ResourceFilesFixture {};

TEST_F(ApplicationPreferences, ThePluginFolderNamesAndTheAuxiliaryFileComeFromTheLists) {
  ReadPluginFolderNames();
  // With no list to read, the name built into the program stays.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(MacPluginFolderName + 1), MacPluginFolderName[0]), "MacQ9X");
  EXPECT_EQ(OpenAuxiliaryResourceFile(), -1) << "no name in the program's lists";

  CreateAndOpen("lists.rsrc");
  TbAddResource(MakeStringList({"Mac plug-ins", "Windows plug-ins"}), kTbTypeStringList, kPluginFolderNamesList,
                nullptr);
  // The list says "Helper.4DC", but the file made below is "Helper.rsr": the extension is
  // exchanged before the file is looked for.
  TbAddResource(MakeStringList({"Q9", "Helper.4DC"}), kTbTypeStringList, 2, nullptr);
  ReadPluginFolderNames();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(WinPluginFolderName + 1), WinPluginFolderName[0]),
            "Windows plug-ins");

  gExtensions = fFolder.Path();
  // The path is set before the hook is installed, because TestFolders reads it at each call.
  const ApplicationFileServices saved = Installed<ApplicationFileServices>();
  InstallHook<ApplicationFileServices>({
      .getApplicationFolder = TestFolders,
      .swapApplicationResource = saved.swapApplicationResource,
  });
  EXPECT_EQ(OpenAuxiliaryResourceFile(), -1) << "not in the extensions folder yet";
  int16_t made = CreateOpenResFile(fFolder / "Helper.rsr");
  ASSERT_NE(made, -1);
  // Closed again, so that the number checked below comes from OpenAuxiliaryResourceFile's own
  // opening.
  TbCloseResFile(made);
  const int16_t opened = OpenAuxiliaryResourceFile();
  EXPECT_NE(opened, -1);
  EXPECT_EQ(AuxiliaryResFile, opened);
  if (opened != -1) TbCloseResFile(opened);
  InstallHook<ApplicationFileServices>(saved);
  // The folder names are globals too and get their starting values back. The second is made from
  // the first by writing "Win" over "Mac", from index 1 because index 0 is the length.
  const TbStr255 kMac = {6, 'M', 'a', 'c', 'Q', '9', 'X'};
  std::memcpy(MacPluginFolderName, kMac, sizeof kMac);
  std::memcpy(WinPluginFolderName, kMac, sizeof kMac);
  WinPluginFolderName[1] = 'W', WinPluginFolderName[2] = 'i', WinPluginFolderName[3] = 'n';
}

// Accepts only the full name, so a true answer for "Totals" proves that the prefix was put before
// it.
bool ParsesAsCompilerName(const unsigned char* text) {
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]) == "Compiler_Totals";
}

TEST(PreferenceStartUp, AMethodNameIsParsedWithItsPrefix) {
  const unsigned char totals[] = "\x06Totals";
  EXPECT_FALSE(IsValidMethodName(totals)) << "without the language no text names a method";
  PreferenceServices services = ServiceHook<PreferenceServices>::kStandard;
  services.parseMethodName = ParsesAsCompilerName;
  InstallHook<PreferenceServices>(services);
  EXPECT_TRUE(IsValidMethodName(totals));
  InstallHook<PreferenceServices>(ServiceHook<PreferenceServices>::kStandard);
}

}  // namespace
