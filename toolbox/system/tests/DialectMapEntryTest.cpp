// A dialect's entry built from its code pages: single characters both ways through its tables, the
// indexes with their duplicates and trash, tables taken from outside (whole ones only), the project
// record it gives and takes, and the table file it writes read back by the managers.
#include "toolbox/system/DialectMapEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "toolbox/system/ConversionTableBuilder.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/tests/IntlTestSupport.h"

namespace {

constexpr int32_t kUnitedStates = 0x0409;

TEST(DialectMapEntry, AWesternEntryConvertsSingleCharactersBothWays) {
  _DCMapEntry entry(kUnitedStates, "English (United States)");
  EXPECT_EQ(entry.GetMacCodePage(), 10000);
  EXPECT_EQ(entry.GetWindowsCodePage(), 1252);
  // The euro rows below (Mac 0xDB and Windows 0x80 for 0x20AC) depend on this for the Mac side, so
  // the patch is set outright before the build instead of resting on the entry's default.
  entry.SetEuroPatch(true);
  std::string diagnostics;
  ASSERT_TRUE(entry.BuildFromCodePages(10000, 1252, &diagnostics));
  EXPECT_NE(diagnostics.find("WIN \r\n"), std::string::npos);
  EXPECT_NE(diagnostics.find("MAC \r\n"), std::string::npos);
  EXPECT_EQ(entry.GetWidth(), 1);

  struct ToUni { bool mac; uint8_t byte; uint16_t unit; };
  // Bytes 0x8A on the Mac side and 0xE4 on the Windows side both mean 0x00E4, so a lookup in the
  // wrong side's table gives another unit and fails. The letter A sits at 65 on both sides and
  // could not show such a mix-up.
  const ToUni kToUni[] = {{true, 65, 0x0041}, {true, 0xDB, 0x20AC}, {true, 0x8A, 0x00E4},
                          {false, 0xE4, 0x00E4}, {false, 0x41, 0x0041}};
  for (const ToUni& c : kToUni) {
    uint16_t unit = 0;
    const bool done = c.mac ? entry.MacToUnicode(&c.byte, &unit) : entry.WindowsToUnicode(&c.byte, &unit);
    EXPECT_TRUE(done) << (c.mac ? "Mac " : "Windows ") << int(c.byte);
    EXPECT_EQ(unit, c.unit) << (c.mac ? "Mac " : "Windows ") << int(c.byte);
  }
  struct FromUni { uint16_t unit; uint8_t mac; uint8_t windows; };
  const FromUni kFromUni[] = {{0x0041, 0x41, 0x41}, {0x20AC, 0xDB, 0x80}, {0x00E4, 0x8A, 0xE4},
                              {0x4E00, 0, 0}};  // a unit neither side has shows 0
  for (const FromUni& c : kFromUni) {
    // The buffers start at 9 so that the zero expected for 0x4E00 must have been written by the
    // call. A conversion should answer true exactly when the expected byte is not 0, and only the
    // first byte is compared.
    uint8_t mac[3] = {9, 9, 9}, windows[3] = {9, 9, 9};
    EXPECT_EQ(entry.UnicodeToMac(c.unit, mac), c.mac != 0) << std::hex << c.unit;
    EXPECT_EQ(entry.UnicodeToWindows(c.unit, windows), c.windows != 0) << std::hex << c.unit;
    EXPECT_EQ(mac[0], c.mac) << std::hex << c.unit;
    EXPECT_EQ(windows[0], c.windows) << std::hex << c.unit;
  }
  ASSERT_NE(entry.GetMacReverse(), nullptr);
  // One pair fewer than the 65536 values a 16-bit unit can take. The next line uses the unit
  // itself as the position in the list, so after a build from code pages the pairs must stay in
  // unit order without gaps.
  EXPECT_EQ(entry.GetMacReverse()->Pairs().size(), 65535u);
  EXPECT_EQ(entry.GetMacReverse()->Pairs()[0x20AC].second, 0xDB);
}

TEST(DialectMapEntry, WithoutTablesEveryConversionAnswersFalseWithZeroOutput) {
  // No table set belongs to this locale, which shows as set -1 and code page 0, and no build is
  // run, so the conversions below have nothing to look in.
  _DCMapEntry entry(0x7FFF, "none");
  EXPECT_EQ(entry.GetTableSet(), -1);
  EXPECT_EQ(entry.GetMacCodePage(), 0);
  EXPECT_TRUE(entry.GetEuroPatch());
  // The buffers hold non-zero values beforehand, so a failing call that leaves its output alone is
  // caught.
  uint8_t bytes[3] = {1, 2, 3};
  uint16_t unit = 7;
  const uint8_t a = 'A';
  EXPECT_FALSE(entry.UnicodeToMac('A', bytes));
  // The bitwise or is 0 only when all three bytes are 0, so a failed conversion has to clear the
  // whole buffer and not just its first byte.
  EXPECT_EQ(bytes[0] | bytes[1] | bytes[2], 0);
  EXPECT_FALSE(entry.MacToUnicode(&a, &unit));
  EXPECT_EQ(unit, 0);
  EXPECT_EQ(entry.GetMacIndex(), nullptr);
  EXPECT_FALSE(entry.WriteTableFile(::testing::TempDir()));
}

TEST(DialectMapEntry, TheIndexKeepsCodeZeroLeavesOutOtherZerosAndStopsBefore255) {
  _DCMapEntry entry(kUnitedStates, "English (United States)");
  std::string diagnostics;
  ASSERT_TRUE(entry.BuildFromCodePages(10000, 1252, &diagnostics));
  _XU* windows = entry.GetWindowsIndex();
  ASSERT_NE(windows, nullptr);
  // The index goes from a code to the list of units it stands for. Zero is a real unit for code 0
  // alone; under another code it would mean that the code has no character, and the loop below
  // checks that no such zero got in.
  EXPECT_EQ(windows->Index().at(0), _XU_NonUnique{0});
  for (const auto& [code, list] : windows->Index())
    if (code != 0) EXPECT_EQ(std::count(list.begin(), list.end(), 0), 0) << "code " << code;
  // Byte 255 is a letter in code page 1252 (0x00FF), so its absence comes from where the index
  // stops and not from an unmapped byte.
  EXPECT_EQ(windows->Index().count(255), 0u);
  EXPECT_EQ(windows->Index().at(0xE4), _XU_NonUnique{0x00E4});
}

TEST(DialectMapEntry, TrashTextsFormatAndParseAsPairs) {
  struct Case { const char* text; std::vector<std::pair<uint16_t, uint16_t>> pairs; };
  // A trash text is a row of decimal fields, unit then code. In "12;34;56" the 56 has no separator
  // after it and is dropped, while in "12;34;56;" the last semicolon opens an empty partner that
  // reads as 0, giving {56, 0}.
  const Case kCases[] = {
      {"", {}},
      {"8364;128;8218;130", {{8218, 130}, {8364, 128}}},  // the trash is ordered by value
      {"12;34;56", {{12, 34}}},                           // a last field without its partner
      {"12;34;56;", {{12, 34}, {56, 0}}},
  };
  for (const Case& c : kCases) {
    _XU index;
    index.ParseTrash(c.text);
    // Copying into a vector makes the comparison cover the order as well as the contents.
    std::vector<std::pair<uint16_t, uint16_t>> got(index.Trash().begin(), index.Trash().end());
    EXPECT_EQ(got, c.pairs) << c.text;
  }
  _XU index;
  // Added with the larger unit first, so the text expected below, which starts with 8218, shows
  // the ordering by unit and not the order of the calls.
  index.MoveToTrash(8364, 128);
  index.MoveToTrash(8218, 130);
  std::string text;
  index.FormatTrash(&text);
  EXPECT_EQ(text, "8218;130;8364;128");
  _XU again;
  again.ParseTrash(text);
  EXPECT_EQ(std::vector(again.Trash().begin(), again.Trash().end()),
            std::vector(index.Trash().begin(), index.Trash().end()));
}

TEST(DialectMapEntry, TrashingAndRestoringAValueMovesItsCodeOutOfAndBackIntoTheDuplicates) {
  _XU index;
  // The unit comes first and the code second, here and in the trash calls. Code 65 gets the units
  // 0x41 and 0xFF21 and so counts as a duplicate; code 66 has one unit and does not.
  index.AppendToList(0x41, 65);
  index.AppendToList(0xFF21, 65);
  index.AppendToList(0x42, 66);
  index.RebuildDuplicates();
  EXPECT_EQ(index.CountDuplicates(), 1);
  EXPECT_EQ(index.Duplicates(), std::vector<uint16_t>{65});
  // This leaves code 65 with 0xFF21 alone, so after the rebuild no code has two units.
  index.MoveToTrash(0x41, 65);
  index.RebuildDuplicates();
  EXPECT_EQ(index.CountDuplicates(), 0);
  EXPECT_TRUE(index.Duplicates().empty());
  index.RestoreFromTrash(0x41, 65);
  // No rebuild comes between the restore and this check: RestoreFromTrash has to bring the
  // duplicates up to date itself.
  EXPECT_EQ(index.Duplicates(), std::vector<uint16_t>{65});
  EXPECT_EQ(index.GetList(65), (_XU_NonUnique{0xFF21, 0x41})) << "the restored value comes last";
  EXPECT_TRUE(index.Trash().empty());
}

TEST(DialectMapEntry, ATrashedPairStaysOutOfTheIndexOnTheNextBuild) {
  _DCMapEntry entry(kUnitedStates, "English (United States)");
  // The trash has to be set before the build, which reads it while filling the index. Unit and
  // code happen to be the same number here, so the text is "228;228".
  entry.SetWindowsTrashText(std::to_string(0x00E4) + ";" + std::to_string(0xE4));
  std::string diagnostics;
  ASSERT_TRUE(entry.BuildFromCodePages(10000, 1252, &diagnostics));
  // The trashed unit was the single one for this code, so the code disappears from the index
  // instead of staying with an empty list.
  EXPECT_EQ(entry.GetWindowsIndex()->Index().count(0xE4), 0u);
  // The trash belongs to one side: the same unit 0x00E4 is still listed under its Mac code 0x8A.
  EXPECT_EQ(entry.GetMacIndex()->Index().at(0x8A), _XU_NonUnique{0x00E4});
}

// The file the entry writes is the one the managers map: the Western set read back converts as the
// entry's own tables do.
TEST(DialectMapEntry, TheTableFileItWritesIsWhatTheManagersConvertWith) {
  _DCMapEntry entry(kUnitedStates, "English (United States)");
  entry.SetEuroPatch(true);
  std::string diagnostics;
  ASSERT_TRUE(entry.BuildFromCodePages(10000, 1252, &diagnostics));
  FreshIntlManagers managers(kUnitedStates);
  // The order matters: the managers object supplies the folder, the file is written into it, and
  // Start comes afterwards so that the converter data finds the file there to load.
  ASSERT_TRUE(entry.WriteTableFile(managers.LanguageSupport().string()));
  EXPECT_TRUE(std::filesystem::exists(managers.LanguageSupport() / (entry.GetFileBaseName() + ".uni")));
  managers.Start();
  VIntlMgr* mgr = gCurrentIntlMgr;
  ASSERT_TRUE(mgr->GetConverterData()->IsLoaded());
  // Control codes below 0x20 and byte 255 are left out. Of the rest, a byte is compared only if
  // the entry itself converts it, so unmapped bytes put no demand on the managers.
  for (int b = 0x20; b < 255; ++b) {
    const uint8_t byte = uint8_t(b);
    uint16_t mac = 0, windows = 0;
    if (entry.MacToUnicode(&byte, &mac)) {
      EXPECT_EQ(mgr->MacCharToUni(byte), mac) << "Mac byte " << b;
    }
    if (entry.WindowsToUnicode(&byte, &windows)) {
      EXPECT_EQ(mgr->AnsiCharToUni(byte), windows) << "ANSI byte " << b;
    }
  }
}

TEST(DialectMapEntry, TablesFromOutsideAreTakenOnlyWhenWhole) {
  std::vector<uint8_t> macFrom, macTo, winFrom, winTo;
  std::string report;
  // The first flag after the two -1 arguments picks the side: true gives the Mac tables, false in
  // the next call the Windows ones. Both calls must succeed, since the broken tables below are
  // made from these whole ones.
  ASSERT_TRUE(BuildFlatTables(kUnitedStates, &macFrom, &macTo, -1, -1, true, false, false, &report));
  ASSERT_TRUE(BuildFlatTables(kUnitedStates, &winFrom, &winTo, -1, -1, false, false, false, &report));
  std::vector<uint8_t> cut = macFrom;
  // One byte short is enough for the table to be refused, although nearly all of its units could
  // still be read.
  cut.resize(cut.size() - 1);
  std::vector<uint8_t> wide = macTo;
  wide[8] = 3;  // a character size no table has
  struct Case { const char* what; std::vector<uint8_t> macTo, macFrom, winTo; bool answer; bool macFromKept; bool win; };
  // The answer follows the Mac to-UTF-16 table alone: it is true without a Windows side and false
  // for the wide table, though the Windows index is made there. A from-UTF-16 table that is cut
  // costs the entry just that direction.
  const Case kCases[] = {
      {"whole", macTo, macFrom, winTo, true, true, true},
      {"a cut from-UTF-16 table", macTo, cut, winTo, true, false, true},
      {"a to-UTF-16 table of another size", wide, macFrom, winTo, false, true, true},
      {"no Windows side", macTo, macFrom, {}, true, true, false},
      {"nothing", {}, {}, {}, false, false, false},
  };
  for (const Case& c : kCases) {
    _DCMapEntry entry(kUnitedStates, "English");
    // winFrom is passed whole in all the cases, even "nothing", so whether a Windows index appears
    // is decided by winTo.
    EXPECT_EQ(entry.LoadTables(c.macTo, c.macFrom, c.winTo, winFrom), c.answer) << c.what;
    EXPECT_EQ(entry.GetMacIndex() != nullptr, c.answer) << c.what;
    EXPECT_EQ(entry.GetWindowsIndex() != nullptr, c.win) << c.what;
    EXPECT_EQ(entry.GetMacReverse() != nullptr, c.macFromKept) << c.what;
    uint8_t bytes[3];
    // A unit at the end of the table is read only from a whole one.
    EXPECT_EQ(entry.UnicodeToMac(0x20AC, bytes), c.macFromKept) << c.what;
  }
}

TEST(DialectMapEntry, TheProjectRecordGivesAndTakesWhatABuildNeeds) {
  _DCMapEntry entry(kUnitedStates, "English");
  entry.SetAutomaticCheck(true);
  std::string report;
  ASSERT_TRUE(entry.BuildFromCodePages(10000, 1252, &report));
  // Trashed after the build, so the record must take its text from the live index. Written in
  // decimal, 0x00C4 and 0x80 give the "196;128" expected below.
  entry.GetMacIndex()->MoveToTrash(0x00C4, 0x80);
  const UnicodeProjectRecord record = entry.MakeProject();
  EXPECT_EQ(record.platform, 1);
  EXPECT_EQ(record.dialectCode, kUnitedStates);
  EXPECT_EQ(record.macCodePage, 10000);
  EXPECT_EQ(record.winCodePage, 1252);
  EXPECT_EQ(record.macTrash, "196;128");
  EXPECT_EQ(record.autoCheck, 1);
  // Another locale and name are used on purpose: the locale must be replaced by the record's,
  // while the name must survive.
  _DCMapEntry other(0x0419, "kept");
  other.ApplyProject(record);
  EXPECT_EQ(other.GetLCID(), kUnitedStates);
  EXPECT_EQ(other.GetName(), "kept") << "the name is not the project's";
  EXPECT_EQ(other.GetTableSet(), entry.GetTableSet());
  EXPECT_EQ(other.GetFileBaseName(), entry.GetFileBaseName());
  EXPECT_EQ(other.GetMacIndex(), nullptr) << "nothing built until the next build";
  // The code pages come from the entry and not from constants, so this build works only if
  // ApplyProject carried them over.
  ASSERT_TRUE(other.BuildFromCodePages(other.GetMacCodePage(), other.GetWindowsCodePage(), &report));
  const _XU_NonUnique& units = other.GetMacIndex()->GetList(0x80);
  // The list may well be empty, as 0x00C4 was the code's own unit; the search then gives end() and
  // the check still holds.
  EXPECT_EQ(std::find(units.begin(), units.end(), 0x00C4), units.end()) << "the pair set aside stays out";
}

}  // namespace

