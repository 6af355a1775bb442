// The blob commands in a method of a language process: numbers and texts written in each byte order
// and read back, bytes moved, a table of hostile offsets and counts that must stay inside the blob,
// and blobs round-tripped through real documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "platform/porting/TbErrors.h"

namespace {

namespace fs = std::filesystem;

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

// A test's runs all write the same document, so its bytes speak for the present run only if the
// method got as far as the closing save. That is why the callers compare them where they expect
// error 0.
class BlobCommandsTest : public CommandFixture {
 protected:
  // Runs the lines after declaring b and leaves the blob's bytes, written to a document, in bytes.
  Outcome RunOnBlob(const std::vector<std::string>& lines, const std::vector<std::string>& variables,
                    std::string* bytes) {
    const fs::path doc = fFolder / "blob out.bin";
    std::vector<std::string> all = {"%DECLARE BLOB%(b)"};
    all.insert(all.end(), lines.begin(), lines.end());
    all.push_back("%BLOB TO DOCUMENT%(" + Quoted(doc) + ";b)");
    Outcome o = RunLines(all, variables);
    *bytes = Contents(doc);
    return o;
  }
};

// Order 1 puts the high byte first and order 0 the low byte, and the closing * appends, so 258
// (0x0102) lands as 01 02 and then as 02 01. The reads share $o, which each one moves past what it
// took: 0, 2, 4, 8, 18 and at last 26, the blob's whole length.
TEST_F(BlobCommandsTest, NumbersInBothByteOrders) {
  std::string bytes;
  Outcome o = RunOnBlob({"%INTEGER TO BLOB%(258;b;1;*)", "%INTEGER TO BLOB%(258;b;0;*)", "%LONG TO BLOB%(-2;b;1;*)",
                         "%REAL TO BLOB%(2.5;b;1;*)", "%REAL TO BLOB%(2.5;b;2;*)", "$o:=0",
                         "i1:=%BLOB TO INTEGER%(b;1;$o)", "i2:=%BLOB TO INTEGER%(b;0;$o)", "l:=%BLOB TO LONG%(b;1;$o)",
                         "r1:=%BLOB TO REAL%(b;1;$o)", "r2:=%BLOB TO REAL%(b;2;$o)", "end:=$o"},
                        {"i1", "i2", "l", "r1", "r2", "end"}, &bytes);
  EXPECT_EQ(o.error, 0);
  // The two reals differ in size as well as layout: order 1 gives the ten-byte extended form,
  // exponent word 4000 and a mantissa starting A0 (1.25 times 2), and order 2 an eight-byte
  // double, high byte first. The explicit lengths keep the zero bytes, since a string made from a
  // bare literal would end at the first of them.
  const std::string expected = std::string("\x01\x02\x02\x01\xFF\xFF\xFF\xFE", 8) +
                               std::string("\x40\x00\xA0\x00\x00\x00\x00\x00\x00\x00", 10) +
                               std::string("\x40\x04\x00\x00\x00\x00\x00\x00", 8);
  EXPECT_EQ(bytes, expected);
  const std::pair<const char*, const char*> kExpected[] = {{"i1", "258"}, {"i2", "258"}, {"l", "-2"},
                                                           {"r1", "2.5"}, {"r2", "2.5"}, {"end", "26"}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;
}

// Step by step: the integer written without order or offset cuts the 100 bytes to 01 00, growing
// to four adds the filler 09 09, and the write at 10 zeroes bytes 4 to 9 before it places FF FF.
// That leaves the blob 12 bytes long and $o at 12.
TEST_F(BlobCommandsTest, OffsetsPlaceAndGrow) {
  std::string bytes;
  // No offset replaces the blob; an offset past the end zero-fills the gap and moves on.
  Outcome o = RunOnBlob({"%SET BLOB SIZE%(b;100;7)", "%INTEGER TO BLOB%(1;b)", "two:=%BLOB SIZE%(b)",
                         "%SET BLOB SIZE%(b;4;9)", "$o:=10", "%INTEGER TO BLOB%(-1;b;0;$o)", "after:=$o"},
                        {"two", "after"}, &bytes);
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["two"], "2");
  EXPECT_EQ(o.values["after"], "12");
  EXPECT_EQ(bytes, std::string("\x01\x00\x09\x09\0\0\0\0\0\0\xFF\xFF", 12));
}

// Form 0 ends the text with a zero byte, form 1 puts a length byte before it, form 2 a two-byte
// length with the high byte first, and form 3 writes the bare characters: 4 + 3 + 4 + 2 = 13
// bytes. A bare text does not say where it ends, so its read takes the count given, here 1 for
// "h", or runs to the end of the blob.
TEST_F(BlobCommandsTest, TextsInEachForm) {
  std::string bytes;
  Outcome o = RunOnBlob({"%TEXT TO BLOB%(\"abc\";b;0;*)", "%TEXT TO BLOB%(\"de\";b;1;*)", "%TEXT TO BLOB%(\"fg\";b;2;*)",
                         "%TEXT TO BLOB%(\"hi\";b;3;*)", "$o:=0", "t0:=%BLOB TO TEXT%(b;0;$o)", "o0:=$o",
                         "t1:=%BLOB TO TEXT%(b;1;$o)", "t2:=%BLOB TO TEXT%(b;2;$o)", "$n:=1",
                         "t3:=%BLOB TO TEXT%(b;3;$o;$n)", "rest:=%BLOB TO TEXT%(b;3;$o)", "end:=$o"},
                        {"t0", "o0", "t1", "t2", "t3", "rest", "end"}, &bytes);
  EXPECT_EQ(o.error, 0);
  // The literal is broken after each \x02 because d, e and f are hex digits: joined, the escape
  // would take them in as part of its number.
  EXPECT_EQ(bytes, std::string("abc\0\x02" "de\0\x02" "fghi", 13));
  const std::pair<const char*, const char*> kExpected[] = {{"t0", "abc"}, {"o0", "4"},   {"t1", "de"},  {"t2", "fg"},
                                                           {"t3", "h"},   {"rest", "i"}, {"end", "13"}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;
}

// Every offset and count a method gives is bounded by the blob's size.
TEST_F(BlobCommandsTest, HostileOffsetsAndCountsStayInsideTheBlob) {
  // A \r in line parts two method lines. OK is set to 7 beforehand, a value no row expects, so a
  // command that leaves OK alone fails its row. A long read at offset 1 would need five bytes of
  // four and is refused; a delete from 2 with a huge count stops at the end and leaves "wx"; one
  // byte inserted at 6 also fills the gap of two with 46, hence three points.
  struct Case {
    const char* line;
    const char* ok;
    int16_t error;
    const char* bytesAfter;  // the 4-byte blob "wxyz" afterwards
  } const kCases[] = {
      {"$o:=-1\rr:=%BLOB TO LONG%(b;0;$o)", "0", -111, "wxyz"},
      {"$o:=1\rr:=%BLOB TO LONG%(b;0;$o)", "0", -111, "wxyz"},
      {"$o:=2147483647\rr:=%BLOB TO INTEGER%(b;0;$o)", "0", -111, "wxyz"},
      {"$o:=-2147483647\rr:=%BLOB TO REAL%(b;0;$o)", "0", -111, "wxyz"},
      {"$o:=-5\r%INTEGER TO BLOB%(1;b;0;$o)", "0", -111, "wxyz"},
      {"$o:=2147483647\r%LONG TO BLOB%(1;b;0;$o)", "0", -108, "wxyz"},
      {"$o:=4\rr:=%BLOB TO TEXT%(b;0;$o)", "0", 0, "wxyz"},
      {"$o:=-1\rr:=%BLOB TO TEXT%(b;1;$o)", "0", 0, "wxyz"},
      {"$o:=0\r$n:=2147483647\rr:=%BLOB TO TEXT%(b;3;$o;$n)", "1", 0, "wxyz"},
      {"$o:=0\r$n:=-7\rr:=%BLOB TO TEXT%(b;3;$o;$n)", "1", 0, "wxyz"},
      {"$o:=3\rr:=%BLOB TO TEXT%(b;2;$o)", "1", 0, "wxyz"},
      {"%COPY BLOB%(b;b;1;0;2147483647)", "0", 0, "wxyz"},
      {"%COPY BLOB%(b;b;-1;0;2)", "0", 0, "wxyz"},
      {"%COPY BLOB%(b;b;0;2147483647;2)", "0", -108, "wxyz"},
      {"%COPY BLOB%(b;b;0;2;2)", "1", 0, "wxwx"},
      {"%INSERT IN BLOB%(b;-1;2)", "0", 0, "wxyz"},
      {"%INSERT IN BLOB%(b;2147483647;2147483647)", "0", -108, "wxyz"},
      {"%INSERT IN BLOB%(b;1;0)", "0", 0, "wxyz"},
      {"%INSERT IN BLOB%(b;6;1;46)", "1", 0, "wxyz..."},
      {"%DELETE FROM BLOB%(b;5;1)", "0", 0, "wxyz"},
      {"%DELETE FROM BLOB%(b;2;2147483647)", "1", 0, "wx"},
      {"%DELETE FROM BLOB%(b;-2;1)", "0", 0, "wxyz"},
      {"%SET BLOB SIZE%(b;-1)", "0", -50, "wxyz"},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> lines = {"%TEXT TO BLOB%(\"wxyz\";b;3)", "OK:=7"};
    std::string line = c.line;
    // With no \r left, cut becomes the line's size and start the size plus one, which ends the
    // loop; a row without \r gives one piece.
    for (size_t start = 0, cut; start <= line.size(); start = cut + 1) {
      cut = line.find('\r', start);
      if (cut == std::string::npos) cut = line.size();
      lines.push_back(line.substr(start, cut - start));
    }
    lines.push_back("got:=OK");
    std::string bytes;
    Outcome o = RunOnBlob(lines, {"OK", "got"}, &bytes);
    EXPECT_EQ(o.error, c.error) << c.line;
    // got copies OK before the closing save can touch it. Where an error is expected the method
    // may not reach that line, so OK itself is read.
    EXPECT_EQ(c.error == 0 ? o.values["got"] : o.values["OK"], c.ok) << c.line;
    if (c.error == 0) {
      EXPECT_EQ(bytes, c.bytesAfter) << c.line;
    }
  }
}

TEST_F(BlobCommandsTest, DocumentsRoundTrip) {
  const fs::path in = fFolder / "in put.bin";
  std::string data(70000, '\0');
  // As 7 and 256 share no factor, every 256 bytes run through all byte values, zero and line ends
  // included, so handling the document as text would show. The size is also more than 16 bits can
  // count.
  for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
  {
    // The block closes the stream, so the data is in the document before the method opens it.
    std::ofstream out(in, std::ios::binary);
    out << data;
  }
  std::string bytes;
  Outcome o = RunOnBlob({"%DOCUMENT TO BLOB%(" + Quoted(in) + ";b)", "read:=OK", "size:=%BLOB SIZE%(b)"},
                        {"read", "size"}, &bytes);
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["read"], "1");
  EXPECT_EQ(o.values["size"], "70000");
  EXPECT_EQ(bytes, data);
  o = RunLines({"%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Quoted(fFolder / "missing.bin") + ";b)"}, {});
  EXPECT_EQ(o.error, kTbFnfErr);
  o = RunLines({"%DECLARE BLOB%(b)", "%BLOB TO DOCUMENT%(" + Quoted(fs::path(fFolder / "no folder") / "x.bin") + ";b)"}, {});
  EXPECT_NE(o.error, 0) << "a document that cannot be made is reported";
}

}  // namespace
