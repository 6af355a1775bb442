/*
 * Checks the code that reads and edits PICT data without drawing it: which image kinds have a
 * reader, how the parser steps from opcode to opcode, what the searches recognise, and how large
 * component sizes are lowered in place. Pictures come from PictBuilder, whose Size before a record
 * is written gives the offset at which that record's opcode must be found. Damaged or cut data has
 * to end a walk or leave the bytes alone, never loop or read outside.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/graphics/PictOpcodes.h"
#include "toolbox/graphics/PictSearches.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VPictParser.h"
#include "toolbox/streams/VPtrStream.h"

namespace {

TEST(ImageFormats, ReadersByKindAndWhatTheyOpen) {
  VPtrStream stream("", 0);
  const int32_t kWithReader[] = {1, 2, 3, 4, 5, 100, 101, 102, 103, 104, 105, 106};
  for (int32_t kind : kWithReader) {
    std::unique_ptr<VImageParser> parser(CreateImageParser(kind, &stream, false));
    ASSERT_NE(parser, nullptr) << kind;
    bool isPict = dynamic_cast<VPictParser*>(parser.get()) != nullptr;
    // Two kinds, 1 and 105, lead to the same PICT reader.
    EXPECT_EQ(isPict, kind == 1 || kind == 105) << kind;
    EXPECT_EQ(parser->GetInfo(), 0) << kind;
    // Nothing is asserted about opening these kinds on an empty stream. Of the rest, the PICT
    // kinds aside, 4, 5 and 106 get a reader whose Open refuses.
    bool decoded = kind == 2 || kind == 3 || (kind >= 100 && kind <= 104);
    if (!isPict && !decoded) {
      EXPECT_EQ(parser->Open(), kPictureNotSupported) << kind;
    }
  }
  for (int32_t kind : {0, 6, 99, 107, 108, 109})
    EXPECT_EQ(std::unique_ptr<VImageParser>(CreateImageParser(kind, &stream, false)), nullptr) << kind;
}

TEST(VPictParser, OpensOnceAndClosesBackToClosed) {
  PictBuilder pict;
  pict.End();
  VPtrStream stream(pict.Data(), pict.Size());
  VPictParser parser(&stream, false);
  // A closed parser answers -1, the same as a search that finds nothing, so callers cannot tell
  // the two apart by this value.
  EXPECT_EQ(parser.FindOpcode(0x00FF), -1);  // closed
  ASSERT_EQ(parser.Open(), 0);
  EXPECT_EQ(parser.Open(), kStreamAlreadyOpen);
  parser.Close();
  EXPECT_FALSE(parser.IsOpen());
  EXPECT_EQ(parser.Open(), 0);
}

TEST(VPictParser, WalksOverTextCommentsAndPixelsToTheOpcodeSought) {
  PictBuilder pict;
  pict.Word(0x0001).Word(10).Word(0).Word(0).Word(20).Word(30);  // clip region
  pict.Word(0x001A).Word(0xFFFF).Word(0).Word(0);                 // RGB fore colour
  pict.Word(0x0028).Word(5).Word(5).Text("ab");                   // long text, even length: pad
  pict.PadToEven();
  pict.Word(0x0029).Byte(3).Text("xyz");                          // DH text, odd length
  pict.PadToEven();
  pict.Word(0x00A1).Word(7).Word(4).Long(0x01020304);             // long comment
  pict.DirectBits(0x009A, 3, 2, 5);
  // The offset is that of the opcode word itself, not of its data. Reaching it depends on the
  // right length, padding included, for every record before it.
  int32_t target = pict.Size();
  pict.Word(0x0030).Word(1).Word(2).Word(3).Word(4);              // frame rect
  int32_t second = pict.Size();
  pict.Word(0x0030).Word(1).Word(2).Word(3).Word(4);
  pict.End();

  VPtrStream stream(pict.Data(), pict.Size());
  VPictParser parser(&stream, false);
  ASSERT_EQ(parser.Open(), 0);
  EXPECT_EQ(parser.FindOpcode(0x0030), target);
  EXPECT_EQ(parser.FindOpcode(0x0030), second);  // continues behind the first match
  EXPECT_EQ(parser.FindOpcode(0x0030), -1);

  // Neither opcode occurs in the picture, and the searches above have already run to its end, so
  // the next list can match only if the search starts over.
  const uint16_t missing[] = {0x0031, 0x8200};
  const uint16_t present[] = {0x0031, 0x0029};
  EXPECT_FALSE(parser.FindAnyOpcode(missing, 2));
  EXPECT_TRUE(parser.FindAnyOpcode(present, 2));  // restarts at the first opcode
  EXPECT_FALSE(parser.FindAnyOpcode(nullptr, 2));
  EXPECT_FALSE(parser.FindAnyOpcode(present, 0));
}

TEST(VPictParser, AFileHeaderMovesTheFirstOpcodeTo522) {
  PictBuilder pict;
  pict.Word(0x0030).Zeros(8).End();
  std::vector<uint8_t> file = pict.FileBytes();
  VPtrStream stream(file.data(), int32_t(file.size()));
  VPictParser parser(&stream, true);
  ASSERT_EQ(parser.Open(), 0);
  // The file header takes 512 bytes, and the size word and frame another 10, which makes 522; the
  // version opcode with its data adds 4.
  EXPECT_EQ(parser.FindOpcode(0x0030), 522 + 4);  // behind the version opcode
}

TEST(VPictParser, CraftedLengthsEndTheWalkInsteadOfLooping) {
  struct Case { const char* what; std::vector<uint8_t> data; };
  // The opcode sought sits right behind each bad record, so a walker that resumed there would find
  // it. A region or polygon size counts its own two bytes, so 0 or 1 cannot lead forward, and
  // 0xFFFFFFF0 read as a signed number is -16, a step back that could repeat for ever.
  const Case kCases[] = {
      {"region of size 0", PictBuilder().Word(0x0001).Word(0).Word(0x0030).Zeros(8).End().Bytes()},
      {"polygon of size 1", PictBuilder().Word(0x0070).Word(1).Word(0x0030).Zeros(8).End().Bytes()},
      {"negative long length", PictBuilder().Word(0x00FE).Long(0xFFFFFFF0).Word(0x0030).Zeros(8).End().Bytes()},
      {"length past the end", PictBuilder().Word(0x00FE).Long(0x7FFFFFF0).Word(0x0030).Zeros(8).End().Bytes()},
      {"unknown opcode", PictBuilder().Word(0x0090).Word(0x0030).Zeros(8).End().Bytes()},
  };
  for (const Case& c : kCases) {
    VPtrStream stream(c.data.data(), int32_t(c.data.size()));
    VPictParser parser(&stream, false);
    ASSERT_EQ(parser.Open(), 0);
    EXPECT_EQ(parser.FindOpcode(0x0030), -1) << c.what;
  }
}

TEST(PictOpcodeDataLength, PackedBitsSkipsRowsAndThePad) {
  // An 8-bit pixel map of 3 rows of 10 bytes, each row packed as a count byte and its bytes.
  PictBuilder pict(3, 10, false);
  pict.Word(0x8000 | 10).Word(0).Word(0).Word(3).Word(10);
  pict.Word(0).Word(0).Long(0).Long(0x00480000).Long(0x00480000).Word(0).Word(8);
  pict.Word(1).Word(8).Long(0).Long(0).Long(0);
  pict.Long(0).Word(0).Word(1);  // colour table of 2 entries
  // The 16 bytes are the two colour table entries of 8 bytes; the 18 are the source and
  // destination rectangles and the mode.
  pict.Zeros(16).Zeros(18);
  // The byte 0x01 announces two literal bytes but only one follows, so the rows cannot be
  // unpacked. Stepping by each row's count still passes them correctly.
  for (int row = 0; row < 3; ++row) pict.Byte(2).Bytes({0x01, 0xAB});
  int32_t dataEnd = pict.Size();
  pict.PadToEven().Word(0x00FF);

  VPtrStream stream(pict.Data(), pict.Size());
  ASSERT_EQ(stream.OpenReading(), 0);
  stream.SetByteOrder(kSetBigEndian, kSetLittleEndian);
  // The data starts right behind the ten bytes of size and frame, with no opcode word written
  // before it.
  stream.SetPos(10);
  int32_t length = PictOpcodeDataLength(stream, 0x0098);
  EXPECT_EQ(stream.GetPos(), dataEnd);
  // The function moves the stream over the rows itself and returns only what is left to skip: the
  // pad byte when the data ends at an odd offset, otherwise 0.
  EXPECT_EQ(length, dataEnd % 2);
}

TEST(PictSearches, QuickTimeImagesAreFoundAlthoughTheirLengthIsUnknown) {
  PictBuilder withImage;
  withImage.Word(0x8200).Long(100).Zeros(100).End();
  EXPECT_TRUE(PictHasQuickTimeImage(withImage.Data(), withImage.Size()));
  PictBuilder without;
  without.Word(0x0030).Zeros(8).End();
  EXPECT_FALSE(PictHasQuickTimeImage(without.Data(), without.Size()));
}

TEST(PictSearches, TheMarkerCommentIsAKind100CommentStartingQ905) {
  PictBuilder marked;
  // A comment is its kind, its length and its data. The first two records each miss on one point,
  // the data or the kind, so the search must test both and carry on to the third.
  marked.Word(0x00A1).Word(100).Word(6).Long(TbFourCC("XXXX")).Word(0);   // other data
  marked.Word(0x00A1).Word(101).Word(4).Long(TbFourCC("Q905"));          // other kind
  marked.Word(0x00A1).Word(100).Word(8).Long(TbFourCC("Q905")).Long(7);
  marked.End();
  EXPECT_TRUE(PictHasMarkerComment(marked.Data(), marked.Size()));

  PictBuilder unmarked;
  unmarked.Word(0x00A1).Word(101).Word(4).Long(TbFourCC("Q905")).End();
  EXPECT_FALSE(PictHasMarkerComment(unmarked.Data(), unmarked.Size()));
}

// The picture is copied, so edits through the handle leave the builder's bytes intact for
// comparison. The caller disposes of the handle.
TbHandle HandleOf(const PictBuilder& pict) {
  TbHandle h = TbNewHandle(pict.Size());
  std::memcpy(*h, pict.Data(), size_t(pict.Size()));
  return h;
}

int16_t ComponentSizeAt(TbHandle h, int32_t opcodeOffset) {
  // Counted from the opcode: 2 bytes of opcode, 4 of base address, 2 of row bytes, 8 of bounds and
  // 22 of further header fields put the big-endian component size at 38.
  auto* p = reinterpret_cast<uint8_t*>(*h) + opcodeOffset + 38;
  return int16_t((p[0] << 8) | p[1]);
}

TEST(LimitPictComponentSize, LowersEveryDirectBitsRecordAbove8) {
  PictBuilder pict;
  int32_t first = pict.Size();
  pict.DirectBits(0x009A, 2, 2, 16);
  int32_t second = pict.Size();
  pict.DirectBits(0x009A, 2, 2, 16);
  int32_t region = pict.Size();
  pict.DirectBits(0x009B, 2, 2, 16);
  pict.End();
  TbHandle h = HandleOf(pict);
  // The handle is locked beforehand so that the function has to restore the state it found; simply
  // unlocking at the end would fail the comparison.
  TbHLock(h);
  uint8_t state = TbHGetState(h);
  EXPECT_TRUE(LimitPictComponentSize(h));
  EXPECT_EQ(ComponentSizeAt(h, first), 8);
  EXPECT_EQ(ComponentSizeAt(h, second), 8);
  EXPECT_EQ(ComponentSizeAt(h, region), 8);
  EXPECT_EQ(TbHGetState(h), state);
  TbDisposeHandle(h);
}

TEST(LimitPictComponentSize, LeavesAPictureWithoutLargeComponentsUnchanged) {
  PictBuilder pict;
  // Five bits are within the limit of 8, so the result is false and not one byte may change.
  pict.DirectBits(0x009A, 2, 2, 5).Word(0x0030).Zeros(8).End();
  TbHandle h = HandleOf(pict);
  EXPECT_FALSE(LimitPictComponentSize(h));
  EXPECT_EQ(std::memcmp(*h, pict.Data(), size_t(pict.Size())), 0);
  EXPECT_EQ(TbHGetState(h) & kTbHandleLocked, 0);
  TbDisposeHandle(h);
}

TEST(LimitPictComponentSize, AComponentSizeIsReadOnlyWhenBothItsBytesAreInside) {
  PictBuilder pict;
  int32_t at = pict.Size();
  pict.DirectBits(0x009A, 2, 2, 16);
  // The size occupies bytes 38 and 39 of the record. A cut after 40 bytes keeps both and it is
  // lowered; a cut after 39 keeps only the first, and the record is left alone.
  for (int32_t cut : {40, 39}) {
    TbHandle h = TbNewHandle(at + cut);
    std::memcpy(*h, pict.Data(), size_t(at + cut));
    EXPECT_EQ(LimitPictComponentSize(h), cut == 40) << "cut after " << cut << " bytes";
    TbDisposeHandle(h);
  }
}

}  // namespace
