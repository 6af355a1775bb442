// ObjectStream: reading and writing chains of layout objects as chunks: the attribute chunks
// ('DRAW', 'FONT', 'SATT') that stand before the objects that use them, the object chunks, the
// trailers behind an object ('Thm#', 'DfSt', 'CCQ9') and a group's members in the 'FORM' group
// 'OBJG' behind it. The stored form's container reads its own chunks and hands the others here.
#pragma once

#include <cstdint>
#include <vector>

#include "design/formobjects/ChunkFields.h"
#include "design/formobjects/LayoutObjects.h"

constexpr TbTypeCode kMembersStream = TbFourCC("OBJG");
constexpr int16_t kStoredVersion = 3;
constexpr uint32_t kDefaultEvents = 0x9801F0;  // load, clicks, focus, keystrokes, data change

struct ObjectLoadContext {
  bool swap = false;
  DrawAttributes draw;
  FontAttributes font;
  bool hasEntry = false;
  std::vector<uint8_t> entry;
  int16_t version = kStoredVersion;
  LayoutEditor* editor = nullptr;
  int32_t depth = 0;
  ChunkCursor* cursor = nullptr;  // the stream, for what a group or a list box reads behind its chunk
  LayoutObject* lastRead = nullptr;
};

struct ObjectWriteContext {
  explicit ObjectWriteContext(ChunkWriter& w) : writer(w) {}
  ChunkWriter& writer;
  DrawAttributes draw;
  FontAttributes font;
  std::vector<int16_t> fonts;  // in order of first use
  void UseFont(int16_t number);
  void WriteDraw(const DrawAttributes& a);
  // A 'FONT' when the object's text attributes differ from the last written.
  void WriteFontFor(const FontAttributes& a);
};

// The 'DRAW' and 'FONT' fields.
bool DrawFields(ChunkFields& f, DrawAttributes& a);
bool FontFields(ChunkFields& f, FontAttributes& a);
void ReadDraw(const ChunkHeader& chunk, bool swap, DrawAttributes& a);
void ReadFont(const ChunkHeader& chunk, bool swap, FontAttributes& a);

// One chunk of an object stream: 1 when it was an attribute chunk, an object (appended to the chain
// of `first` and `last` under `holder`) or a trailer; 0 when it is none of those (the caller's own
// chunk); a negative error (-36 no memory, -8 damaged data) that ends the stream.
int32_t ReadStreamChunk(ObjectLoadContext& context, const ChunkHeader& chunk, LayoutObject*& first,
                        LayoutObject*& last, LayoutObject* holder);
// Writes a chain with each object's trailer; 0 or the first error.
int32_t WriteObjectChain(ObjectWriteContext& context, const LayoutObject* first);
