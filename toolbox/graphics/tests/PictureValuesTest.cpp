/*
 * Checks the picture value classes: what they answer, who owns their handle, and how they pass
 * through streams, hexadecimal text, conversions and resources. Byte order runs through many of
 * the tests: VPictData holds its ten-byte header in host order and turns it big-endian on the way
 * out, while VQTimeData holds it big-endian all the time. Output usually goes into a handle
 * through VHandleStream, is closed, and is then compared byte by byte or read back through
 * VPtrStream. Handles made by a test are disposed of by that test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/graphics/tests/PictureScenes.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VMemResFile.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPixelData.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/graphics/VQTimeData.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/graphics/VWmfData.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// The bytes a handle holds.
std::vector<uint8_t> BytesOf(TbHandle h) {
  const auto* p = reinterpret_cast<const uint8_t*>(*h);
  return std::vector<uint8_t>(p, p + TbGetHandleSize(h));
}

// A small picture: frame 0, 0, 20, 30 and one opcode.
PictBuilder SmallPicture() {
  // The builder takes the height before the width, so this picture is 30 wide and 20 high. Its
  // sides differ, so a mix-up of the two would show.
  PictBuilder pict(20, 30);
  pict.Word(0x0030).Word(1).Word(2).Word(3).Word(4).End();
  return pict;
}

TEST(VPictData, TheValueInterfaceOfPictures) {
  PictBuilder pict = SmallPicture();
  VPictData value(pict.Data(), pict.Size());
  EXPECT_EQ(value.GetValueKind(), kValuePicture);
  EXPECT_FALSE(value.IsConvertible());
  // Pictures have no order or equality, so even comparing a value with itself gives the impossible
  // result.
  EXPECT_EQ(value.CompareTo(value), kCompareImpossible);
  EXPECT_EQ(value.GetImageKind(), kImageKindPict);
  EXPECT_TRUE(value.HasData());
  EXPECT_TRUE(value.OwnsData());
  EXPECT_EQ(value.GetWidth(), 30);
  EXPECT_EQ(value.GetHeight(), 20);
  EXPECT_EQ(value.GetDataSize(), pict.Size());
  VPictData empty;
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetDataSize(), 0);
  EXPECT_FALSE(empty.HasData());
}

TEST(VPictData, WrittenUnderVVALWithABigEndianHeaderAndReadBackInHostOrder) {
  PictBuilder pict = SmallPicture();
  VPictData value(pict.Data(), pict.Size());
  TbHandle h = nullptr;
  VHandleStream out(&h);
  ASSERT_EQ(out.OpenWriting(), 0);
  out.SetByteOrder(kSetBigEndian, kSetLittleEndian);
  EXPECT_EQ(out.WriteObject(value, true), 0);
  // Writing is closed before the handle's bytes are looked at. The stream was given the address of
  // h, and it is through h that the result comes back.
  out.CloseWriting(true);

  std::vector<uint8_t> bytes = BytesOf(h);
  // Three 4-byte numbers come before the picture: the value kind, the image kind and the length of
  // the data.
  ASSERT_EQ(bytes.size(), size_t(12 + pict.Size()));
  const uint8_t head[] = {0, 0, 0, 10, 0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(bytes.data(), head, 8), 0) << "value kind 10, image kind 1";
  // Only the lowest byte of the big-endian length is compared, which is enough because this
  // picture is shorter than 256 bytes.
  EXPECT_EQ(bytes[11], pict.Size());
  const uint8_t header[] = {0, 0, 0, 0, 0, 0, 0, 20, 0, 30};  // big-endian on the stream
  EXPECT_EQ(std::memcmp(bytes.data() + 12, header, 10), 0);
  // Only the five header words change their byte order; from byte 10 on the data is written as it
  // is held.
  EXPECT_EQ(std::memcmp(bytes.data() + 22, pict.Data() + 10, size_t(pict.Size() - 10)), 0);
  EXPECT_EQ(BytesOf(value.GetHandle()), pict.Bytes()) << "the value's own header stays in host order";

  VPtrStream in(bytes.data(), int32_t(bytes.size()));
  ASSERT_EQ(in.OpenReading(), 0);
  in.SetByteOrder(kSetBigEndian, kSetLittleEndian);
  // The value kind has to be taken off the stream first, since ReadImageValue starts at the image
  // kind.
  EXPECT_EQ(in.GetLong(), kValuePicture);
  std::unique_ptr<VImageData> back(ReadImageValue(in));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(in.GetError(), 0);
  EXPECT_EQ(back->GetImageKind(), kImageKindPict);
  EXPECT_EQ(BytesOf(static_cast<VPictData*>(back.get())->GetHandle()), pict.Bytes());
  TbDisposeHandle(h);
}

TEST(VPictData, ReadingASizeTheStreamDoesNotHoldFailsWithoutAllocating) {
  // The first four bytes claim a length of 0x7FFFFFF0, nearly 2 GB, while only three bytes follow.
  // ReadFromStream starts at the length, so no kinds come before it here.
  const uint8_t bytes[] = {0x7F, 0xFF, 0xFF, 0xF0, 1, 2, 3};
  VPtrStream in(bytes, sizeof(bytes));
  ASSERT_EQ(in.OpenReading(), 0);
  in.SetByteOrder(kSetBigEndian, kSetLittleEndian);
  VPictData value;
  // Memory is measured after the value has been made, so the comparison covers the read alone.
  int64_t before = TbMemoryInUse();
  EXPECT_EQ(value.ReadFromStream(in, 0), kStreamEndOfData);
  EXPECT_EQ(TbMemoryInUse(), before);
  EXPECT_FALSE(value.HasData());
}

TEST(VPictData, ABorrowedHandleIsForgottenNotFreed) {
  PictBuilder pict = SmallPicture();
  TbHandle mine = TbNewHandle(pict.Size());
  std::memcpy(*mine, pict.Data(), size_t(pict.Size()));
  {
    VPictData value(mine, false);
    EXPECT_EQ(value.GetWidth(), 30);
    // Four bytes do not reach the end of the ten-byte header, so the width is given as 0 instead
    // of being read past the data.
    value.SetFromBytes(pict.Data(), 4);  // replaces: the borrowed handle is only forgotten
    EXPECT_EQ(value.GetWidth(), 0) << "shorter than the header";
    EXPECT_NE(value.GetHandle(), mine);
  }
  // The handle has outlived both the replacement and the destructor of the value that borrowed it.
  EXPECT_TRUE(TbIsHandle(mine));
  VPictData owner(mine, true);
  // An owning value would free the handle in its destructor. Detaching hands it back and leaves
  // the value empty, so the test has to dispose of it.
  EXPECT_EQ(owner.DetachData(), mine);
  EXPECT_FALSE(owner.HasData());
  EXPECT_TRUE(TbIsHandle(mine));
  TbDisposeHandle(mine);
}

TEST(VPictData, CloneAndConversionCopyTheHandle) {
  PictBuilder pict = SmallPicture();
  VPictData value(pict.Data(), pict.Size());
  std::unique_ptr<VPictData> clone(value.Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->GetHandle(), value.GetHandle());
  EXPECT_EQ(BytesOf(clone->GetHandle()), pict.Bytes());
  // The cast selects the constructor that takes any image value; without it the copy constructor
  // would be called and the conversion would go untested.
  VPictData converted(static_cast<const VImageData&>(value));
  EXPECT_EQ(BytesOf(converted.GetHandle()), pict.Bytes());
  VPictData fromNothing(static_cast<const VImageData&>(VPictData()));
  EXPECT_FALSE(fromNothing.HasData());
}

TEST(VImageData, SetErrorKeepsTheFirstAndTheLastCode) {
  VPictData value;
  // Zero means no error and leaves both codes alone. After 0, 100, 600, 0 the first code is still
  // 100 and the last still 600.
  value.SetError(0);
  EXPECT_EQ(value.GetFirstError(), 0);
  value.SetError(100);
  value.SetError(600);
  value.SetError(0);
  EXPECT_EQ(value.GetFirstError(), 100);
  EXPECT_EQ(value.GetLastError(), 600);
}

TEST(VPictData, HexadecimalTextSkipsLineEndsAndStopsAtTheTerminator) {
  // A line end may even fall between the two digits of a byte: 0A gives 0x0A, then f and f on
  // separate lines give 0xFF. The 99 after the semicolon is not taken in.
  const std::string text = "0A\r\nf\nf;99";
  VPtrStream in(text.data(), int32_t(text.size()));
  ASSERT_EQ(in.OpenReading(), 0);
  VPictData value;
  EXPECT_EQ(value.ReadHex(in, ';', 0), 0);
  EXPECT_EQ(BytesOf(value.GetHandle()), (std::vector<uint8_t>{0x0A, 0xFF}));
}

TEST(VPictData, HexadecimalTextWithABadDigitGivesNoPictureAndError600) {
  // The first pair, 0A, is good and the second, 0G, is not. The good byte is not kept either: the
  // value ends up without data.
  const std::string text = "0A0G11;";
  VPtrStream in(text.data(), int32_t(text.size()));
  ASSERT_EQ(in.OpenReading(), 0);
  VPictData value;
  EXPECT_EQ(value.ReadHex(in, ';', 0), kPictureUnreadable);
  EXPECT_FALSE(value.HasData());
  EXPECT_EQ(value.GetLastError(), kPictureUnreadable);
}

TEST(VPictData, HexadecimalRoundTripTurnsTheHeaderBigEndian) {
  PictBuilder pict = SmallPicture();
  VPictData value(pict.Data(), pict.Size());
  TbHandle h = nullptr;
  VHandleStream out(&h);
  ASSERT_EQ(out.OpenWriting(), 0);
  EXPECT_EQ(value.WriteHex(out), 0);
  out.CloseWriting(true);
  std::vector<uint8_t> text = BytesOf(h);
  ASSERT_EQ(text.size(), size_t(2 * pict.Size()));
  // Twenty digits are the ten header bytes: three zero words, then 0014 for the bottom edge, 20,
  // and 001E for the right edge, 30. The next check shows that the value's own header was not
  // turned round.
  EXPECT_EQ(std::string(text.begin(), text.begin() + 20), "0000000000000014001E");
  EXPECT_EQ(BytesOf(value.GetHandle()), pict.Bytes());

  VPtrStream in(text.data(), int32_t(text.size()));
  ASSERT_EQ(in.OpenReading(), 0);
  VPictData back;
  EXPECT_EQ(back.ReadHex(in, 0, 1), 0);  // read to the end of the text
  EXPECT_EQ(BytesOf(back.GetHandle()), pict.Bytes());
  TbDisposeHandle(h);
}

TEST(VQTimeData, KeepsTheHeaderBigEndianAndStreamsItsBytesAsTheyAre) {
  PictBuilder pict = SmallPicture();
  VPictData source(pict.Data(), pict.Size());
  // Converting from a picture turns the header big-endian in the new value's copy, yet width and
  // height must still come out the same.
  VQTimeData value(static_cast<const VImageData&>(source));
  ASSERT_TRUE(value.HasData());
  EXPECT_EQ(value.GetImageKind(), kImageKindQuickTime);
  EXPECT_EQ(value.GetWidth(), 30);
  EXPECT_EQ(value.GetHeight(), 20);
  std::vector<uint8_t> held = BytesOf(value.GetHandle());
  // The bottom edge is the fourth header word, bytes 6 and 7. Its low byte comes second in
  // big-endian order, so the 20 is at index 7.
  EXPECT_EQ(held[7], 20);  // bottom, big-endian

  TbHandle h = nullptr;
  VHandleStream out(&h);
  ASSERT_EQ(out.OpenWriting(), 0);
  value.WriteToStream(out, 0);
  out.CloseWriting(true);
  std::vector<uint8_t> written = BytesOf(h);
  // The first four bytes are the length; what follows equals the held bytes, with no change of
  // byte order.
  EXPECT_EQ(std::vector<uint8_t>(written.begin() + 4, written.end()), held);

  VPtrStream in(written.data(), int32_t(written.size()));
  ASSERT_EQ(in.OpenReading(), 0);
  VQTimeData reader;
  // This kind can be written but not read back: reading reports that it is not supported, even for
  // bytes the class has just written.
  EXPECT_EQ(reader.ReadFromStream(in, 0), kPictureNotSupported);
  std::unique_ptr<VQTimeData> clone(value.Clone());
  EXPECT_EQ(BytesOf(clone->GetHandle()), held);
  TbDisposeHandle(h);
}

// The frame's edges are signed 16-bit values; the extent between them can pass 32767.
TEST(VQTimeData, FramesWiderThan32767PixelsKeepTheirSize) {
  // The extents need 32-bit arithmetic: 32700 - (-100) is 32800, which would turn negative in 16
  // bits, and the extreme edges give 32767 - (-32768) = 65535.
  struct Case { int16_t top, left, bottom, right; int32_t width, height; };
  const Case kCases[] = {
      {0, 0, 20, 30, 30, 20},
      {-20000, -100, 20000, 32700, 32800, 40000},
      {-32768, -32768, 32767, 32767, 65535, 65535},
  };
  for (const Case& c : kCases) {
    PictBuilder pict(0, 0, false);
    pict.End();
    std::vector<uint8_t> bytes = pict.Bytes();
    // The words follow the header's order: size, top, left, bottom, right. They are copied in host
    // order, as VPictData expects, over the header the builder made.
    const int16_t header[5] = {0, c.top, c.left, c.bottom, c.right};
    std::memcpy(bytes.data(), header, sizeof header);
    VPictData value(bytes.data(), int32_t(bytes.size()));
    EXPECT_EQ(value.GetWidth(), c.width) << "PICT, right " << c.right;
    EXPECT_EQ(value.GetHeight(), c.height) << "PICT, bottom " << c.bottom;
    VQTimeData held(static_cast<const VImageData&>(value));
    EXPECT_EQ(held.GetWidth(), c.width) << "QuickTime, right " << c.right;
    EXPECT_EQ(held.GetHeight(), c.height) << "QuickTime, bottom " << c.bottom;
  }
}

TEST(VPixelData, HoldsAReferenceOnlyAndClonesEmpty) {
  // Any address will do, because the value only keeps the pointer; the int is never read as
  // pixels. With no picture behind it to measure, the width is 0.
  int pixels = 0;
  VPixelData value(&pixels, true);
  EXPECT_TRUE(value.HasData());
  EXPECT_EQ(value.GetData(), &pixels);
  EXPECT_EQ(value.GetWidth(), 0);
  // The clone does not share the pointer, so it cannot outlive pixels that it does not own.
  std::unique_ptr<VPixelData> clone(value.Clone());
  EXPECT_FALSE(clone->HasData());
  VPtrStream stream("", 0);
  EXPECT_EQ(value.WriteToStream(stream, 0), kPictureNotSupported);
  EXPECT_EQ(value.ReadFromStream(stream, 0), kPictureNotSupported);
}

TEST(CreateImageData, MakesTheKindsWithAValueClass) {
  struct Case { int32_t kind; bool made; };
  // Kind 3 gives no object although VWmfData answers with that kind, so a reader has to expect
  // null for kinds that exist.
  const Case kCases[] = {{1, true}, {2, true}, {105, true}, {106, true}, {3, false}, {4, false}, {101, false}, {0, false}};
  for (const Case& c : kCases) {
    std::unique_ptr<VImageData> value(CreateImageData(c.kind));
    EXPECT_EQ(value != nullptr, c.made) << c.kind;
    if (value) {
      // The object must report the kind it was asked for, which catches two kinds being mapped to
      // the wrong classes.
      EXPECT_EQ(value->GetImageKind(), c.kind);
    }
  }
}

TEST(VPicture, APictureResourceIsCopiedByNumberOrByName) {
  // The resource file lives in this handle. The inner scope destroys the file and the pictures
  // first, and only then is the handle disposed of.
  TbHandle block = TbNewHandle(0);
  {
    VMemResFile file(block, true);
    PictBuilder pict(12, 34);
    pict.End();
    VStr<255> name;
    name.FromCString("Logo", kCharSetMac);
    // A successful add returns the resource's number, so anything but 128 ends the test before the
    // lookups.
    ASSERT_EQ(file.AddResourceData(kResourceTypePict, 128, &name, pict.Data(), pict.Size()), 128);
    VPicture byNumber(file, 128, nullptr);
    ASSERT_NE(byNumber.GetPicture(), nullptr);
    EXPECT_EQ(byNumber.GetPicture()->GetDataSize(), pict.Size());
    EXPECT_EQ(byNumber.GetWidth(), 34);
    EXPECT_EQ(byNumber.GetHeight(), 12);
    // Number 0 together with a name looks the resource up by name; a null name, as above, means by
    // number.
    VPicture byName(file, 0, &name);
    ASSERT_NE(byName.GetPicture(), nullptr);
    EXPECT_EQ(byName.GetWidth(), 34);
    // An unknown number leaves the picture null, and the sizes are then answered as 0 without a
    // picture to ask.
    VPicture missing(file, 129, nullptr);
    EXPECT_EQ(missing.GetPicture(), nullptr);
    EXPECT_EQ(missing.GetWidth(), 0);
    EXPECT_EQ(file.CountResources(kResourceTypePict), 1) << "the resource stays in its file";
  }
  TbDisposeHandle(block);
}

}  // namespace

namespace {

TEST(VWmfData, AnswersAsTheKindDoesWithoutAMetafile) {
  VPictData pict;
  // The source picture is empty, so there is nothing to make a metafile from. HasData still
  // answers true, so callers must check GetData for null before using the metafile.
  VWmfData value(static_cast<const VImageData&>(pict));
  EXPECT_EQ(value.GetImageKind(), kImageKindWmf);
  EXPECT_TRUE(value.HasData());
  EXPECT_EQ(value.GetData(), nullptr);
  EXPECT_EQ(value.GetWidth(), 0);
  EXPECT_EQ(value.GetDataSize(), 0);
  EXPECT_EQ(value.Clone(), nullptr);
  TbHandle h = WrittenAsValue(value);
  // Twelve bytes in three big-endian numbers: value kind 10, image kind 3 and length 0, with no
  // data after them.
  const uint8_t written[] = {0, 0, 0, 10, 0, 0, 0, 3, 0, 0, 0, 0};
  ASSERT_EQ(TbGetHandleSize(h), 12);
  EXPECT_EQ(std::memcmp(*h, written, 12), 0);
  // The stream is given the handle's own block rather than a copy, so h is disposed of only after
  // the last read.
  VPtrStream in(*h, 12);
  in.OpenReading();
  in.SetByteOrder(kSetBigEndian, kSetLittleEndian);
  EXPECT_EQ(in.GetLong(), kValuePicture);
  EXPECT_EQ(ReadImageValue(in), nullptr) << "no value class is made for the kind";
  TbDisposeHandle(h);
}

}  // namespace
