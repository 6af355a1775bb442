// ChunkCoderLZ3a: table entries hold positions in the data, or kStartText for the 18-byte text that
// every entry points at to begin with. A literal's position enters the table two items late (its
// bucket needs the two bytes that follow it), so the compressor reserves the slot at once and
// fills it when the expander can: both then advance the shared slot counter in the same order.
#include "language/commands/ChunkCoderLZ3a.h"

#include <cstring>

#include "language/commands/CommandLibraryCodes.h"
#include "toolbox/values/VAutoDispose.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

constexpr int32_t kTableLength = 4096;
constexpr int32_t kDepthMask = 7;
constexpr int32_t kFlagBytes = 4;
constexpr uint8_t kFlagCompress = 0;
constexpr uint8_t kFlagCopy = 1;
constexpr int32_t kMaxRawItem = 18;
// With this many bytes left, 16 items of at most 18 bytes each cannot exhaust the source, so Run
// need not recount what remains between them.
constexpr int32_t kMaxRawGroup = 16 * kMaxRawItem;
// The control word fills from above: it starts as 16 ones in the top half, each item shifts one
// flag down, and the top half reaches zero after 16 items.
constexpr uint32_t kTopWord = 0xFFFF0000;
constexpr uint32_t kFirstFlag = 0x10000;
constexpr int32_t kStartText = -1;
constexpr char kStartBytes[] = "123456789012345678";
constexpr int32_t kNoSlot = -1;

// The first table index of the bucket for the three bytes at p: a 9-bit hash times 8. Compressor
// and expander must compute it alike, or a copy item's index would name different text on each
// side.
inline int32_t BucketOf(const uint8_t* p) {
  uint32_t mixed = (uint32_t(p[0]) << 8) ^ (uint32_t(p[1]) << 4) ^ p[2];
  return int32_t(((40543u * mixed) >> 4) & 511) << 3;
}

inline const uint8_t* TextAt(const uint8_t* data, int32_t entry) {
  return entry == kStartText ? reinterpret_cast<const uint8_t*>(kStartBytes) : data + entry;
}

static_assert(sizeof(FastCoderWork::entries) / sizeof(int32_t) == kTableLength);

int32_t* StartTable(FastCoderWork* work) {
  for (int32_t& entry : work->entries) entry = kStartText;
  return work->entries;
}

// Runs a coder over a table of its own.
template <typename Coder>
int32_t WithOwnTable(Coder coder) {
  auto* work = reinterpret_cast<FastCoderWork*>(gDefaultMemoryMgr->NewPtr(int32_t(sizeof(FastCoderWork))));
  if (!work) return kCoderNoMemory;
  VAutoDispose guard(work, gDefaultMemoryMgr);
  int32_t length = 0;
  int32_t result = coder(work, &length);
  return result < 0 ? result : length;
}

class Compressor {
 public:
  Compressor(const uint8_t* source, int32_t count, uint8_t* destination, int32_t* table)
      : fSource(source), fCount(count), fDestination(destination), fTable(table) {}

  int32_t Run();

 private:
  void SearchedItem();
  // Run calls this directly for the last 17 bytes or fewer, leaving the table alone; no copy item
  // can follow them, so what the expander inserts there is never consulted.
  void LiteralItem() {
    *fOut++ = fSource[fPos++];
    // A one marks a copy and is already in place; a literal clears its flag before Run shifts it
    // down.
    fControl &= ~kFirstFlag;
  }
  void CloseFullControlWord();

  const uint8_t* fSource;
  int32_t fCount;
  uint8_t* fDestination;
  int32_t* fTable;
  uint8_t* fOut = nullptr;
  uint8_t* fControlAt = nullptr;
  uint32_t fControl = kTopWord;
  int32_t fPos = 0;
  int32_t fCycle = 0;
  int32_t fOneBack = kNoSlot;  // reserved slots of the literals one and two items back
  int32_t fTwoBack = kNoSlot;
};

