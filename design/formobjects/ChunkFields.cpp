/*
 * Reads or writes chunk fields through one set of calls, and builds and walks the chunks around
 * them. A ChunkFields has either a bounded input or an output vector, and its values pass through
 * Raw, which checks the bounds when reading. ChunkWriter leaves a blank length at Begin and fills
 * it at End, so the two must be paired, innermost first. ChunkCursor reads the same layout back.
 */
#include "design/formobjects/ChunkFields.h"

#include <algorithm>
#include <cstring>

bool ChunkFields::Raw(void* p, int32_t n) {
  if (n < 0) return false;
  if (fOut) {
    const auto* bytes = static_cast<const uint8_t*>(p);
    fOut->insert(fOut->end(), bytes, bytes + n);
    return true;
  }
  if (Left() < n) return false;
  if (n > 0) std::memcpy(p, fData + fAt, size_t(n));
  fAt += n;
  return true;
}

bool ChunkFields::Number(void* v, int32_t n) {
  if (fOut) return Raw(v, n);
  // Room for the widest number, so n must not exceed 4.
  uint8_t bytes[4];
  if (!Raw(bytes, n)) return false;
  if (fSwap) std::reverse(bytes, bytes + n);
  std::memcpy(v, bytes, size_t(n));
  return true;
}

bool ChunkFields::Flag(bool& v) {
  uint8_t b = v ? 1 : 0;
  if (!Byte(b)) return false;
  v = b != 0;
  return true;
}

bool ChunkFields::PString(std::string& s, int32_t longest) {
  if (fOut) {
    const size_t n = std::min(s.size(), size_t(longest));
    uint8_t length = uint8_t(n);
    Raw(&length, 1);
    return Raw(s.data(), int32_t(n));
  }
  uint8_t length;
  if (!Byte(length)) return false;
  const int32_t n = std::min<int32_t>(length, Left());
  std::string read(size_t(n), '\0');
  Raw(read.data(), n);
  // Characters beyond `longest` are dropped but already read past: a length of 40 with `longest`
  // 31 keeps 31 and still leaves the next field in place.
  s = read.substr(0, size_t(std::min(n, longest)));
  return n == length;
}

bool ChunkFields::Skip(int32_t n) {
  // Skip and Zeros hand over to each other by mode, so either call suits both directions.
  if (fOut) return Zeros(n);
  if (n < 0 || Left() < n) return false;
  fAt += n;
  return true;
}

bool ChunkFields::Zeros(int32_t n) {
  if (!fOut) return Skip(n);
  fOut->insert(fOut->end(), size_t(std::max(n, 0)), uint8_t(0));
  return true;
}

void ChunkWriter::PutLong(uint32_t v) {
  for (int i = 0; i < 4; ++i) fOut.push_back(uint8_t(v >> (8 * i)));
}

void ChunkWriter::Begin(TbTypeCode id) {
  PutLong(uint32_t(id));
  // An index and not a pointer, since the vector may move as it grows.
  fOpen.push_back(fOut.size());
  PutLong(0);
}

void ChunkWriter::End() {
  if (fOpen.empty()) return;
  const size_t at = fOpen.back();
  fOpen.pop_back();
  const uint32_t size = uint32_t(fOut.size() - at - 4);
  for (int i = 0; i < 4; ++i) fOut[at + size_t(i)] = uint8_t(size >> (8 * i));
  // The pad byte is not counted in this chunk's length, but an enclosing group counts it: 5 data
  // bytes give length 5 and occupy 6.
  if (size & 1) fOut.push_back(0);
}

void ChunkWriter::Chunk(TbTypeCode id, const std::vector<uint8_t>& data) {
  Begin(id);
  fOut.insert(fOut.end(), data.begin(), data.end());
  End();
}

void ChunkWriter::BeginGroup(TbTypeCode type) {
  Begin(kChunkGroup);
  PutLong(uint32_t(type));
}

int32_t ChunkCursor::Read32(int32_t at) const {
  uint8_t b[4];
  std::memcpy(b, fData + at, 4);
  if (fSwap) std::reverse(b, b + 4);
  int32_t v;
  std::memcpy(&v, b, 4);
  return v;
}

bool ChunkCursor::Next(ChunkHeader& chunk) {
  if (fDamaged || fSize - fAt < 8) {
    // One byte left over passes as padding; 2 to 7 cannot hold a header and mean damage.
    fDamaged = fDamaged || (fSize - fAt > 0 && fSize - fAt < 8 && fSize - fAt != 1);
    return false;
  }
  chunk.id = Read32(fAt);
  chunk.size = Read32(fAt + 4);
  const int64_t left = int64_t(fSize) - fAt - 8;
  if (chunk.size < 0 || chunk.size > left) {
    fDamaged = true;
    return false;
  }
  chunk.data = fData + fAt + 8;
  chunk.subtype = 0;
  if (chunk.id == int32_t(kChunkGroup)) {
    if (chunk.size < 4) {
      fDamaged = true;
      return false;
    }
    chunk.subtype = Read32(fAt + 8);
    chunk.data += 4;
  }
  const int64_t next = int64_t(fAt) + 8 + chunk.size + (chunk.size & 1);
  fAt = int32_t(std::min<int64_t>(next, fSize));
  // Done only after the step to the next chunk, which needs the stored size: a group of size 10
  // moves the cursor 18 bytes and reports 6 bytes of data after its subtype.
  if (chunk.id == int32_t(kChunkGroup)) chunk.size -= 4;
  return true;
}

bool StreamIsSwapped(const uint8_t* data, int32_t size, bool* known) {
  *known = false;
  if (!data || size < 12) return false;
  uint32_t id;
  std::memcpy(&id, data, 4);
  if (id == uint32_t(kChunkGroup)) {
    *known = true;
    return false;
  }
  uint8_t b[4];
  std::memcpy(b, data, 4);
  std::reverse(b, b + 4);
  std::memcpy(&id, b, 4);
  *known = id == uint32_t(kChunkGroup);
  return *known;
}
