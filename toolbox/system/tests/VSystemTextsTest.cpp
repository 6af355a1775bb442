/*
 * Covers the text, date and file services of VSystem, with string comparison by the international
 * manager. Texts come back in VString objects and are turned into UTF-16 by one helper so they can
 * be compared with literals. Locale names need LC_ALL set before the call, and the Boolean texts
 * need a string list resource in reach on an object's first request. File tests work in a
 * temporary folder and check the result through std::filesystem.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "toolbox/system/tests/IntlTestSupport.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/values/VByteStrInMem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VText.h"

namespace {

// Sizes the buffer to the exact length and lets ToUniChars fill it, so an empty string gives an
// empty result.
std::u16string Units(const VString& s) {
  std::u16string out(size_t(s.GetLength()), u'\0');
  s.ToUniChars(out.data(), s.GetLength());
  return out;
}

TEST(IntlStrings, StringsOfEverySetCompareAsUnicode) {
  FreshIntlManagers managers;
  // The managers have to be started before gCurrentIntlMgr is read on the next line.
  managers.Start();
  VIntlMgr* mgr = gCurrentIntlMgr;
  VStr<255> uni;
  uni.FromUniCString(u"\u00E9t\u00E9");
  VMacStr<255> mac;
  // A Pascal string: the length 3, then the characters. 0x8E is the small e acute in Mac Roman,
  // while 0xC9 in the ANSI text below is the capital one, so the three strings differ in encoding
  // and case only.
  const unsigned char macText[] = {3, 0x8E, 't', 0x8E};
  mac.FromMacPString(macText);
  VAnsiText ansi;
  ansi.FromAnsiCString("\xC9T\xC9");
  EXPECT_EQ(mgr->CompareStrings(uni, mac, false), 0);
  EXPECT_EQ(mgr->CompareStrings(mac, ansi, false), 0);
  // The last argument makes case count, and the lower-case text then sorts first.
  EXPECT_EQ(mgr->CompareStrings(mac, ansi, true), -1);

  VText longText;
  std::u16string many(300, u'b');
  longText.FromUniCString(many.c_str());
  VMacText longMac;
  longMac.FromCString(std::string(300, 'b').c_str(), kCharSetMac);
  EXPECT_EQ(mgr->CompareStrings(longText, longMac, false), 0) << "texts longer than 254 characters";
  // The Mac text now has 301 characters with the first 300 equal, so the shorter text sorts first.
  longMac.AppendChar('a', kCharSetMac);
  EXPECT_EQ(mgr->CompareStrings(longText, longMac, false), -1);

  // Null strings equal each other and sort before a string with a value; neither case may depend
  // on the characters.
  VStr<10> null;
  null.SetNull(true);
  VStr<10> otherNull;
  otherNull.SetNull(true);
  EXPECT_EQ(mgr->CompareStrings(null, otherNull, false), 0);
  EXPECT_EQ(mgr->CompareStrings(null, uni, false), -1);
  EXPECT_EQ(mgr->CompareStrings(uni, null, false), 1);
}

class LocaleSetting {
 public:
  explicit LocaleSetting(const char* name) { ::setenv("LC_ALL", name, 1); }
  ~LocaleSetting() { ::unsetenv("LC_ALL"); }
};

TEST(VSystemTexts, DayAndMonthNamesOfTheUsersLocale) {
  LocaleSetting setting("fr_FR.UTF-8");
  VText name;
  // Days count from 0 for Sunday, so 6 is the last valid index; months count from 1 to 12. The
  // second argument asks for the short name.
  VSystem::GetDayName(0, false, name);
  EXPECT_EQ(Units(name), u"dimanche");
  VSystem::GetDayName(1, true, name);
  EXPECT_EQ(Units(name), u"lun.");
  VSystem::GetMonthName(8, false, name);
  EXPECT_EQ(Units(name), u"ao\u00FBt");
  VSystem::GetMonthName(12, true, name);
  EXPECT_EQ(Units(name), u"d\u00E9c.");
  // The variable still holds the December text here, so a length of 0 shows that an index out of
  // range empties the result and does not just leave it alone.
  VSystem::GetDayName(7, false, name);
  EXPECT_EQ(name.GetLength(), 0);
  VSystem::GetMonthName(0, false, name);
  EXPECT_EQ(name.GetLength(), 0);
}

TEST(VSystemTexts, BooleanTextsComeFromStringList9003) {
  TempFolder folder;
  int16_t refNum = CreateOpenResFile(folder / "toolbox.rsr");
  ASSERT_NE(refNum, -1);
  // The list is a two-byte count, low byte first, followed by strings that each start with their
  // length. The literal is split after \x05 because the F of "False" is a hex digit and would be
  // read as part of the escape. Its size comes from sizeof less the terminator, since strlen would
  // stop at the zero in the count.
  const char list[] = "\x02\x00\x05" "False" "\x04" "True";
  TbHandle h = TbNewHandle(sizeof list - 1);
  std::memcpy(*h, list, sizeof list - 1);
  TbAddResource(h, kTbTypeStringList, kBooleanTextsList, nullptr);
  VSystem system;
  VText text;
  system.GetBooleanText(text, true);
  EXPECT_EQ(Units(text), u"True");
  // Closing the file takes the list away, so the second text can only come from what the object
  // kept.
  TbCloseResFile(refNum);
  system.GetBooleanText(text, false);
  EXPECT_EQ(Units(text), u"False") << "kept from the first call";
}

// The offset is local time less UTC in seconds, so utcTime is time less offset, brought back into
// one day with the date moved to match.
struct ShiftCase {
  DateRec date;
  int32_t time;
  int32_t offset;
  DateRec utc;
  int32_t utcTime;
};

TEST(VSystemTime, DatesMoveWhenTheShiftCrossesMidnight) {
  // In the second row 3600 - 7200 is -3600, which becomes 82800 on the day before, across the
  // year's end. The third gives 28 hours, so 4 o'clock on the next day. The last steps back one
  // second into 29 February of a leap year.
  const ShiftCase cases[] = {
      {{15, 6, 2024}, 12 * 3600, 2 * 3600, {15, 6, 2024}, 10 * 3600},
      {{1, 1, 2024}, 3600, 2 * 3600, {31, 12, 2023}, 23 * 3600},
      {{31, 12, 2023}, 23 * 3600, -5 * 3600, {1, 1, 2024}, 4 * 3600},
      {{1, 3, 2024}, 0, 1, {29, 2, 2024}, 86399},
  };
  for (const auto& c : cases) {
    // Both calls change their arguments in place, so copies are used, and the way back must
    // restore the original date and time.
    DateRec date = c.date;
    int32_t time = c.time;
    VSystem::LocalToUTC(&date, &time, &c.offset);
    EXPECT_EQ(date.day, c.utc.day) << c.date.day << "/" << c.date.month << "/" << c.date.year;
    EXPECT_EQ(date.month, c.utc.month);
    EXPECT_EQ(date.year, c.utc.year);
    EXPECT_EQ(time, c.utcTime);
    VSystem::UTCToLocal(&date, &time, &c.offset);
    EXPECT_EQ(date.day, c.date.day);
    EXPECT_EQ(date.month, c.date.month);
    EXPECT_EQ(date.year, c.date.year);
    EXPECT_EQ(time, c.time);
  }
}

TEST(VSystemTime, TodayIsTheLocalDate) {
  DateRec date{};
  // Starts outside the valid range of 0 to 86399 seconds since midnight, so the check also shows
  // that the call wrote it.
  int32_t time = -1;
  VSystem::GetCurrentDateTime(&date, &time);
  LocalDateTime now{};
  VSystem::GetLocalDateTime(&now);
  EXPECT_EQ(date.year, now.year);
  EXPECT_GE(time, 0);
  EXPECT_LT(time, 86400);
}

}  // namespace

#include <filesystem>
#include <memory>

#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"

namespace {

TEST(VSystemFiles, ShortcutsAreSymbolicLinksThatReplaceTheLinkFile) {
  TempFolder folder;
  VText link;
  link.FromCString((folder / "link").c_str(), kCharSetAnsi);
  VText target;
  target.FromCString((folder / "target file").c_str(), kCharSetAnsi);
  // The target is never created: a link may point to a file that does not exist.
  ASSERT_TRUE(VSystem::CreateShortcut(link, target));
  EXPECT_EQ(std::filesystem::read_symlink(folder / "link").string(), folder / "target file");
  target.FromCString((folder / "other").c_str(), kCharSetAnsi);
  ASSERT_TRUE(VSystem::CreateShortcut(link, target));
  EXPECT_EQ(std::filesystem::read_symlink(folder / "link").string(), folder / "other");
  // Missing parent folders are not created; the call reports failure.
  VText missingFolder;
  missingFolder.FromCString((folder / "no/such/folder/link").c_str(), kCharSetAnsi);
  EXPECT_FALSE(VSystem::CreateShortcut(missingFolder, target));
  VText tooLong;
  // A single name of 300 characters, longer than the 255 bytes that common Linux file systems
  // allow.
  tooLong.FromCString(std::string(300, 'x').c_str(), kCharSetAnsi);
  EXPECT_FALSE(VSystem::CreateShortcut(tooLong, target));
}

TEST(VSystemFiles, TheApplicationFileIsTheRunningProgram) {
  // The caller owns the returned object, hence the unique_ptr.
  std::unique_ptr<VFile> file(VSystem::GetApplicationFile());
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->Exists());
  VText path;
  file->GetFullPath(path);
  EXPECT_EQ(NativePathOf(path), std::filesystem::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(file->GetCreator(), 0u);
}

}  // namespace

namespace {

TEST(VSystemTexts, TheProgramsOwnResourcesHoldTheBooleanTexts) {
  // No resource file is opened here and the object is new, so the texts must be found in the
  // resources the program already has.
  VSystem system;
  VText text;
  system.GetBooleanText(text, false);
  EXPECT_EQ(Units(text), u"False");
  system.GetBooleanText(text, true);
  EXPECT_EQ(Units(text), u"True");
}

}  // namespace