int32_t Compressor::Run() {
  fDestination[0] = kFlagCompress;
  fDestination[1] = fDestination[2] = fDestination[3] = 0;
  fOut = fDestination + kFlagBytes;
  fControlAt = fOut;
  fOut += 2;
  const uint8_t* post = fDestination + fCount;
  for (;;) {
    // Checked before each group: 16 copies of 2 bytes plus the next control word add at most 34
    // bytes, the overrun that callers must leave. As fOut starts 6 bytes in, a source under 6
    // bytes is stored at once.
    if (fOut > post) {
      fDestination[0] = kFlagCopy;
      std::memcpy(fDestination + kFlagBytes, fSource, size_t(fCount));
      return fCount + kFlagBytes;
    }
    int32_t left = fCount - fPos;
    if (left == 0) break;
    int32_t items = left >= kMaxRawGroup ? 16 : 1;
    for (int32_t i = 0; i < items; ++i) {
      if (left >= kMaxRawItem)
        SearchedItem();
      else
        LiteralItem();
      fControl >>= 1;
    }
    CloseFullControlWord();
  }
  while (fControl & kTopWord) fControl >>= 1;
  // The shifts above bring a partial group's flags to the low end, where the expander starts:
  // after 5 items, 11 more shifts put them in bits 0 to 4.
  fControlAt[0] = uint8_t(fControl);
  fControlAt[1] = uint8_t(fControl >> 8);
  if (fControlAt + 2 == fOut) fOut -= 2;
  return int32_t(fOut - fDestination);
}

void Compressor::SearchedItem() {
  const uint8_t* here = fSource + fPos;
  int32_t index = BucketOf(here);
  int32_t bestLength = 0;
  int32_t bestEntry = 0;
  // A full-length match cannot be bettered; looking on would read past the item's last byte.
  for (int32_t d = 0; d <= kDepthMask && bestLength < kMaxRawItem; ++d) {
    const uint8_t* there = TextAt(fSource, fTable[index + d]);
    // A longer match must agree at this byte as well, so one comparison can spare the full count.
    if (there[bestLength] != here[bestLength]) continue;
    int32_t length = 0;
    while (length < kMaxRawItem && there[length] == here[length]) ++length;
    if (length > bestLength) {
      bestLength = length;
      bestEntry = d;
    }
  }
  // Slots within a bucket are replaced in turn by one counter that all buckets share; it advances
  // for each searched item, literal or copy.
  int32_t slot = index + fCycle;
  fCycle = (fCycle + 1) & kDepthMask;
  if (bestLength < 3) {
    // Filled only after the search above, because the expander can insert this position only once
    // it has read the present literal.
    if (fTwoBack != kNoSlot) fTable[fTwoBack] = fPos - 2;
    fTwoBack = fOneBack;
    fOneBack = slot;
    LiteralItem();
    return;
  }
  // The index's top four bits share a byte with the length less 3: entry 0xABC with length 5
  // becomes 0xA2, 0xBC.
  int32_t entry = index + bestEntry;
  *fOut++ = uint8_t(((entry & 0xF00) >> 4) | (bestLength - 3));
  *fOut++ = uint8_t(entry & 0xFF);
  // A copy supplies the bytes that the waiting literals lacked, so their slots can be filled now;
  // a lone waiting literal is in fOneBack.
  if (fOneBack != kNoSlot) {
    if (fTwoBack != kNoSlot) fTable[fTwoBack] = fPos - 2;
    fTable[fOneBack] = fPos - 1;
  }
  fOneBack = fTwoBack = kNoSlot;
  fTable[slot] = fPos;
  fPos += bestLength;
}

void Compressor::CloseFullControlWord() {
  if (fControl & kTopWord) return;
  fControlAt[0] = uint8_t(fControl);
  fControlAt[1] = uint8_t(fControl >> 8);
  fControlAt = fOut;
  fOut += 2;
  fControl = kTopWord;
}

