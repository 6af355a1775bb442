// The builder's tables checked against ICU's own conversions of the same code pages, and a file of
// them read back by the international managers.
#include "toolbox/system/ConversionTableBuilder.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "toolbox/system/IntlTableSets.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/tests/IntlTestSupport.h"
#include "toolbox/values/IntlCharRoutines.h"

namespace {

// Reads two bytes in the host's own order. The copy avoids an unaligned access, and the caller
// must keep at + 2 within the table, since nothing is checked here.
uint16_t Host16(const std::vector<uint8_t>& table, size_t at) {
  uint16_t value = 0;
  std::memcpy(&value, table.data() + at, 2);
  return value;
}

// ICU's unit for a byte of the code page, 0xFFFF when it has none.
char16_t IcuUnit(const char* converter, uint8_t byte) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter* c = ucnv_open(converter, &error);
  // The stop callback turns an unmapped byte into an error. ICU's default would supply a
  // substitute character, and the byte would then look mapped.
  ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  UChar units[4];
  error = U_ZERO_ERROR;
  const int32_t n = ucnv_toUChars(c, units, 4, reinterpret_cast<const char*>(&byte), 1, &error);
  ucnv_close(c);
  return U_SUCCESS(error) && n == 1 ? char16_t(units[0]) : char16_t(0xFFFF);
}

TEST(ConversionTableBuilder, EuroBytesOfTheMacCodePages) {
  struct Case {
    int32_t codePage;
    uint8_t byte;
  };
  // The last two pages, 10029 and 932, are expected to give 0 in place of a byte.
  const Case kCases[] = {{10000, 0xDB}, {10010, 0xDB}, {10079, 0xDB}, {10082, 0xDB}, {10006, 0x9C},
                         {10007, 0xFF}, {10017, 0xFF}, {10029, 0},    {932, 0}};
  for (const Case& c : kCases) EXPECT_EQ(GetEuroByteForMacCodePage(c.codePage), c.byte) << c.codePage;
}

TEST(ConversionTableBuilder, TheWindowsSideRoundTripsEveryByteAsIcuDoes) {
  std::vector<uint8_t> fromUni;
  std::vector<uint8_t> toUni;
  std::string report;
  ASSERT_TRUE(BuildFlatTables(0x0409, &fromUni, &toUni, -1, -1, false, true, false, &report));
  // rfind with position 0 can match only at the start, so this asks whether the report begins with
  // the text.
  EXPECT_EQ(report.rfind("WIN \r\n", 0), 0u);
  ASSERT_EQ(fromUni.size(), kFlatFromUniSingleBytes);
  ASSERT_EQ(toUni.size(), kFlatToUniSingleBytes);
  // In this flat table the code page is at offset 6, the character size at 8, the number of mapped
  // bytes at 10, and the units start at 12, two bytes each.
  EXPECT_EQ(Host16(toUni, 6), 1252);
  EXPECT_EQ(Host16(toUni, 8), 1);
  int mapped = 0;
  for (int b = 0; b < 256; ++b) {
    const char16_t unit = IcuUnit("windows-1252", uint8_t(b));
    if (unit == 0xFFFF) {
      // An unmapped byte holds 0, which is also the proper unit of byte 0. The entry alone can't
      // tell them apart, so the mapped count is compared after the loop.
      EXPECT_EQ(Host16(toUni, 12 + 2 * b), 0) << "byte " << b << " has no unit";
      continue;
    }
    ++mapped;
    EXPECT_EQ(Host16(toUni, 12 + 2 * b), unit) << "byte " << b;
    // The way back has one byte per unit, indexed by the unit itself. The euro, byte 0x80, is thus
    // found at 12 + 0x20AC here, and its unit at 12 + 2 * 0x80 = 268 in toUni.
    EXPECT_EQ(fromUni[12 + unit], b) << "unit " << int(unit);
  }
  EXPECT_EQ(Host16(toUni, 10), mapped);
}