namespace {

// A built Western entry whose Mac code 0x80 also reaches "A" after its own unit.
void BuildWithDuplicate(_DCMapEntry& entry) {
  // A failed ASSERT in this helper leaves the helper alone, not the test that called it, so the
  // caller goes on and checks the entry's state itself.
  std::string diagnostics;
  ASSERT_TRUE(entry.BuildFromCodePages(10000, 1252, &diagnostics));
  entry.GetMacIndex()->AppendToList(0x0041, 0x80);
  entry.GetMacIndex()->RebuildDuplicates();
}

// The byte at the lower position is the low one, so the bytes 04 00 read as 4. The caller must
// make sure that two bytes are there from the given position.
uint16_t Host16(const std::vector<uint8_t>& block, size_t at) { return uint16_t(block[at] | block[at + 1] << 8); }

}  // namespace

// Codes 65, 66, 67 and 70 make two runs; the ranges read back give each code its first unit.
TEST(DialectMapEntry, TheIndexWritesRunsOfFollowingCodesThatReadBackAsPairs) {
  _DCMapEntry entry(kUnitedStates, "English (United States)");
  BuildWithDuplicate(entry);
  _XU index;
  // Pairs of code and unit, the reverse of the argument order of AppendToList. Code 67 is given
  // twice, and its second unit, 0x2103, has to appear in the pairs block but not in the ranges.
  for (const auto& [code, unit] : std::vector<std::pair<uint16_t, uint16_t>>{
           {65, 0x41}, {66, 0x42}, {67, 0x43}, {67, 0x2103}, {70, 0x46}})
    index.AppendToList(unit, code);
  std::vector<uint8_t> pairs, ranges;
  entry.WriteReverseHandles(index, &pairs, &ranges);
  EXPECT_EQ(Host16(pairs, 0), 1) << "the width";
  EXPECT_EQ(Host16(pairs, 2), 4) << "the number of codes";
  // The header is two 16-bit numbers, 4 bytes. With width 1 a unit takes one byte for its code and
  // two for itself, so five units give 4 + 15 = 19 bytes, though the header counts four codes.
  EXPECT_EQ(pairs.size(), 4u + 5u * 3u) << "a byte and a code for each of the five units";
  EXPECT_EQ(Host16(ranges, 2), 2) << "65-67 and 70-70";
  _UX reverse;
  reverse.LoadFromRanges(&ranges);
  const std::vector<std::pair<uint16_t, uint16_t>> expected = {{65, 0x41}, {66, 0x42}, {67, 0x43}, {70, 0x46}};
  EXPECT_EQ(reverse.Pairs(), expected);
  // A block cut short, or whose count claims more than it holds, gives the runs it holds whole.
  struct Cut { size_t size; size_t pairs; };
  // One byte less spoils the second run, leaving the three pairs of 65 to 67. Seven bytes hold the
  // header and too little for a run, and three do not even hold the header. The same object is
  // loaded again and again, so a load must also drop the earlier pairs.
  for (const Cut& c : {Cut{ranges.size() - 1, 3}, Cut{7, 0}, Cut{3, 0}}) {
    std::vector<uint8_t> cut(ranges.begin(), ranges.begin() + ptrdiff_t(c.size));
    reverse.LoadFromRanges(&cut);
    EXPECT_EQ(reverse.Pairs().size(), c.pairs) << "cut to " << c.size;
  }
  std::vector<uint8_t> claiming = ranges;
  // This sets the count at offset 2 to 0x7FFF, or 32767 runs, where the block holds two. Reading
  // has to end with the block and not with the count.
  claiming[2] = 0xFF;
  claiming[3] = 0x7F;
  reverse.LoadFromRanges(&claiming);
  EXPECT_EQ(reverse.Pairs(), expected) << "a count beyond the block";
}

