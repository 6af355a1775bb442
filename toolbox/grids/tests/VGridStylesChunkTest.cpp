// The chunk forms of the style records, written into a group in memory and read back: every field
// comes back, the font's chunk is always 12 bytes, an older format chunk keeps the check box's title,
// and a damaged string count is refused without reading past the chunk.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "toolbox/grids/VGridStyles.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int32_t kGroupKind = int32_t(TbFourCC("TEST"));

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

std::string Std(const VString& text) {
  std::string out;
  for (int32_t i = 1; i <= text.GetLength(); ++i) out += char(text.GetUniChar(i));
  return out;
}

// A FORM holding what write puts into it.
TbHandle Written(const std::function<int32_t(IFFContext*)>& write) {
  // Begins with an empty handle that the stream enlarges as it is written; the final size is not
  // known beforehand, which is why the sizes are passed as unknown.
  TbHandle h = NewMemHandle(0);
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  IFFContext top, form;
  EXPECT_EQ(IFFOpenWrite(stream, &top, kIFFSizeUnknown), 0);
  EXPECT_EQ(IFFStartWriteGroup(&top, int32_t(kIFFForm), kIFFSizeUnknown, kGroupKind, &form), 0);
  EXPECT_EQ(write(&form), 0);
  // The groups are closed from the inside out, the FORM before the top level, and the stream after
  // both.
  EXPECT_EQ(IFFEndWriteGroup(&form), 0);
  EXPECT_EQ(IFFCloseWriteGroup(&top), 0);
  CloseChunkStream(stream);
  // The handle outlives the stream, and the caller has to dispose of it.
  return h;
}

// Reads the first chunk of the FORM with read; its code and size come back too.
int32_t ReadFirst(TbHandle h, const std::function<int32_t(IFFContext*)>& read, int32_t* id = nullptr,
                  int32_t* size = nullptr) {
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  IFFContext top, inner;
  EXPECT_EQ(IFFOpenRead(stream, &top, nullptr), 0);
  // The header of the FORM has to be read before its group can be opened, and the header of the
  // inner chunk before its contents.
  EXPECT_EQ(IFFGetChunkHeader(&top), int32_t(kIFFForm));
  EXPECT_EQ(IFFOpenReadGroup(&top, &inner), 0);
  const int32_t got = IFFGetChunkHeader(&inner);
  if (id) *id = got;
  // Noted before read runs, because read is given the same context and consumes the chunk.
  if (size) *size = inner.size;
  const int32_t answer = read(&inner);
  FreeChunkStream(stream);
  return answer;
}

TEST(VGridStylesChunk, EveryRecordComesBackWhole) {
  VGridColor color;
  // The two colours differ, and one is -1, so exchanged fields or a lost sign would show.
  color.SetColors(0x102030, -1);
  VGridFont font;
  font.SetStyleSheet(4);
  font.SetFontNumber(7);
  font.SetSize(14);
  font.SetBold(true);
  font.SetUnderline(true);
  font.SetAlignment(3);
  font.SetColor(0xFF8800);
  VGridFormat format;
  format.SetTextFormat(Text("###"));
  format.SetNumberFormat(Text("0.00"));
  format.SetDateFormat(4);
  format.SetTimeFormat(2);
  format.SetPictureFormat(3);
  format.SetBooleanDisplay(VGridFormat::kBooleanAsCheckBox);
  format.SetTrueText(Text("Yes"));
  // An empty text among filled ones checks that a count of 0 does not shift the fields after it.
  format.SetFalseText(Text(""));
  format.SetCheckBoxTitle(Text("Done"));
  // The write and read functions refer to the local records above. Size is what the chunk's header
  // must say, with -1 for the format, whose length depends on its texts.
  struct Case {
    int32_t code;
    std::function<int32_t(IFFContext*)> write, read;
    std::function<bool()> same;
    int32_t size;  // -1: any
  } cases[] = {
      {int32_t(TbFourCC("GCLR")), [&](IFFContext* c) { return color.WriteChunk(c); },
       [&](IFFContext* c) {
         VGridColor back;
         const int32_t r = back.ReadChunk(c);
         // The record read back takes the place of the original when the two are equal; otherwise
         // a default record does. The same function then fails on the default values, so one check
         // covers the comparison and the contents.
         color = back == color ? back : VGridColor();
         return r;
       },
       [&] { return color.GetEvenRowColor() == 0x102030 && color.GetOddRowColor() == -1; }, 8},
      {int32_t(TbFourCC("GFON")), [&](IFFContext* c) { return font.WriteChunk(c); },
       [&](IFFContext* c) {
         VGridFont back;
         const int32_t r = back.ReadChunk(c);
         font = back == font ? back : VGridFont();
         return r;
       },
       [&] { return font.GetAlignment() == 3 && font.GetSize() == 14 && font.IsUnderline(); }, 12},
      {int32_t(TbFourCC("GFOR")), [&](IFFContext* c) { return format.WriteChunk(c); },
       [&](IFFContext* c) {
         VGridFormat back;
         const int32_t r = back.ReadChunk(c);
         format = back == format ? back : VGridFormat();
         return r;
       },
       [&] {
         VStr<255> title;
         format.GetCheckBoxTitle(title);
         return Std(title) == "Done" && format.GetDateFormat() == 4;
       },
       -1},
  };
  for (const Case& c : cases) {
    // Shows the four bytes of the chunk's code in a failure message, in the order this machine
    // stores them.
    SCOPED_TRACE(std::string(reinterpret_cast<const char*>(&c.code), 4));
    TbHandle h = Written(c.write);
    int32_t id = 0, size = 0;
    EXPECT_EQ(ReadFirst(h, c.read, &id, &size), 0);
    EXPECT_EQ(id, c.code);
    if (c.size >= 0) EXPECT_EQ(size, c.size);
    EXPECT_TRUE(c.same()) << "the record read back equals the one written";
    DisposeMemHandle(h);
  }
}