TEST(ConversionTableBuilder, TheMacRomanSideCarriesTheEuroAndTheOneHalfSign) {
  std::vector<uint8_t> fromUni;
  std::vector<uint8_t> toUni;
  std::string report;
  ASSERT_TRUE(BuildFlatTables(0x0409, &fromUni, &toUni, -1, -1, true, false, true, &report));
  EXPECT_EQ(report.rfind("MAC \r\n", 0), 0u);
  EXPECT_EQ(fromUni[12 + 0x20AC], 0xDB);
  EXPECT_EQ(Host16(toUni, 12 + 2 * 0xDB), 0x20AC);
  EXPECT_EQ(fromUni[12 + 0x00BD], 0xDA);
  EXPECT_EQ(Host16(toUni, 12 + 2 * 0xDA), 0x00BD);
  EXPECT_EQ(fromUni[12 + 0xF8FF], 0xF0);
  for (int b = 0; b < 256; ++b) {
    // ICU gives the fraction slash, U+2044, for 0xDA, while the table built here holds the one
    // half sign. The byte was checked by itself above and would fail the comparison below.
    if (b == 0xDA) continue;
    const char16_t unit = IcuUnit("macintosh", uint8_t(b));
    ASSERT_NE(unit, 0xFFFF) << b;
    EXPECT_EQ(Host16(toUni, 12 + 2 * b), unit) << "byte " << b;
    EXPECT_EQ(fromUni[12 + unit], b) << "unit " << int(unit);
  }
}

TEST(ConversionTableBuilder, JapaneseHasLeadBytesAndTheYenCorrection) {
  std::vector<uint8_t> fromUni;
  std::vector<uint8_t> toUni;
  std::string report;
  ASSERT_TRUE(BuildFlatTables(0x0411, &fromUni, &toUni, -1, -1, false, false, false, &report));
  ASSERT_EQ(fromUni.size(), kFlatFromUniDoubleBytes);
  ASSERT_EQ(toUni.size(), kFlatToUniDoubleBytes);
  // 0x818F is the code page's full-width yen sign, so the plain yen sign is sent to that
  // character.
  EXPECT_EQ(Host16(fromUni, 12 + 2 * 0x00A5), 0x818F);
  EXPECT_EQ(toUni[12 + 0x81], 1) << "0x81 is a lead byte";
  // The double-byte layout has 256 lead flags at 12, then 256 trail flags at 12 + 256 = 268, then
  // the units at 268 + 256 = 524.
  EXPECT_EQ(toUni[268 + 0x8F], 1) << "0x8F is a trail byte";
  // Hiragana A: 0x82 0xA0, units held big-endian.
  EXPECT_EQ(Host16(fromUni, 12 + 2 * 0x3042), 0x82A0);
  // Units are indexed by the whole two-byte code, so 0x82A0 lies at 524 + 2 * 33440 = 67404. The
  // two bytes are compared one by one because Host16 would swap them on a little-endian host.
  EXPECT_EQ(toUni[524 + 2 * 0x82A0], 0x30);
  EXPECT_EQ(toUni[524 + 2 * 0x82A0 + 1], 0x42);
}

// With the euro flag the Windows side stores U+20AC as 0x80 but not the way back: the byte's unit
// is left to the system's own mapping, which the flag replaces.
TEST(ConversionTableBuilder, TheEuroFlagOnTheWindowsSideStoresTheEuroOneWay) {
  std::vector<uint8_t> fromUni;
  std::vector<uint8_t> toUni;
  std::string report;
  ASSERT_TRUE(BuildFlatTables(0x0409, &fromUni, &toUni, -1, -1, false, false, true, &report));
  EXPECT_EQ(fromUni[12 + 0x20AC], 0x80);
  EXPECT_EQ(Host16(toUni, 12 + 2 * 0x80), 0);
}