// Only an edited side is written anew; its trash is read once, however often it is rebuilt.
TEST(DialectMapEntry, RebuildingAnEditedSideWritesItsRangesAndKeepsItsTrashOnce) {
  _DCMapEntry entry(kUnitedStates, "English (United States)");
  // The euro unit 0x20AC with its Mac code 0xDB, in decimal.
  entry.SetMacTrashText("8364;219");
  BuildWithDuplicate(entry);
  ASSERT_EQ(entry.GetMacIndex()->Trash().size(), 1u);
  // A copy and not a reference, since the entry's own ranges may be rewritten by the rebuild that
  // follows.
  const std::vector<uint8_t> built = entry.GetMacRanges();
  // The helper has already added a unit to code 0x80 but has not marked the side as edited, and
  // that mark decides whether the ranges are written.
  entry.RebuildReverseTables();
  EXPECT_EQ(entry.GetMacRanges(), built) << "nothing edited, nothing written";
  _XU_NonUnique& list = entry.GetMacIndex()->GetList(0x80);
  ASSERT_EQ(list, (_XU_NonUnique{0x00C4, 0x0041}));
  // The list is turned round in place inside the index. Its first unit is the one the ranges
  // carry, so 0x80 should now lead to 0x0041 instead of 0x00C4.
  std::reverse(list.begin(), list.end());
  entry.SetMacEdited();
  for (int pass = 0; pass < 2; ++pass) {
    // The rebuild clears the mark, so it is set again for the second pass; otherwise that pass
    // would do nothing and could not show a trash entry added twice.
    entry.SetMacEdited();
    entry.RebuildReverseTables();
    EXPECT_FALSE(entry.IsMacEdited());
    EXPECT_EQ(entry.GetMacIndex()->Trash().size(), 1u) << "pass " << pass;
  }
  ASSERT_NE(entry.GetMacReverse(), nullptr);
  const auto& pairs = entry.GetMacReverse()->Pairs();
  // After this rebuild a pair is code then unit, as read back from the ranges. Straight after a
  // build from code pages it is unit then byte, so the position in the list cannot be used here.
  const auto at = std::find_if(pairs.begin(), pairs.end(), [](const auto& p) { return p.first == 0x80; });
  ASSERT_NE(at, pairs.end());
  EXPECT_EQ(at->second, 0x0041) << "the code's first unit is now the other one";
  EXPECT_EQ(std::count_if(pairs.begin(), pairs.end(), [](const auto& p) { return p.first == 0xDB; }), 0)
      << "the trashed code has no unit left";
  std::string trash;
  entry.GetMacIndex()->FormatTrash(&trash);
  EXPECT_EQ(trash, "8364;219");
}