TEST(VGridStylesChunk, AnOlderFormatChunkKeepsTheTitleAndADamagedCountIsRefused) {
  // An older writer: the format's fields up to the false text, no title.
  const auto text = [](IFFContext* c, const char* s) {
    // A text is a four-byte count followed by 16-bit characters and an ending zero that the count
    // leaves out. "#" takes 4 + 2 + 2 = 8 bytes, while an empty text is the count alone.
    const int32_t count = int32_t(std::strlen(s));
    int32_t r = IFFWriteBytes(c, &count, 4);
    for (int32_t i = 0; r == 0 && count > 0 && i <= count; ++i) {
      const uint16_t ch = i < count ? uint16_t(s[i]) : 0;
      r = IFFWriteBytes(c, &ch, 2);
    }
    return r;
  };
  TbHandle older = Written([&](IFFContext* c) {
    const uint8_t bytes[4] = {2, 2, 2, 1};
    int32_t r = IFFPutChunkHeader(c, int32_t(TbFourCC("GFOR")), kIFFSizeUnknown);
    if (!r) r = text(c, "#");
    if (!r) r = text(c, "");
    if (!r) r = IFFWriteBytes(c, bytes, 4);
    if (!r) r = text(c, "On");
    if (!r) r = text(c, "Off");
    // The chunk ends directly after the false text, so a reader has to notice that nothing is left
    // for a title.
    return r ? r : IFFPutChunkEnd(c);
  });
  VGridFormat format;
  // The title is set before reading; that it survives shows the reader leaves a field without data
  // as it was.
  format.SetCheckBoxTitle(Text("Kept"));
  EXPECT_EQ(ReadFirst(older, [&](IFFContext* c) { return format.ReadChunk(c); }), 0);
  VStr<255> read;
  format.GetCheckBoxTitle(read);
  EXPECT_EQ(Std(read), "Kept");
  // "Off" is the last text in the chunk, so finding it shows that the fields before it were read
  // in step.
  format.GetFalseText(read);
  EXPECT_EQ(Std(read), "Off");
  DisposeMemHandle(older);
  // A count larger than the chunk, or negative, is refused before anything is read for it.
  for (const int32_t count : {1 << 30, -5, 3}) {
    SCOPED_TRACE(count);
    TbHandle damaged = Written([&](IFFContext* c) {
      int32_t r = IFFPutChunkHeader(c, int32_t(TbFourCC("GFOR")), kIFFSizeUnknown);
      // Two bytes follow the count. A count of 3 would need at least six, so it fails just like
      // the huge and the negative one.
      if (!r) r = IFFWriteBytes(c, &count, 4);
      if (!r) r = IFFWriteBytes(c, "ab", 2);
      return r ? r : IFFPutChunkEnd(c);
    });
    VGridFormat target;
    EXPECT_EQ(ReadFirst(damaged, [&](IFFContext* c) { return target.ReadChunk(c); }), kIFFChunkTooShort);
    DisposeMemHandle(damaged);
  }
}

}  // namespace