TEST(ConversionTableBuilder, ALocaleWithoutASetOrAnUnknownCodePageBuildsNothing) {
  // The vectors start with three bytes each, so finding them empty shows that a failed build
  // clears its outputs and doesn't merely leave them alone.
  std::vector<uint8_t> fromUni(3);
  std::vector<uint8_t> toUni(3);
  std::string report;
  EXPECT_FALSE(BuildFlatTables(0x7777, &fromUni, &toUni, -1, -1, true, false, false, &report));
  EXPECT_TRUE(fromUni.empty());
  EXPECT_TRUE(toUni.empty());
  // The two numbers after the tables replace the set's Mac and Windows code pages, and -1 keeps
  // the set's own. The Mac side is being built here, so the unknown page goes in the first place.
  EXPECT_FALSE(BuildFlatTables(0x0409, &fromUni, &toUni, 12345, -1, true, false, false, &report));
  // Neither failure may write even the "MAC" heading that a successful build puts first.
  EXPECT_EQ(report, "");
}

// The four tables of the Western set, written as a table file beside the program and mapped by the
// managers, convert as ICU does.
TEST(ConversionTableBuilder, AFileOfBuiltTablesIsWhatTheManagersConvertWith) {
  ConversionTableSet set;
  set.tableSet = GetTableSetForLocale(0x0409);
  std::string report;
  // This pair is built for the Mac side with the euro flag, which is why 0xDB is the euro and 0xDA
  // the one half sign in the checks below.
  ASSERT_TRUE(BuildFlatTables(0x0409, &set.uniToMac, &set.macToUni, -1, -1, true, false, true, &report));
  ASSERT_TRUE(BuildFlatTables(0x0409, &set.uniToWin, &set.winToUni, -1, -1, false, false, false, &report));
  FreshIntlManagers managers(0x0409);
  const std::string path = (managers.LanguageSupport() / "us-european.uni").string();
  ASSERT_TRUE(WriteConversionTableFile(path, set));
  // The file must be in place before the managers start, because starting is when they look for it
  // and map it.
  managers.Start();
  VIntlMgr* mgr = gCurrentIntlMgr;
  ASSERT_TRUE(mgr->GetConverterData()->IsLoaded());
  // Control bytes below 0x20 are left out of the comparison.
  for (int b = 0x20; b < 256; ++b) {
    if (b == 0xDA) continue;
    EXPECT_EQ(mgr->MacCharToUni(uint8_t(b)), IcuUnit("macintosh", uint8_t(b))) << "Mac byte " << b;
    const char16_t ansi = IcuUnit("windows-1252", uint8_t(b));
    if (ansi != 0xFFFF) {
      EXPECT_EQ(mgr->AnsiCharToUni(uint8_t(b)), ansi) << "ANSI byte " << b;
    }
  }
  const char16_t units[] = {0x00BD, 0x20AC, 0x00E4, 0};
  const char16_t* s = units;
  uint8_t out[4];
  uint8_t* d = out;
  // The call moves both pointers: three units become three bytes, so d ends at out + 3, with one
  // byte of the buffer unused.
  ASSERT_TRUE(mgr->UniToMac(&s, &d, out + 4, 3));
  EXPECT_EQ(d - out, 3);
  EXPECT_EQ(out[0], 0xDA);
  EXPECT_EQ(out[1], 0xDB);
  EXPECT_EQ(out[2], 0x8A);
}

