// ChunkFields: the fields of one chunk of a stored form, read or written by the same calls so that
// an object's reader and writer cannot drift apart. Reading stops at the chunk's end: every call
// then answers false and changes nothing, which is how a short chunk leaves the later fields as
// the object had them. Writing appends in this program's byte order (little-endian) and always
// answers true. ChunkWriter frames chunks and 'FORM' groups; ChunkCursor walks the chunks of a group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kChunkGroup = TbFourCC("FORM");
constexpr int32_t kChunkPastEnd = -8;    // a chunk's data ended before a field the reader needed
constexpr int32_t kChunkNoMemory = -36;  // also: a chunk the reader does not know

class ChunkFields {
 public:
  // Reads `size` bytes at `data`, swapping words and longs when the stream is in the other order.
  ChunkFields(const uint8_t* data, int32_t size, bool swap) : fData(data), fSize(size), fSwap(swap) {}
  explicit ChunkFields(std::vector<uint8_t>* out) : fOut(out) {}

  bool Reading() const { return fOut == nullptr; }
  bool Swapped() const { return fSwap; }
  int32_t Left() const { return fSize - fAt; }

  bool Byte(uint8_t& v) { return Raw(&v, 1); }
  bool Flag(bool& v);
  bool Word(int16_t& v) { return Number(&v, 2); }
  bool Word(uint16_t& v) { return Number(&v, 2); }
  bool Long(int32_t& v) { return Number(&v, 4); }
  bool Long(uint32_t& v) { return Number(&v, 4); }
  bool Raw(void* p, int32_t n);
  // A length byte and its characters. The writer writes at most `longest`; the reader reads what
  // the length byte says (as much as the chunk holds) and keeps at most `longest`.
  bool PString(std::string& s, int32_t longest = 31);
  bool Skip(int32_t n);
  // Bytes to write or to read past.
  bool Zeros(int32_t n);

 private:
  bool Number(void* v, int32_t n);
  const uint8_t* fData = nullptr;
  int32_t fSize = 0;
  int32_t fAt = 0;
  bool fSwap = false;
  std::vector<uint8_t>* fOut = nullptr;
};

class ChunkWriter {
 public:
  std::vector<uint8_t>& Bytes() { return fOut; }
  // Opens a chunk; its fields are written through Fields() and its length set by End().
  void Begin(TbTypeCode id);
  ChunkFields Fields() { return ChunkFields(&fOut); }
  void End();
  void Chunk(TbTypeCode id, const std::vector<uint8_t>& data);
  void BeginGroup(TbTypeCode type);
  void EndGroup() { End(); }

 private:
  void PutLong(uint32_t v);
  std::vector<uint8_t> fOut;
  std::vector<size_t> fOpen;  // where each open chunk's length goes
};

struct ChunkHeader {
  int32_t id = 0;
  int32_t size = 0;
  const uint8_t* data = nullptr;
  int32_t subtype = 0;  // of a 'FORM' group
};

// The chunks of one group's data, in order. Next answers false at the end and on damage (a chunk
// whose length runs past the group), which Damaged() then tells.
class ChunkCursor {
 public:
  ChunkCursor(const uint8_t* data, int32_t size, bool swap) : fData(data), fSize(size), fSwap(swap) {}
  bool Next(ChunkHeader& chunk);
  bool Damaged() const { return fDamaged; }
  bool Swapped() const { return fSwap; }
  // The start of the next chunk, to go back to it.
  int32_t Mark() const { return fAt; }
  void Rewind(int32_t mark) { fAt = mark; }

 private:
  int32_t Read32(int32_t at) const;
  const uint8_t* fData;
  int32_t fSize;
  int32_t fAt = 0;
  bool fSwap;
  bool fDamaged = false;
};

// Tells the byte order of a stream from its first 'FORM' header: true when it is the other order.
// False in `*known` when the data begin with no 'FORM' at all.
bool StreamIsSwapped(const uint8_t* data, int32_t size, bool* known);
