// The conversion report in a real file beside a database and in a memory buffer, read back: the limit's
// replacement line, the buffer's stop at 255 lines and "...", a long line cut in the file, a second
// report appended under its own heading.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "design/structure/ConversionLog.h"
#include "platform/porting/TbFiles.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/ByteBuffer.h"

namespace {

std::string TextOf(const unsigned char* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

std::string Indexed(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return TextOf(text);
}

std::string Line(int32_t n) { return "line " + std::to_string(n); }

// Splits at the separator, keeping an empty last piece out.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  size_t at = 0;
  // Empty pieces between two separators are kept: "a\r\n\r\nb" split at "\r\n" gives "a", "" and
  // "b". FileLines depends on this to count the blank lines around a heading.
  for (size_t next; (next = text.find(separator, at)) != std::string::npos; at = next + separator.size())
    pieces.push_back(text.substr(at, next - at));
  if (at < text.size()) pieces.push_back(text.substr(at));
  return pieces;
}

class ConversionLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Alerts are switched off so that none can hold up an unattended run.
    SetAlertsAllowed(false);
    // The log is looked for in this file's folder, and its name reappears in the heading that a
    // later test checks.
    std::ofstream(folder / "Orders.Q9B") << "structure";
    ASSERT_EQ(TbPathToFileSpec((folder / "Orders.Q9B").c_str(), &database), 0);
    InitWriteBuffer(&buffer, false, false);
  }
  // Closes the log here too, since a failed assertion can leave a test between opening and closing
  // it.
  void TearDown() override {
    CloseConversionLog();
    CloseConversionPanel();
    DisposeWriteBuffer(&buffer);
  }
  // Writes the lines 1 to count through an open log.
  void Report(int32_t count, int32_t limit) {
    BeginConversionReport(database, &buffer, limit);
    // A failed ASSERT leaves this helper only; the calling test goes on to its own checks.
    ASSERT_TRUE(OpenConversionLog());
    for (int32_t n = 1; n <= count; ++n) {
      unsigned char text[256];
      const std::string line = Line(n);
      text[0] = uint8_t(line.size());
      std::memcpy(text + 1, line.data(), line.size());
      WriteConversionLine(text);
    }
    CloseConversionLog();
  }
  std::string File() const {
    // Binary mode keeps the "\r\n" pairs as written, so they can be split on any platform.
    std::ifstream in(folder / Indexed(kConversionLogTexts, kConversionLogNameItem), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The file's lines after its heading's (two empty lines, the heading, an empty line).
  std::vector<std::string> FileLines() const {
    std::vector<std::string> lines = Split(File(), "\r\n");
    // Skips four pieces: two empty ones, the heading and another empty one. A file with fewer
    // yields no lines instead of an invalid range.
    return lines.size() >= 4 ? std::vector<std::string>(lines.begin() + 4, lines.end()) : std::vector<std::string>{};
  }
  std::vector<std::string> BufferLines() {
    const char* data = static_cast<const char*>(GetWriteBufferData(&buffer));
    // The buffer separates its lines with a single carriage return, where the file uses "\r\n".
    return Split(std::string(data ? data : "", size_t(GetWriteBufferPosition(&buffer))), "\r");
  }

  TempFolder folder;
  TbFileSpec database{};
  ByteBuffer buffer{};
};

TEST_F(ConversionLog, WithALimitOfTenTheEleventhLineStandsForTheRest) {
  Report(14, 10);
  std::vector<std::string> expected;
  for (int32_t n = 1; n <= 10; ++n) expected.push_back(Line(n));
  expected.push_back(Indexed(kConversionMessages, kConversionTruncatedItem));
  // Makes sure the replacement text was really found, so that the comparison below is not made
  // with an empty string.
  ASSERT_FALSE(expected.back().empty()) << "the replacement text";
  EXPECT_EQ(FileLines(), expected);
  EXPECT_EQ(BufferLines(), expected);
  EXPECT_TRUE(ConversionReportTruncated());
}

TEST_F(ConversionLog, WithoutALimitTheFileTakesEveryLineAndTheBufferStopsAfter255) {
  // A limit of 0 means no limit.
  Report(300, 0);
  const std::vector<std::string> file = FileLines(), kept = BufferLines();
  ASSERT_EQ(file.size(), 300u);
  EXPECT_EQ(file.back(), Line(300));
  ASSERT_EQ(kept.size(), 256u);
  EXPECT_EQ(kept[254], Line(255));
  EXPECT_EQ(kept[255], "...");
  // The flag tells of the limit's cut, not of the buffer's own stop.
  EXPECT_FALSE(ConversionReportTruncated());
}

TEST_F(ConversionLog, ALongLineIsCutTo253BytesInTheFile) {
  // A null buffer is allowed: this report goes to the file alone.
  BeginConversionReport(database, nullptr, 0);
  ASSERT_TRUE(OpenConversionLog());
  unsigned char text[256];
  // 255 is the longest text a length byte can describe, two more than the file keeps.
  text[0] = 255;
  std::memset(text + 1, 'x', 255);
  WriteConversionLine(text);
  CloseConversionLog();
  ASSERT_EQ(FileLines().size(), 1u);
  EXPECT_EQ(FileLines()[0], std::string(253, 'x'));
}

TEST_F(ConversionLog, ASecondReportIsAppendedUnderItsOwnHeading) {
  Report(2, 0);
  Report(1, 0);
  const std::vector<std::string> lines = Split(File(), "\r\n");
  const std::string heading = Indexed(kConversionLogTexts, kConversionLogHeadingItem) + "Orders.Q9B - ";
  // The first report gives four heading pieces and two lines, indexes 0 to 5; the second gives
  // four and one, indexes 6 to 10. The headings therefore stand at 2 and 6 + 2 = 8.
  ASSERT_EQ(lines.size(), 11u) << File();
  // A search allowed to match at position 0 only is a test of the line's start; what follows the
  // dash is left unchecked.
  for (size_t at : {2u, 8u}) EXPECT_EQ(lines[at].rfind(heading, 0), 0u) << lines[at];
  EXPECT_EQ(lines[4], Line(1));
  EXPECT_EQ(lines[5], Line(2));
  EXPECT_EQ(lines[10], Line(1)) << "the count starts again";
}

TEST_F(ConversionLog, WithoutADatabaseTheLogStaysClosedAndLinesStillReachTheBuffer) {
  // An empty file specification stands for having no database.
  BeginConversionReport(TbFileSpec{}, &buffer, 0);
  EXPECT_FALSE(OpenConversionLog());
  // The first byte is the length of the four characters after it.
  WriteConversionLine(reinterpret_cast<const unsigned char*>("\x04" "kept"));
  EXPECT_EQ(BufferLines(), std::vector<std::string>{"kept"});
}

}  // namespace