TEST(ConversionTableBuilder, AFileIsNotWrittenWithoutItsFourTables) {
  ConversionTableSet set;
  set.tableSet = 0;
  FreshIntlManagers managers;
  const std::string path = (managers.LanguageSupport() / "none.uni").string();
  // All four tables are still empty. The refusal must also leave no file behind, or the managers
  // could later find an unfinished one in their folder.
  EXPECT_FALSE(WriteConversionTableFile(path, set));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A damaged file of the set is never half used: the managers keep the resources' tables and say
// which file was given up and why.
TEST(ConversionTableBuilder, ADamagedFileIsRefusedWithItsNameAndReason) {
  ConversionTableSet set;
  set.tableSet = GetTableSetForLocale(0x0409);
  std::string report;
  ASSERT_TRUE(BuildFlatTables(0x0409, &set.uniToMac, &set.macToUni, -1, -1, true, false, false, &report));
  ASSERT_TRUE(BuildFlatTables(0x0409, &set.uniToWin, &set.winToUni, -1, -1, false, false, false, &report));
  struct Case {
    const char* what;
    size_t at;     // the byte changed, or the size cut to when cut is set
    uint8_t value;
    bool cut;
    const char* reason;
  };
  // The file starts with 44 bytes ahead of its tables. Mac to Unicode comes first, so Unicode to
  // Mac starts one such table later, and umac + 9 falls within its two-byte character size at
  // offset 8.
  const size_t umac = 44 + kFlatToUniSingleBytes;
  const Case kCases[] = {
      {"cut inside the last table", 131000, 0, true, "its Unicode to Windows table is damaged or lies outside the file"},
      {"a character size of 3", umac + 9, 3, false, "its character size is neither 1 nor 2"},
      {"a wrong kind", 44 + 3, 'x', false, "its Mac to Unicode table is damaged or lies outside the file"},
      {"an offset past the end", 20, 0x7F, false, "its Windows to Unicode table is damaged or lies outside the file"},
  };
  for (const Case& c : kCases) {
    FreshIntlManagers managers(0x0409);
    const std::filesystem::path path = managers.LanguageSupport() / "damaged.uni";
    // Each case writes an intact file afresh and then spoils one thing, so the reason reported can
    // come from that change alone.
    ASSERT_TRUE(WriteConversionTableFile(path.string(), set));
    if (c.cut) {
      std::filesystem::resize_file(path, c.at);
    } else {
      // Opening for both input and output keeps the contents, whereas output alone would truncate
      // the file. The stream closes at the end of this block, so the changed byte is on disk
      // before the managers start.
      std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(std::streamoff(c.at));
      file.put(char(c.value));
    }
    managers.Start();
    const VIntlConverterData* data = gCurrentIntlMgr->GetConverterData();
    EXPECT_FALSE(data->IsLoaded()) << c.what;
    EXPECT_TRUE(data->HasTables()) << c.what << ": the resources' tables serve";
    EXPECT_EQ(data->GetRefusedFile(), path.string()) << c.what;
    EXPECT_EQ(data->GetRefusedReason(), c.reason) << c.what;
    // The built file can't be the source here, since it was refused. The right answer for 0x8A
    // shows that the resources' tables do convert and are not just present.
    EXPECT_EQ(gCurrentIntlMgr->MacCharToUni(0x8A), u'\u00E4') << c.what;
  }
}

}  // namespace

