// Variables written into blobs as images and read back by a method, in both byte orders, at
// offsets; hostile offsets and damaged images that must stay inside the blob; blobs compressed,
// described and expanded by the commands.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

namespace fs = std::filesystem;

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

class BlobImageCommandsTest : public CommandFixture {
 protected:
  // The path as the method lines take it; the C++ side reaches the same document through fFolder /
  // name.
  std::string Doc(const std::string& name) { return Quoted(fFolder / name); }
};

// w is neither declared nor assigned before the read, so what it holds comes from the image alone.
// The time reads back as its seconds: 10 * 3600 + 20 * 60 + 30 = 37230. The empty text stands for
// an image without any characters.
TEST_F(BlobImageCommandsTest, VariablesComeBackAsTheyWere) {
  struct Case {
    const char* assignment;
    const char* expected;
  } const kCases[] = {
      {"v:=-123456", "-123456"},   {"v:=2.5", "2.5"},       {"v:=\"a text with spaces\"", "a text with spaces"},
      {"v:=!3/4/2021!", "3/4/2021"}, {"v:=?10:20:30?", "37230"}, {"v:=\"\"", ""},
  };
  for (const Case& c : kCases) {
    Outcome o = RunLines({c.assignment, "%DECLARE BLOB%(b)", "%VARIABLE TO BLOB%(v;b)", "wrote:=OK",
                          "%BLOB TO VARIABLE%(b;w)", "read:=OK"},
                         {"w", "wrote", "read"});
    EXPECT_EQ(o.error, 0) << c.assignment;
    EXPECT_EQ(o.values["wrote"], "1") << c.assignment;
    EXPECT_EQ(o.values["read"], "1") << c.assignment;
    EXPECT_EQ(o.values["w"], c.expected) << c.assignment;
  }
}

// The first write starts the blob, the * puts the second image behind it, and one $o then walks
// over both. In the other blob the write at 10 falls inside the 100 bytes and overwrites them in
// place. It leaves $p at 10 + 4 + 1 + 4 = 19, so $p must be set back to 10 before the read.
TEST_F(BlobImageCommandsTest, ImagesFollowOneAnotherAndAnOffsetKeepsTheBlobsLength) {
  Outcome o = RunLines({"a:=\"first\"", "c:=77", "%DECLARE BLOB%(b)", "%VARIABLE TO BLOB%(a;b)",
                        "%VARIABLE TO BLOB%(c;b;*)", "size:=%BLOB SIZE%(b)", "$o:=0", "%BLOB TO VARIABLE%(b;x;$o)",
                        "%BLOB TO VARIABLE%(b;y;$o)", "end:=$o", "%DECLARE BLOB%(big)", "%SET BLOB SIZE%(big;100)",
                        "$p:=10", "%VARIABLE TO BLOB%(c;big;$p)", "bigSize:=%BLOB SIZE%(big)", "after:=$p",
                        "$p:=10", "%BLOB TO VARIABLE%(big;z;$p)"},
                       {"x", "y", "size", "end", "bigSize", "after", "z"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["x"], "first");
  EXPECT_EQ(o.values["y"], "77");
  EXPECT_EQ(o.values["end"], o.values["size"]) << "the offset moves past each image";
  EXPECT_EQ(o.values["bigSize"], "100");
  EXPECT_EQ(o.values["after"], "19") << "tag, type byte and a long after offset 10";
  EXPECT_EQ(o.values["z"], "77");
}

// The image another byte order writes: the tag's bytes in its order, and every number swapped.
TEST_F(BlobImageCommandsTest, AnImageInTheOtherByteOrderIsRead) {
  for (bool swapped : {false, true}) {
    ByteBuffer buffer;
    InitWriteBuffer(&buffer, swapped, false);
    WriteBufferBytes(&buffer, swapped ? "BLVR" : "RVLB", 4);
    LangValue value;
    value.tag = kLangLong;
    // Four different bytes tell the orders apart: 0x01020304 is 16909060, while the same bytes
    // read the wrong way round give 67305985.
    value.longValue = 0x01020304;
    WriteBufferValue(&buffer, value);
    // The bytes must be copied out before DisposeWriteBuffer gives up the block; end is the count
    // of bytes written and bounds the copy.
    Write(fFolder / "image.bin", std::string(*buffer.block, size_t(buffer.end)));
    DisposeWriteBuffer(&buffer);
    Outcome o = RunLines({"%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Doc("image.bin") + ";b)",
                          "%BLOB TO VARIABLE%(b;w)", "read:=OK"},
                         {"w", "read"});
    EXPECT_EQ(o.error, 0);
    EXPECT_EQ(o.values["read"], "1") << swapped;
    EXPECT_EQ(o.values["w"], std::to_string(0x01020304)) << swapped;
  }
}