// A build makes both sides' compact tables too, Windows first, each with its own report.
TEST(DialectMapEntry, ABuildMakesTheCompactTablesOfBothSides) {
  struct Case { int32_t lcid; int32_t mac; int32_t windows; uint16_t width; uint16_t macRanges; uint16_t winRanges; };
  // Both sides of the second case use code page 932, whose characters take one or two bytes; hence
  // the width 2 and the same number of ranges on both sides.
  const Case kCases[] = {{kUnitedStates, 10000, 1252, 1, 44, 22}, {0x0411, 932, 932, 2, 4249, 4249}};
  for (const Case& c : kCases) {
    _DCMapEntry entry(c.lcid, "dialect");
    std::string diagnostics;
    ASSERT_TRUE(entry.BuildFromCodePages(c.mac, c.windows, &diagnostics));
    size_t at = 0;
    for (const char* head : {"WIN \r\n", "MAC \r\n", "WIN \r\n", "MAC \r\n"}) {
      at = diagnostics.find(head, at);
      ASSERT_NE(at, std::string::npos) << c.lcid << " " << head;
      // Moving one past the heading just found makes the next search start behind it, so the four
      // headings must occur in this order and none can be counted twice.
      ++at;
    }
    struct Side { const std::vector<uint8_t>* ranges; const std::vector<uint8_t>* pairs; uint16_t count; };
    for (const Side& side : {Side{&entry.GetMacRanges(), &entry.GetMacPairs(), c.macRanges},
                             Side{&entry.GetWindowsRanges(), &entry.GetWindowsPairs(), c.winRanges}}) {
      ASSERT_GE(side.ranges->size(), 4u);
      ASSERT_GE(side.pairs->size(), 2u);
      uint16_t head[2];
      // Copying the bytes reads the two numbers, width and number of ranges, in the machine's own
      // byte order and without asking for alignment.
      std::memcpy(head, side.ranges->data(), 4);
      EXPECT_EQ(head[0], c.width) << c.lcid;
      EXPECT_EQ(head[1], side.count) << c.lcid;
      std::memcpy(head, side.pairs->data(), 2);
      EXPECT_EQ(head[0], c.width) << c.lcid;
    }
  }
  // A locale without a set builds none.
  _DCMapEntry none(0x7777, "none");
  std::string diagnostics;
  // True here does not mean that tables exist: with no set for the locale the build succeeds and
  // leaves the compact tables empty, so callers have to check for that.
  ASSERT_TRUE(none.BuildFromCodePages(0, 0, &diagnostics));
  EXPECT_TRUE(none.GetMacRanges().empty());
  EXPECT_TRUE(none.GetWindowsPairs().empty());
}