namespace {

// The compact from-UTF-16 table read back run by run: (unit, entry bytes) in table order.
struct CompactRun {
  uint16_t first;
  uint16_t last;
  size_t entries;  // offset of the run's first entry
};
// Walks the table by its own bounds. Four bytes of character size and run count come first, then
// for each run its first and last unit and one entry of the given width per unit, both ends
// included. With width 2 the run 0x0000 to 0x007F has its entries at 8, and the next run starts at
// 8 + 2 * 128 = 264. A wrong bound anywhere makes the walk miss the table's end, which the last
// check catches.
std::vector<CompactRun> CompactRuns(const std::vector<uint8_t>& fromUni, size_t width) {
  std::vector<CompactRun> runs;
  size_t at = 4;
  while (at + 4 <= fromUni.size()) {
    const CompactRun run{Host16(fromUni, at), Host16(fromUni, at + 2), at + 4};
    runs.push_back(run);
    at = run.entries + width * (size_t(run.last - run.first) + 1);
  }
  EXPECT_EQ(at, fromUni.size()) << "the runs fill the table exactly";
  return runs;
}

// The bytes the compact routine writes for one unit.
std::string CompactBytes(const std::vector<uint8_t>& fromUni, char16_t unit) {
  const char16_t* source = &unit;
  uint8_t bytes[4] = {};
  uint8_t* destination = bytes;
  UniCharToCompact(fromUni.data(), &source, &destination, bytes + 4, 0);
  // A unit found in no run leaves the destination where it was, which gives an empty string.
  return std::string(reinterpret_cast<char*>(bytes), size_t(destination - bytes));
}

// The unit the compact routine reads from the bytes, and how many bytes it took.
std::pair<char16_t, size_t> CompactUnit(const std::vector<uint8_t>& toUni, const std::string& bytes) {
  const uint8_t* start = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint8_t* source = start;
  char16_t unit = 0;
  char16_t* destination = &unit;
  CompactToUniChar(toUni.data(), &source, start + bytes.size(), &destination);
  // An unmoved destination means that no unit was written and is returned as 0xFFFF, the same
  // value the tables use as a mark. The byte count is still meaningful then, as the source may
  // have advanced.
  return {destination == &unit ? char16_t(0xFFFF) : unit, size_t(source - start)};
}

// Every entry of every run is what ICU makes of its unit, padded to two bytes.
void ExpectRunsAsIcu(const std::vector<uint8_t>& fromUni, const char* icuName) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter* c = ucnv_open(icuName, &error);
  ASSERT_TRUE(U_SUCCESS(error));
  // Fallback is turned off so that ICU doesn't offer its approximate matches, and the stop
  // callback below makes an unmapped unit an error. A run stretched over a unit the code page
  // lacks therefore fails the test.
  ucnv_setFallback(c, false);
  ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  // The counter below is 32 bits wide, so a run ending at 0xFFFF would still come to an end; a
  // 16-bit one would wrap to 0.
  for (const CompactRun& run : CompactRuns(fromUni, 2))
    for (uint32_t u = run.first; u <= run.last; ++u) {
      const UChar unit = UChar(u);
      char bytes[4] = {};
      error = U_ZERO_ERROR;
      ucnv_reset(c);
      const int32_t n = ucnv_fromUChars(c, bytes, 4, &unit, 1, &error);
      ASSERT_TRUE(U_SUCCESS(error) && n >= 1 && n <= 2) << std::hex << u;
      const uint8_t* entry = fromUni.data() + run.entries + 2 * (u - run.first);
      EXPECT_EQ(entry[0], uint8_t(bytes[0])) << std::hex << u;
      EXPECT_EQ(entry[1], n == 2 ? uint8_t(bytes[1]) : 0) << std::hex << u;
    }
  ucnv_close(c);
}