// The expander proper: the bytes produced or kCoderCannotFit.
int32_t Expand(FastCoderWork* work, const uint8_t* source, int32_t count, uint8_t* destination, int32_t capacity) {
  if (count < kFlagBytes) return kCoderCannotFit;
  if (source[0] == kFlagCopy) {
    int32_t length = count - kFlagBytes;
    if (length > capacity) return kCoderCannotFit;
    std::memcpy(destination, source + kFlagBytes, size_t(length));
    return length;
  }
  int32_t* table = StartTable(work);
  const uint8_t* in = source + kFlagBytes;
  const uint8_t* end = source + count;
  int32_t out = 0;
  int32_t cycle = 0;
  int32_t literals = 0;
  uint32_t control = 1;  // 1: the flags of the last control word are used up
  auto insert = [&](int32_t slot, int32_t position) {
    table[slot + cycle] = position;
    cycle = (cycle + 1) & kDepthMask;
  };
  while (in != end) {
    if (control == 1) {
      if (end - in < 2) return kCoderCannotFit;
      // Bit 16 is a marker above the 16 flags; after 16 shifts it alone remains and control is 1
      // again.
      control = kFirstFlag | in[0] | uint32_t(in[1]) << 8;
      in += 2;
      if (in == end) break;
    }
    if (control & 1) {
      if (end - in < 2) return kCoderCannotFit;
      int32_t index = (in[0] & 0xF0) << 4 | in[1];
      int32_t length = (in[0] & 0x0F) + 3;
      in += 2;
      if (length > capacity - out) return kCoderCannotFit;
      // Read before the inserts below, since the compressor searched before it filled its slots.
      int32_t entry = table[index];
      if (entry == kStartText) {
        std::memcpy(destination + out, kStartBytes, size_t(length));
      } else {
        // Byte by byte and forward, since the text may overlap its copy: entry 10 at out 12 with
        // length 6 repeats two bytes three times.
        for (int32_t k = 0; k < length; ++k) destination[out + k] = destination[entry + k];
      }
      int32_t start = out;
      out += length;
      if (literals > 0) {
        int32_t r = start - literals;
        insert(BucketOf(destination + r), r);
        if (literals == 2) insert(BucketOf(destination + r + 1), r + 1);
        literals = 0;
      }
      // The copy's first three bytes hash to the bucket its index lies in, so the index gives the
      // bucket without hashing.
      insert(index & ~kDepthMask, start);
    } else {
      if (out >= capacity) return kCoderCannotFit;
      destination[out++] = *in++;
      // With three literals waiting, the oldest has all the bytes its hash needs; the other two
      // stay behind.
      if (++literals == 3) {
        insert(BucketOf(destination + out - 3), out - 3);
        literals = 2;
      }
    }
    control >>= 1;
  }
  return out;
}

}  // namespace

int32_t FastCompress(FastCoderWork* work, const uint8_t* source, int32_t length, uint8_t* destination,
                     int32_t capacity, int32_t* outputLength) {
  *outputLength = 0;
  if (length < 0 || capacity < length + kLZ3aOverrun) return kCoderCannotFit;
  *outputLength = Compressor(source, length, destination, StartTable(work)).Run();
  return 0;
}

int32_t CompressChunkLZ3a(const uint8_t* source, int32_t count, uint8_t* destination, int32_t capacity) {
  if (count < 0 || capacity < count + kLZ3aOverrun) return kCoderCannotFit;
  return WithOwnTable([&](FastCoderWork* work, int32_t* length) {
    return FastCompress(work, source, count, destination, capacity, length);
  });
}

int32_t ExpandChunkLZ3a(const uint8_t* source, int32_t count, uint8_t* destination, int32_t capacity) {
  // Too short for the flag field, so refused before a table is allocated.
  if (count < kFlagBytes) return kCoderCannotFit;
  return WithOwnTable([&](FastCoderWork* work, int32_t* length) {
    return FastExpand(work, source, count, destination, capacity, length);
  });
}

int32_t FastExpand(FastCoderWork* work, const uint8_t* coded, int32_t length, uint8_t* destination,
                   int32_t capacity, int32_t* outputLength) {
  *outputLength = 0;
  int32_t produced = Expand(work, coded, length, destination, capacity);
  if (produced < 0) return produced;
  *outputLength = produced;
  return 0;
}