// Offsets outside the blob and images cut short or claiming more than the blob holds leave the
// variable as it was and OK at 0.
TEST_F(BlobImageCommandsTest, HostileOffsetsAndDamagedImagesStayInsideTheBlob) {
  // A text image whose length word claims more than follows, and an array claiming 2^31 elements.
  const std::string textImage = std::string("RVLB", 4) + std::string(1, char(kLangText)) + std::string("\xFF\x7F", 2) + "abc";
  // Both counts are stored low byte first: FF 7F promises 32,767 characters where three follow,
  // and FF FF FF 7F promises 2,147,483,647 longs where eight bytes follow. The reader has to hold
  // such a count against the bytes left before it makes room or copies.
  const std::string arrayImage =
      std::string("RVLB", 4) + std::string(1, char(kLangLongArray)) + std::string("\xFF\xFF\xFF\x7F", 4) + "abcdefgh";
  // Nine bytes, complete but for the tag. This is the one row answered by OK alone, without an
  // error; images that are cut short or claim too much give -111.
  const std::string wrongTag = std::string("QQQQ", 4) + std::string(1, char(kLangLong)) + "abcd";
  // textImage is ten bytes long, so offset 7 lies inside the blob but leaves three bytes, fewer
  // than a tag takes. The last two rows run short at the blob's start: a tag of three bytes, and a
  // tag with no type byte after it.
  struct Case {
    std::string image;
    const char* offset;
    int16_t error;
  } const kCases[] = {
      {textImage, "0", -111},      {arrayImage, "0", -111},   {wrongTag, "0", 0},
      {textImage, "-1", -111},     {textImage, "7", -111},    {textImage, "2147483647", -111},
      {textImage, "-2147483647", -111}, {std::string("RVL", 3), "0", -111}, {std::string("RVLB", 4), "0", -111},
  };
  for (const Case& c : kCases) {
    Write(fFolder / "image.bin", c.image);
    // OK is set to 7 after the document is loaded, so the 0 found later is the doing of the read.
    // w begins with a text of its own, so a partly stored value would show.
    Outcome o = RunLines({"w:=\"unchanged\"", "%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Doc("image.bin") + ";b)",
                          "OK:=7", "$o:=" + std::string(c.offset), "%BLOB TO VARIABLE%(b;w;$o)", "got:=OK"},
                         {"w", "got", "OK"});
    EXPECT_EQ(o.error, c.error) << c.image.size() << " bytes at " << c.offset;
    EXPECT_EQ(o.values["w"], "unchanged") << c.image.size() << " bytes at " << c.offset;
    EXPECT_EQ(c.error == 0 ? o.values["got"] : o.values["OK"], "0") << c.image.size() << " bytes at " << c.offset;
  }
  // Every cut of a good image is refused the same way.
  Outcome o = RunLines({"v:=\"some text\"", "%DECLARE BLOB%(b)", "%VARIABLE TO BLOB%(v;b)",
                        "%BLOB TO DOCUMENT%(" + Doc("good.bin") + ";b)"},
                       {});
  const std::string good = Contents(fFolder / "good.bin");
  // Without this guard an image of four bytes or fewer would leave the loop below no turns, and
  // the test would pass having cut nothing.
  ASSERT_GT(good.size(), 6u);
  // Each cut keeps the tag whole, so it is what follows the tag that falls short, down to the
  // image that lacks only its last byte.
  for (size_t keep = 4; keep < good.size(); ++keep) {
    Write(fFolder / "image.bin", good.substr(0, keep));
    o = RunLines({"w:=\"unchanged\"", "%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Doc("image.bin") + ";b)",
                  "%BLOB TO VARIABLE%(b;w)"},
                 {"w"});
    EXPECT_EQ(o.values["w"], "unchanged") << keep << " bytes kept";
  }
  o = RunLines({"%DECLARE BLOB%(b)", "$o:=-1", "%VARIABLE TO BLOB%(o;b;$o)"}, {});
  EXPECT_EQ(o.error, -111) << "a negative write offset";
}