TEST(ConversionTableBuilder, TheCompactTablesOfASingleByteCodePage) {
  struct Case {
    bool macSide;
    const char* icuName;
    uint16_t ranges;
    // Made of 4 header bytes, 4 for the bounds of each run and 2 for each of 256 units. For 22
    // runs that is 4 + 88 + 512 = 604.
    size_t size;
    std::vector<std::pair<char16_t, uint8_t>> known;  // unit and its byte, both ways
  };
  const Case kCases[] = {
      {false, "windows-1252", 22, 4 + 22 * 4 + 256 * 2, {{0x20AC, 0x80}, {0x0152, 0x8C}, {0x00E9, 0xE9}, {0x2122, 0x99}}},
      {true, "windows-10000", 44, 4 + 44 * 4 + 256 * 2, {{0x00C4, 0x80}, {0x00A0, 0xCA}, {0x00E9, 0x8E}, {0xF8FF, 0xF0}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.icuName);
    std::vector<uint8_t> fromUni;
    std::vector<uint8_t> toUni;
    std::string report;
    ASSERT_TRUE(BuildCompactTables(0x0409, &fromUni, &toUni, -1, -1, c.macSide, false, &report));
    EXPECT_EQ(report, c.macSide ? "MAC \r\n" : "WIN \r\n");
    EXPECT_EQ(Host16(fromUni, 0), 1) << "character size";
    EXPECT_EQ(Host16(fromUni, 2), c.ranges);
    EXPECT_EQ(fromUni.size(), c.size);
    const std::vector<CompactRun> runs = CompactRuns(fromUni, 2);
    ASSERT_EQ(runs.size(), c.ranges);
    EXPECT_EQ(runs.front().first, 0x0000);
    EXPECT_EQ(runs.front().last, 0x007F);
    // At least one unit must be missing between two runs. Runs that touched should have been
    // joined, and the run count would be too high.
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_GT(runs[i].first, runs[i - 1].last + 1) << "runs are apart";
    ExpectRunsAsIcu(fromUni, c.icuName);

    // The single-byte table to UTF-16 has no run count: the character size is followed at once by
    // 256 units, so byte 0x80 is at 2 + 2 * 0x80 = 258.
    ASSERT_EQ(toUni.size(), 2 + 256 * 2);
    EXPECT_EQ(Host16(toUni, 0), 1);
    for (const auto& [unit, byte] : c.known) {
      EXPECT_EQ(Host16(toUni, 2 + 2 * byte), unit) << int(byte);
      EXPECT_EQ(CompactBytes(fromUni, unit), std::string(1, char(byte))) << int(unit);
      EXPECT_EQ(CompactUnit(toUni, std::string(1, char(byte))), std::make_pair(unit, size_t(1))) << int(byte);
    }
    EXPECT_EQ(CompactBytes(fromUni, 0x0416), "") << "a unit in no run writes nothing";
  }
}

// A code page given in place of the set's; the bytes that no unit gives stay 0xFFFF.
TEST(ConversionTableBuilder, TheCompactBytesNoUnitGivesAreMarked) {
  std::vector<uint8_t> fromUni;
  std::vector<uint8_t> toUni;
  std::string report;
  ASSERT_TRUE(BuildCompactTables(0x0409, &fromUni, &toUni, -1, 1253, false, false, &report));
  // Code page 1253 assigns no character to these two bytes. They are marked 0xFFFF here, where the
  // flat tables would hold 0.
  for (uint8_t byte : {0xD2, 0xFF}) EXPECT_EQ(Host16(toUni, 2 + 2 * byte), 0xFFFF) << int(byte);
  EXPECT_EQ(Host16(toUni, 2 + 2 * 0xC1), 0x0391);
  EXPECT_EQ(Host16(toUni, 2 + 2 * 0x41), 0x0041);
  // The byte without a unit is still consumed, so a caller converting a longer text moves on and
  // doesn't stay on it.
  EXPECT_EQ(CompactUnit(toUni, "\xD2").second, 1u);
  ExpectRunsAsIcu(fromUni, "windows-1253");
}

TEST(ConversionTableBuilder, TheCompactTablesOfJapanese) {
  std::vector<uint8_t> fromUni;
  std::vector<uint8_t> toUni;
  std::string report;
  ASSERT_TRUE(BuildCompactTables(0x0411, &fromUni, &toUni, -1, -1, false, false, &report));
  // The one unit whose bytes come back as another is reported once, and kept outside strict mode.
  EXPECT_EQ(report, "WIN \r\nno reversible :0xF86F -> 0x8782 -> 0x2116\r\n");
  EXPECT_EQ(Host16(fromUni, 0), 2);
  EXPECT_EQ(Host16(fromUni, 2), 4249);
  const std::vector<CompactRun> runs = CompactRuns(fromUni, 2);
  ASSERT_EQ(runs.size(), 4249u);
  EXPECT_EQ(runs[1].first, 0x00A7);
  EXPECT_EQ(runs[1].last, 0x00A8);
  // U+00A7 is 0x81 0x98 in this code page. Entries are read as single bytes because they hold the
  // lead byte first whatever the host's order.
  EXPECT_EQ(fromUni[runs[1].entries], 0x81) << "lead byte first";
  EXPECT_EQ(fromUni[runs[1].entries + 1], 0x98);
  ExpectRunsAsIcu(fromUni, "windows-932");
  size_t units = 0;
  for (const CompactRun& run : runs) units += size_t(run.last - run.first) + 1;

  // To UTF-16: one entry per unit, sorted by key bytes, lead byte first.
  EXPECT_EQ(Host16(toUni, 0), 2);
  // After the character size and this count come entries of four bytes: the unit in host order,
  // then its two key bytes. 9398 entries make 4 + 37592 = 37596 bytes.
  const size_t count = Host16(toUni, 2);
  EXPECT_EQ(count, units);
  EXPECT_EQ(count, 9398u);
  ASSERT_EQ(toUni.size(), 4 + count * 4);
  // memcmp lets the lead byte decide, which a little-endian 16-bit comparison would not. Equal
  // neighbours are allowed, since 0xF86F and 0x2116 share the key 0x87 0x82.
  for (size_t i = 1; i < count; ++i)
    ASSERT_LE(std::memcmp(toUni.data() + 4 + 4 * (i - 1) + 2, toUni.data() + 4 + 4 * i + 2, 2), 0) << i;
  EXPECT_EQ(Host16(toUni, 4), 0x0000) << "the lowest key is byte 0";
  const std::string lowest(reinterpret_cast<const char*>(toUni.data() + 6), 2);
  const std::string highest(reinterpret_cast<const char*>(toUni.data() + 4 + 4 * (count - 1) + 2), 2);
  // The highest and lowest keys are looked up because a search that gets its bounds wrong by one
  // would miss exactly these.
  EXPECT_EQ(CompactUnit(toUni, highest).first, Host16(toUni, 4 + 4 * (count - 1)));
  // The lowest key is a zero byte padded with another, so just its first byte is passed as text.
  EXPECT_EQ(CompactUnit(toUni, lowest.substr(0, 1)).first, 0x0000);

  struct Known { char16_t unit; const char* bytes; };
  const Known kKnown[] = {{0x3042, "\x82\xA0"}, {0x65E5, "\x93\xFA"}, {0xFF71, "\xB1"}, {0x0041, "A"}};
  for (const Known& k : kKnown) {
    EXPECT_EQ(CompactBytes(fromUni, k.unit), k.bytes) << int(k.unit);
    // The number of bytes taken is checked too: 2 for hiragana A, but 1 for half-width katakana A,
    // whose 0xB1 must not be treated as a lead byte.
    EXPECT_EQ(CompactUnit(toUni, k.bytes), std::make_pair(k.unit, std::strlen(k.bytes))) << int(k.unit);
  }
  EXPECT_EQ(CompactBytes(fromUni, 0xF86F), "\x87\x82");

  // Strict: the unit that does not come back is left out of both tables, and still reported.
  std::string strictReport;
  // The same vectors are passed again, so the earlier contents must be replaced. What the first
  // build gave survives in count and report, against which the strict result is compared.
  ASSERT_TRUE(BuildCompactTables(0x0411, &fromUni, &toUni, -1, -1, false, true, &strictReport));
  EXPECT_EQ(strictReport, report);
  EXPECT_EQ(CompactBytes(fromUni, 0xF86F), "");
  EXPECT_EQ(Host16(toUni, 2), count - 1);
  EXPECT_EQ(CompactUnit(toUni, "\x87\x82").first, 0x2116) << "the bytes keep the unit they come back as";
}

TEST(ConversionTableBuilder, NoCompactTablesWithoutASetOrAConvertedCodePage) {
  std::vector<uint8_t> fromUni(3);
  std::vector<uint8_t> toUni(3);
  std::string report;
  EXPECT_FALSE(BuildCompactTables(0x7777, &fromUni, &toUni, -1, -1, true, false, &report));
  EXPECT_TRUE(fromUni.empty());
  EXPECT_TRUE(toUni.empty());
  // As with the flat tables, an unknown Mac code page fails before anything is reported.
  EXPECT_FALSE(BuildCompactTables(0x0409, &fromUni, &toUni, 12345, -1, true, false, &report));
  EXPECT_EQ(report, "");
}

}  // namespace
