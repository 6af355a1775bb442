/*
 * Checks a stream that is cut into files of limited size and read back as one. Each segment starts
 * with a 12-byte header, holding a marker, an archive id and the segment's number from 1, and the
 * size limit includes it: a limit of 100 leaves 88 bytes of data. The tests write through the
 * cutter, look at the files in the fixture's folder directly, and read back from the first
 * segment. Reading goes on from file to file by name, and the header must confirm that each one
 * belongs there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "toolbox/streams/tests/FileFixture.h"
#include "toolbox/streams/UnitTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileStreamCutter.h"

namespace {

uint32_t Little32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // Without the uint8_t cast a byte of 0x80 or more could be negative as a char and would set all
  // the higher bits.
  for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + size_t(i)]);
  return value;
}

std::string Big32(uint32_t value) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes += char(value >> shift);
  return bytes;
}

std::string Pattern(size_t n) {
  std::string bytes(n, '\0');
  // The cycle of 23 does not divide the 88 data bytes of a segment: the first starts with A, the
  // second with T, as 88 % 23 is 19. Segments joined in the wrong order therefore differ from the
  // original.
  for (size_t i = 0; i < n; ++i) bytes[i] = char('A' + i % 23);
  return bytes;
}

class VFileStreamCutterTest : public FileFixture {
 protected:
  VFile File(const std::string& name) const { return VFile(Text(Path(name)), 0, 0, kFileKeepsExtension); }

  void WriteArchive(const std::string& name, uint32_t segmentSize, const std::string& bytes) {
    VFile file = File(name);
    VFileStreamCutter cutter(&file, segmentSize);
    ASSERT_EQ(cutter.OpenWriting(), 0);
    ASSERT_EQ(cutter.PutData(bytes.data(), int32_t(bytes.size())), 0);
    ASSERT_EQ(cutter.CloseWriting(true), 0);
  }

  // Asks for count bytes and returns the error of the read. GetData lowers count to what it
  // delivered, and the string is cut to that, so a failed read still shows the data that came
  // before the failure.
  int16_t ReadArchive(const std::string& name, int32_t count, std::string* bytes) {
    VFile file = File(name);
    VFileStreamCutter cutter(&file, 0);
    EXPECT_EQ(cutter.OpenReading(), 0);
    bytes->assign(size_t(count), '\0');
    const int16_t error = cutter.GetData(bytes->data(), &count);
    bytes->resize(size_t(count));
    cutter.CloseReading();
    return error;
  }

  // Lists everything in the folder, so an unexpected extra file fails the comparison; the set
  // makes the order of the directory irrelevant.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
      names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(VFileStreamCutterTest, ASmallStreamIsOneFileUnderItsOwnName) {
  // 10 bytes and the header make 22, far below the limit, so no second segment is needed and the
  // name gets no part number.
  WriteArchive("backup.Q9BK", 1 << 20, "0123456789");
  EXPECT_EQ(Names(), std::set<std::string>{"backup.Q9BK"});
  const std::string bytes = ReadFile("backup.Q9BK");
  ASSERT_EQ(bytes.size(), 22u);
  EXPECT_EQ(bytes.substr(0, 4), "CSFV") << "'VFSC' as a little-endian long";
  EXPECT_EQ(Little32(bytes, 8), 1u);
  EXPECT_EQ(bytes.substr(12), "0123456789");
}

TEST_F(VFileStreamCutterTest, SegmentsAreNumberedAndReadBackFromTheFirst) {
  const std::string data = Pattern(200);
  // 200 bytes are cut into 88, 88 and 24, so the last file has 24 + 12 = 36 bytes.
  WriteArchive("set.bin", 100, data);
  EXPECT_EQ(Names(), (std::set<std::string>{"set.part001.bin", "set.part002.bin", "set.part003.bin"}));
  const std::string first = ReadFile("set.part001.bin");
  const std::string second = ReadFile("set.part002.bin");
  const std::string third = ReadFile("set.part003.bin");
  EXPECT_EQ(first.size(), 100u);
  EXPECT_EQ(second.size(), 100u);
  EXPECT_EQ(third.size(), 36u);
  EXPECT_EQ(Little32(first, 4), Little32(third, 4)) << "one archive id in every segment";
  EXPECT_EQ(Little32(second, 8), 2u);
  EXPECT_EQ(Little32(third, 8), 3u);
  EXPECT_EQ(first.substr(12) + second.substr(12) + third.substr(12), data);

  std::string back;
  EXPECT_EQ(ReadArchive("SET.PART001.bin", 200, &back), 0) << "the suffix in any letter case";
  EXPECT_EQ(back, data);
}

TEST_F(VFileStreamCutterTest, AStreamEndingWithASegmentLeavesAnEmptyOneBehind) {
  // 88 bytes and the header fill the 100 exactly. The next file is already created, but it gets no
  // header as long as no data follows, and so stays empty.
  WriteArchive("even.bin", 100, Pattern(88));
  EXPECT_EQ(Names(), (std::set<std::string>{"even.part001.bin", "even.part002.bin"}));
  EXPECT_EQ(ReadFile("even.part002.bin"), "");
  std::string back;
  EXPECT_EQ(ReadArchive("even.part001.bin", 88, &back), 0);
  EXPECT_EQ(ReadArchive("even.part001.bin", 89, &back), kStreamEndOfData) << "nothing beyond the empty segment";
  EXPECT_EQ(back, Pattern(88));
}

TEST_F(VFileStreamCutterTest, ForeignMisplacedMissingAndUnknownSegmentsAreRefused) {
  const std::string data = Pattern(300);
  std::string back;
  struct Case {
    const char* what;
    void (*damage)(const std::string& folder);
    int16_t expected;
    // How many bytes arrive before the bad segment: 88 when the second is refused, 176 when the
    // third is.
    size_t delivered;
  };
  const Case cases[] = {
      {"a segment of another archive",
       [](const std::string& folder) {
         // The foreign segment has the same number, size and data as the one it replaces, so only
         // the archive id gives it away.
         std::filesystem::copy_file(folder + "/other.part002.bin", folder + "/set.part002.bin",
                                    std::filesystem::copy_options::overwrite_existing);
       },
       kStreamDamaged, 88},
      {"segments out of order",
       [](const std::string& folder) {
         std::filesystem::rename(folder + "/set.part002.bin", folder + "/swap");
         std::filesystem::rename(folder + "/set.part003.bin", folder + "/set.part002.bin");
         // Both files keep the right archive id, but the one named part002 now says 3 in its
         // header.
         std::filesystem::rename(folder + "/swap", folder + "/set.part003.bin");
       },
       kStreamDamaged, 88},
      {"a missing segment", [](const std::string& folder) { std::filesystem::remove(folder + "/set.part003.bin"); },
       kStreamNoData, 176},
      {"an unknown marker",
       [](const std::string& folder) {
         // Cutting to 0 and growing to 100 fills the file with zeroes. It keeps its full size but
         // has no marker.
         std::filesystem::resize_file(folder + "/set.part002.bin", 0);
         std::filesystem::resize_file(folder + "/set.part002.bin", 100);
       },
       kStreamDamaged, 88},
  };
  for (const Case& c : cases) {
    // Writing both archives anew for each case undoes the damage of the case before.
    WriteArchive("set.bin", 100, data);
    WriteArchive("other.bin", 100, data);
    c.damage(temp.Path());
    EXPECT_EQ(ReadArchive("set.part001.bin", 300, &back), c.expected) << c.what;
    EXPECT_EQ(back, data.substr(0, c.delivered)) << c.what << ": the segments before are delivered";
  }
}

TEST_F(VFileStreamCutterTest, ABigEndianHeaderIsRead) {
  WriteFile("mac.bin", "VFSC" + Big32(0x01020304) + Big32(1) + "payload");
  std::string back;
  EXPECT_EQ(ReadArchive("mac.bin", 7, &back), 0);
  EXPECT_EQ(back, "payload");
}

// A folder archive writes its catalog and its data as two runs over one stream, and reads them so.
TEST_F(VFileStreamCutterTest, ClosingAndReopeningGoesOnWhereTheLastCloseStood) {
  const std::string data = Pattern(250);
  VFile file = File("runs.bin");
  {
    VFileStreamCutter cutter(&file, 100);
    ASSERT_EQ(cutter.OpenWriting(), 0);
    // 120 bytes fill the first segment and put 32 into the second, so the close falls in the
    // middle of a segment. The next run adds 56 bytes there before the third segment begins with
    // the remaining 74.
    ASSERT_EQ(cutter.PutData(data.data(), 120), 0);
    ASSERT_EQ(cutter.CloseWriting(true), 0);
    ASSERT_EQ(cutter.OpenWriting(), 0);
    ASSERT_EQ(cutter.PutData(data.data() + 120, 130), 0);
    ASSERT_EQ(cutter.CloseWriting(true), 0);
    VText base;
    cutter.GetPathBase(base);
    EXPECT_EQ(Utf8(base), Path("runs"));
  }
  EXPECT_EQ(ReadFile("runs.part002.bin").size(), 100u) << "no second header in the segment reopened";
  VFile first = File("runs.part001.bin");
  VFileStreamCutter reader(&first, 0);
  std::string back(250, '\0');
  int32_t count = 120;
  ASSERT_EQ(reader.OpenReading(), 0);
  ASSERT_EQ(reader.GetData(back.data(), &count), 0);
  ASSERT_EQ(reader.CloseReading(), 0);
  // The second open must go on at byte 120 of the data. Starting over at the first segment would
  // deliver the wrong 130 bytes.
  ASSERT_EQ(reader.OpenReading(), 0);
  count = 130;
  ASSERT_EQ(reader.GetData(back.data() + 120, &count), 0);
  reader.CloseReading();
  EXPECT_EQ(back, data);
}

// Leaves the name alone for segment 0. Otherwise it builds one from the base, so segment 2 of cb
// becomes cb-2.seg, while the first gets the unrelated renamed-1-1. The number is added as a
// single digit, which works for segments 1 to 9.
void NameByNumber(VString& pathBase, VString&, VString&, VString& name, int32_t segment, bool first) {
  if (segment == 0) return;
  std::u16string text = UnitsOf(pathBase);
  if (first) text = u"renamed-1";
  text += u"-" + std::u16string(1, char16_t(u'0' + segment));
  if (!first) text += u".seg";
  AssignUnits(name, text);
}

TEST_F(VFileStreamCutterTest, ANamingCallBackNamesTheSegments) {
  VFile file = File("cb.bin");
  VFileStreamCutter cutter(&file, 50);
  // Set before opening, as the first segment's name is to come from it as well.
  cutter.SetNameCallback(NameByNumber);
  ASSERT_EQ(cutter.OpenWriting(), 0);
  // A limit of 50 leaves 38 bytes a segment, so 100 bytes make three: 38, 38 and 24.
  ASSERT_EQ(cutter.PutData(Pattern(100).data(), 100), 0);
  ASSERT_EQ(cutter.CloseWriting(true), 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"renamed-1-1", "cb-2.seg", "cb-3.seg"}));
}

}  // namespace