TEST_F(BlobImageCommandsTest, BlobsAreCompressedDescribedAndExpanded) {
  std::string data;
  // The numbers come round after 97 lines, so the text repeats every 1,930 bytes (10 lines of 19
  // and 87 of 20). The loop ends with the line that passes 70,000, at 70,010 bytes, which is why
  // the sizes below are compared with data.size().
  for (int i = 0; data.size() < 70000; ++i) data += "line " + std::to_string(i % 97) + " of the data\n";
  Write(fFolder / "data.bin", data);
  for (int method : {1, 2}) {
    // The properties are read before the second compress is tried. As that one changes nothing, a
    // single expand must bring the data back; the blob then reports method 0 and two equal sizes.
    Outcome o = RunLines(
        {"%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Doc("data.bin") + ";b)", "%COMPRESS BLOB%(b;" + std::to_string(method) + ")",
         "compressed:=OK", "%BLOB PROPERTIES%(b;m;e;c)", "%COMPRESS BLOB%(b)", "again:=OK", "%EXPAND BLOB%(b)",
         "expanded:=OK", "%BLOB PROPERTIES%(b;m2;e2;c2)", "%BLOB TO DOCUMENT%(" + Doc("back.bin") + ";b)"},
        {"compressed", "m", "e", "c", "again", "expanded", "m2", "e2", "c2"});
    EXPECT_EQ(o.error, 0);
    EXPECT_EQ(o.values["compressed"], "1") << method;
    EXPECT_EQ(o.values["m"], std::to_string(method));
    EXPECT_EQ(o.values["e"], std::to_string(data.size()));
    EXPECT_LT(std::stol(o.values["c"]), long(data.size()) / 2) << "repetitive text shrinks";
    EXPECT_EQ(o.values["again"], "0") << "a compressed blob is left alone";
    EXPECT_EQ(o.values["expanded"], "1");
    EXPECT_EQ(o.values["m2"], "0");
    EXPECT_EQ(o.values["e2"], o.values["c2"]);
    // Compared inside EXPECT_TRUE so that a failure does not print 70,000 bytes.
    EXPECT_TRUE(Contents(fFolder / "back.bin") == data) << method;
  }
  // A blob that is no container, or a container whose stored checksum was damaged, is reported
  // with the container error and keeps its bytes.
  Write(fFolder / "data.bin", data);
  Outcome o = RunLines({"%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Doc("data.bin") + ";b)", "%COMPRESS BLOB%(b)",
                        "%BLOB TO DOCUMENT%(" + Doc("packed.bin") + ";b)"},
                       {});
  std::string packed = Contents(fFolder / "packed.bin");
  ASSERT_GT(packed.size(), 40u);
  // Exclusive-or with a value other than zero is sure to change the byte, and the container keeps
  // its length.
  packed[30] = char(packed[30] ^ 0x55);
  Write(fFolder / "packed.bin", packed);
  Write(fFolder / "plain.bin", "plain");
  // With a handler installed the method runs on past the error, so the run itself reports 0 and
  // the code is seen only through <>seen. The method sets <>seen to 0 first, so the code left by
  // the first document cannot pass for the second one's.
  Method("handler", {"<>seen:=ERROR"}, 2);
  for (const char* name : {"plain.bin", "packed.bin"}) {
    o = RunLines({"%SET ERROR METHOD%(\"handler\")", "<>seen:=0", "%DECLARE BLOB%(b)",
                  "%DOCUMENT TO BLOB%(" + Doc(name) + ";b)", "%EXPAND BLOB%(b)", "expanded:=OK", "seen:=<>seen",
                  "%BLOB TO DOCUMENT%(" + Doc("after.bin") + ";b)"},
                 {"expanded", "seen"});
    EXPECT_EQ(o.error, 0) << name;
    EXPECT_EQ(o.values["expanded"], "0") << name;
    EXPECT_EQ(o.values["seen"], "-10600") << name;
    EXPECT_EQ(Contents(fFolder / "after.bin"), Contents(fFolder / name)) << name;
  }
}

}  // namespace
