/*
 * Checks the chunk functions and the CIFF_File class by writing small files into memory handles
 * and reading them back. Writing nests in a fixed order: open the stream, start a group, put a
 * chunk header, write bytes, end the chunk, end the group, close the top. Reading opens an inner
 * context for a FORM and asks for chunk headers until the end of the group; the walking tests get
 * there through a callback. Expected files are spelled out byte by byte, so byte order and sizes
 * are checked along with the return codes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/values/ByteSwap.h"
#include "toolbox/streams/CIFF_File.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/VSharedUniString.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int32_t kText = int32_t(TbFourCC("TEXT"));
constexpr int32_t kDemo = int32_t(TbFourCC("DEMO"));

std::string Bytes(TbHandle h) { return std::string(*h, size_t(TbGetHandleSize(h))); }

TbHandle HandleOf(const std::string& bytes) {
  TbHandle h = NewMemHandle(int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// Copies the number as it lies in memory, so the result is little-endian only on a little-endian
// host; there 3 gives the bytes 03 00 00 00.
std::string LE32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string BE32(int32_t v) {
  // The swap works on the by-value parameter, so the caller's number stays as it was; 14 comes out
  // as 00 00 00 0E.
  SwapBytes32(&v);
  return LE32(v);
}

// A FORM 'DEMO' holding one TEXT chunk of three bytes whose size is written at its end.
TbHandle WriteDemo() {
  TbHandle h = NewMemHandle(0);
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  IFFContext top, form;
  EXPECT_EQ(IFFOpenWrite(stream, &top, kIFFSizeUnknown), 0);
  EXPECT_EQ(IFFStartWriteGroup(&top, int32_t(kIFFForm), kIFFSizeUnknown, kDemo, &form), 0);
  EXPECT_EQ(IFFPutChunkHeader(&form, kText, kIFFSizeUnknown), 0);
  EXPECT_EQ(IFFWriteBytes(&form, "abc", 3), 0);
  EXPECT_EQ(IFFPutChunkEnd(&form), 0);
  EXPECT_EQ(IFFEndWriteGroup(&form), 0);
  EXPECT_EQ(IFFCloseWriteGroup(&top), 0);
  CloseChunkStream(stream);
  return h;
}

TEST(IFFChunks, SizesAreWrittenBackAndOddChunksPadded) {
  TbHandle h = WriteDemo();
  // The FORM's 16 counts the subtype (4), the TEXT header (8), the three letters and the pad byte.
  // The TEXT size stays 3: padding counts for the group around a chunk, not for the chunk itself.
  std::string expected = LE32(int32_t(kIFFForm)) + LE32(16) + LE32(kDemo) + LE32(kText) + LE32(3) + "abc" +
                         std::string(1, '\0');
  EXPECT_EQ(Bytes(h), expected) << "the identifiers in host order: the bytes MROF";
  EXPECT_EQ(Bytes(h).substr(0, 4), "MROF");
  DisposeMemHandle(h);
}

struct Seen {
  std::vector<int32_t> ids;
  std::string data;
};
// IFFClient is given plain functions, which carry no state of their own, so OnForm finds its
// record here. It must be set before a walk that uses OnForm.
Seen* gSeen = nullptr;

int32_t OnForm(IFFContext* context) {
  gSeen->ids.push_back(context->subtype);
  IFFContext inner;
  if (int32_t r = IFFOpenReadGroup(context, &inner)) return r;
  int32_t id;
  // Zero and negative answers end the loop. The end of the group is the expected one and becomes
  // 0; another code is returned as the result.
  while ((id = IFFGetFormChunkHeader(&inner)) > 0) {
    gSeen->ids.push_back(id);
    // Room for 16 bytes; the chunks of these tests hold 3 and 2.
    char buffer[16] = {};
    if (IFFReadChunkBytes(&inner, buffer, inner.size) == 0) gSeen->data += std::string(buffer, size_t(inner.size));
  }
  IFFCloseReadGroup(&inner);
  return id == kIFFEndOfGroup ? 0 : id;
}

TEST(IFFChunks, ReadingInEitherByteOrder) {
  const IFFClient client{nullptr, nullptr, OnForm, nullptr};
  Seen seen;
  gSeen = &seen;
  TbHandle h = WriteDemo();
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  EXPECT_EQ(IFFWalkChunks(stream, &client), 0);
  FreeChunkStream(stream);
  EXPECT_EQ(seen.ids, (std::vector<int32_t>{kDemo, kText}));
  EXPECT_EQ(seen.data, "abc");
  DisposeMemHandle(h);
  // gSeen still points at this object, so emptying it keeps the first file's ids and text out of
  // the second comparison.
  seen = Seen{};
  // 14 is the subtype (4), the chunk header (8) and two letters; an even chunk takes no pad byte.
  // Identifiers stand in reading order here and sizes have their high byte first, yet the callback
  // must see the same id values as before.
  TbHandle standard = HandleOf("FORM" + BE32(14) + "DEMO" + "TEXT" + BE32(2) + "xy");
  stream = NewChunkStreamOnHandle(standard, 0);
  EXPECT_EQ(IFFWalkChunks(stream, &client), 0);
  FreeChunkStream(stream);
  EXPECT_EQ(seen.ids, (std::vector<int32_t>{kDemo, kText}));
  EXPECT_EQ(seen.data, "xy");
  DisposeMemHandle(standard);
  gSeen = nullptr;
}

int32_t ReadOf(const std::string& bytes) {
  TbHandle h = HandleOf(bytes);
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  // With no callbacks set, the answer comes from the walk alone.
  const IFFClient client{nullptr, nullptr, nullptr, nullptr};
  int32_t r = IFFWalkChunks(stream, &client);
  FreeChunkStream(stream);
  DisposeMemHandle(h);
  return r;
}

TEST(IFFChunks, DamagedAndForeignFiles) {
  // Seven bytes are fewer than the eight of one chunk header.
  EXPECT_EQ(ReadOf("MROF123"), kIFFNotIFF);
  EXPECT_EQ(ReadOf(LE32(kText) + LE32(2) + "ab"), kIFFNotIFF) << "a plain data chunk at the top";
  // The header claims 40 bytes, but only the four of the subtype follow it.
  TbHandle h = HandleOf(LE32(int32_t(kIFFForm)) + LE32(40) + LE32(kDemo));
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  IFFContext top;
  ASSERT_EQ(IFFOpenRead(stream, &top, nullptr), 0);
  EXPECT_EQ(IFFGetChunkHeader(&top), kIFFDamaged);
  EXPECT_EQ(top.size, 4) << "cut to what is left";
  FreeChunkStream(stream);
  DisposeMemHandle(h);
}

TEST(IFFChunks, WritingRules) {
  TbHandle h = NewMemHandle(0);
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  IFFContext top, form;
  ASSERT_EQ(IFFOpenWrite(stream, &top, kIFFSizeUnknown), 0);
  EXPECT_EQ(IFFPutChunkHeader(&top, kText, 4), kIFFRuleBroken) << "a data chunk at the top level";
  EXPECT_EQ(IFFOpenWrite(stream, &top, 7), kIFFRuleBroken) << "an odd bound";
  ASSERT_EQ(IFFOpenWrite(stream, &top, kIFFSizeUnknown), 0);
  ASSERT_EQ(IFFStartWriteGroup(&top, int32_t(kIFFForm), kIFFSizeUnknown, kDemo, &form), 0);
  // With a size given, the bytes are counted against it: 8 fit in 10, 3 more would make 11. The
  // refused write adds nothing, so the end of the chunk still finds 8.
  ASSERT_EQ(IFFPutChunkHeader(&form, kText, 10), 0);
  EXPECT_EQ(IFFPutChunkHeader(&form, kText, 2), kIFFRuleBroken) << "a chunk is open";
  EXPECT_EQ(IFFWriteBytes(&form, "12345678", 8), 0);
  EXPECT_EQ(IFFWriteBytes(&form, "abc", 3), kIFFRuleBroken) << "past the known size";
  EXPECT_EQ(IFFPutChunkEnd(&form), kIFFRuleBroken) << "8 of 10 bytes";
  EXPECT_EQ(IFFPutChunk(&form, kText, kIFFSizeUnknown, "x"), kIFFRuleBroken);
  FreeChunkStream(stream);
  DisposeMemHandle(h);
}

TEST(IFFChunks, ReadingPastTheChunkAnswersMinus8) {
  TbHandle h = HandleOf(LE32(int32_t(kIFFForm)) + LE32(18) + LE32(kDemo) + LE32(kText) + LE32(6) + "abcdef");
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  IFFContext top, inner;
  ASSERT_EQ(IFFOpenRead(stream, &top, nullptr), 0);
  ASSERT_EQ(IFFGetChunkHeader(&top), int32_t(kIFFForm));
  ASSERT_EQ(IFFOpenReadGroup(&top, &inner), 0);
  ASSERT_EQ(IFFGetChunkHeader(&inner), kText);
  char buffer[10];
  // Asking for 10 of 6 bytes is refused as a whole, with no partial read counted. The next header
  // call then steps over the six unread bytes and meets the end of the group.
  EXPECT_EQ(IFFReadChunkBytes(&inner, buffer, 10), kIFFChunkTooShort);
  EXPECT_EQ(inner.bytesSoFar, 0);
  EXPECT_EQ(IFFGetChunkHeader(&inner), kIFFEndOfGroup);
  FreeChunkStream(stream);
  DisposeMemHandle(h);
}

class Document : public CIFF_File {
 public:
  using CIFF_File::CIFF_File;
  // Runs for the FORM during ReadFile. The items must be read in the order the test below writes
  // them, and each read runs only after the one before gave 0, so the first error is the result.
  int32_t OnForm(IFFContext& context) override {
    IFFContext inner;
    if (int32_t r = OpenReadGroup(context, inner)) return r;
    if (GetChunkHeader(inner) != kText) return -100;
    int32_t r = ReadString(inner, fText);
    if (r == 0) r = ReadSharedString(inner, fShared);
    // The 4 is a count of bytes, the size of one int32_t.
    if (r == 0) r = ReadLongs(inner, &fNumber, 4);
    // Reached after a failed read too.
    CloseReadGroup(inner);
    return r;
  }
  VText fText;
  VSharedUniString fShared;
  int32_t fNumber = 0;
};

TEST(CIFFFile, StringItemsAfterAPrefix) {
  TbHandle h = nullptr;
  {
    // Each stream lives in its own block, so the writing one is gone before the handle is opened
    // for reading. The handle starts as null, and the stream supplies one through the pointer.
    VHandleStream stream(&h);
    ASSERT_EQ(stream.OpenWriting(), 0);
    stream.PutLong(0x11223344);
    CIFF_File writer(stream);
    // Skips the four bytes of the number just put; the reader below must use the same start.
    writer.SetStart(4);
    IFFContext top, form;
    ASSERT_EQ(writer.OpenWrite(top, kIFFSizeUnknown), 0);
    ASSERT_EQ(writer.StartWriteGroup(top, int32_t(kIFFForm), kIFFSizeUnknown, kDemo, form), 0);
    ASSERT_EQ(writer.PutChunkHeader(form, kText, kIFFSizeUnknown), 0);
    VText text;
    text.FromUniCString(u"caf\u00E9");
    EXPECT_EQ(writer.WriteString(form, text), 0);
    EXPECT_EQ(writer.WriteSharedString(form, VSharedUniString(u"xyz")), 0);
    EXPECT_EQ(writer.WriteLong(form, 77), 0);
    EXPECT_EQ(writer.PutChunkEnd(form), 0);
    EXPECT_EQ(writer.EndWriteGroup(form), 0);
    EXPECT_EQ(writer.CloseWriteGroup(top), 0);
    stream.CloseWriting(true);
  }
  {
    VHandleStream stream(&h);
    ASSERT_EQ(stream.OpenReading(), 0);
    auto* document = new Document(stream);
    document->SetStart(4);
    EXPECT_EQ(document->ReadFile(), 0);
    EXPECT_EQ(document->fText.GetLength(), 4);
    // Positions count from 1, so 4 is the last of the four characters.
    EXPECT_EQ(document->fText.GetUniChar(4), u'\u00E9');
    EXPECT_EQ(std::u16string(document->fShared.GetText()), u"xyz");
    EXPECT_EQ(document->fNumber, 77);
    CIFF_File* base = document;
    delete base;  // through the base: the reader's members are destroyed too
  }
  DisposeMemHandle(h);
}

}  // namespace
