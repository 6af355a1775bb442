// ChunkCoderLZSSExpand: the compact coder's expander. It writes straight into the destination,
// which holds the whole chunk, so the last 8 KB of output serve as the window; a distance that
// reaches before the start reads zeros, as an empty window would.
#include "language/commands/ChunkCoderLZSS.h"

#include <cstring>
#include <new>

#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/LzhBitStream.h"
#include "language/commands/LzhFormat.h"
#include "language/commands/LzhHuffman.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

// Decodes one chunk: Run reads items until the block's count is used up, then has ReadBlockHead
// replace the three code tables. A CompactCoder's expander memory holds one such object, tables
// included.
class LzssExpander {
 public:
  LzssExpander(const uint8_t* source, int32_t count) : fIn(source, count) {}

  int32_t Run(uint8_t* __restrict destination, int32_t expected);

 private:
  bool ReadBlockHead();
  bool ReadSmallCode(int32_t n, int32_t countBits, int32_t special, LzhDecodeTable& table);
  bool ReadLiteralCode();
  int32_t DecodeDistance(LzhBitReader& in) const;
  static void CopyMatch(uint8_t* destination, int32_t out, int32_t from, int32_t length, int32_t expected);

  LzhBitReader fIn;
  // Lengths of one small code at a time: the position code's overwrite the code-length code's,
  // which has done its work by then.
  uint8_t fSmallLength[kLzhCodeLengthSymbols];
  uint8_t fLiteralLength[kLzhLiteralOrLength];
  LzhDecodeTable fCodeLengths;
  LzhDecodeTable fLiterals;
  LzhDecodeTable fPositions;
};

// The reader is a local copy while the items are read, so that it stays in registers; the block
// heads, rare, read through the member.
int32_t LzssExpander::Run(uint8_t* __restrict destination, int32_t expected) {
  LzhBitReader in = fIn;
  uint32_t blockLeft = 0;  // the items left in the block
  int32_t out = 0;
  while (out < expected) {
    if (blockLeft == 0) {
      blockLeft = in.Get(16);
      // The head is read through fIn, so the reading position is handed over and then taken back;
      // without both copies, bits would be read twice.
      fIn = in;
      if (!ReadBlockHead()) return kCoderCannotFit;
      in = fIn;
    }
    --blockLeft;
    int32_t code = fLiterals.Decode(in);
    if (code < 0) return kCoderCannotFit;
    if (code < 256) {
      destination[out++] = uint8_t(code);
      continue;
    }
    int32_t length = code - kLzhLengthBase;
    int32_t distance = DecodeDistance(in);
    if (distance < 0) return kCoderCannotFit;
    if (length > expected - out) length = expected - out;
    // Distance 0 is the byte just before. Out 2 with distance 4 gives from -3, so a match of 5
    // writes 3 zeros and then copies 2 bytes from position 0.
    int32_t from = out - distance - 1;
    if (from < 0) {
      const int32_t zeros = -from < length ? -from : length;
      std::memset(destination + out, 0, size_t(zeros));
      out += zeros;
      from += zeros;
      length -= zeros;
    }
    CopyMatch(destination, out, from, length, expected);
    out += length;
  }
  return out;
}

// The match's bytes, from earlier output that may overlap what it writes. Eight at a time while
// each eight read lie wholly before the ones written, the last eight ending inside expected.
void LzssExpander::CopyMatch(uint8_t* destination, int32_t out, int32_t from, int32_t length, int32_t expected) {
  uint8_t* to = destination + out;
  const uint8_t* source = destination + from;
  // Whole eights may write up to 7 bytes past the match, a length of 10 writing 16; later items
  // overwrite the surplus, and the second test keeps it inside expected.
  if (out - from >= 8 && out + length + 8 <= expected) {
    for (int32_t done = 0; done < length; done += 8) std::memcpy(to + done, source + done, 8);
    return;
  }
  if (out - from == 1) {
    std::memset(to, *source, size_t(length));
    return;
  }
  // Forward order matters for a short gap: with a gap of 2, the bytes just written are read again
  // and the pair repeats.
  for (int32_t i = 0; i < length; ++i) to[i] = source[i];
}

// The order is a need as well as the stream's layout: ReadLiteralCode decodes its lengths with
// fCodeLengths, so that table must be built first.
bool LzssExpander::ReadBlockHead() {
  return ReadSmallCode(kLzhCodeLengthSymbols, kLzhCodeLengthCountBits, 3, fCodeLengths) &&
         ReadLiteralCode() &&
         ReadSmallCode(kLzhPositionClasses, kLzhPositionCountBits, -1, fPositions);
}

bool LzssExpander::ReadSmallCode(int32_t n, int32_t countBits, int32_t special, LzhDecodeTable& table) {
  int32_t count = int32_t(fIn.Get(countBits));
  // A count of 0 means that the code has a single symbol, whose number follows in place of any
  // lengths.
  if (count == 0) return table.SetSingle(int32_t(fIn.Get(countBits)), n);
  if (count > n) return false;
  int32_t i = 0;
  while (i < count) {
    int32_t length = int32_t(fIn.Peek16() >> 13);
    // Three ones open a longer length, and each further one adds 1 until a zero: 11110 is length
    // 8, in 5 bits. The loop can stop one past the limit, which the test after it rejects.
    if (length == 7) {
      uint32_t mask = 1u << 12;
      while ((fIn.Peek16() & mask) && length <= kLzhMaxCodeLength) {
        mask >>= 1;
        ++length;
      }
      if (length > kLzhMaxCodeLength) return false;
    }
    fIn.Skip(length < 7 ? 3 : length - 3);
    fSmallLength[i++] = uint8_t(length);
    if (i == special) {
      int32_t zeros = int32_t(fIn.Get(2));
      while (zeros-- > 0 && i < n) fSmallLength[i++] = 0;
    }
  }
  while (i < n) fSmallLength[i++] = 0;
  return table.Build(n, fSmallLength, kLzhSmallTableBits);
}

bool LzssExpander::ReadLiteralCode() {
  int32_t count = int32_t(fIn.Get(kLzhLiteralCountBits));
  if (count == 0) return fLiterals.SetSingle(int32_t(fIn.Get(kLzhLiteralCountBits)), kLzhLiteralOrLength);
  if (count > kLzhLiteralOrLength) return false;
  int32_t i = 0;
  while (i < count) {
    int32_t symbol = fCodeLengths.Decode(fIn);
    if (symbol < 0) return false;
    if (symbol > 2) {
      fLiteralLength[i++] = uint8_t(symbol - 2);
      continue;
    }
    int32_t run = symbol == 0 ? 1 : symbol == 1 ? int32_t(fIn.Get(4)) + 3 : int32_t(fIn.Get(kLzhLiteralCountBits)) + 20;
    // A run may pass count but not the end of the array, so it is checked before anything is
    // written.
    if (run > kLzhLiteralOrLength - i) return false;
    while (run-- > 0) fLiteralLength[i++] = 0;
  }
  while (i < kLzhLiteralOrLength) fLiteralLength[i++] = 0;
  return fLiterals.Build(kLzhLiteralOrLength, fLiteralLength, kLzhLiteralTableBits);
}

// The class is the distance's bit length, so its leading one is implied: class 4 with bits 101
// gives 8 + 5 = 13. Class 0 is distance 0, and a negative failure passes through.
int32_t LzssExpander::DecodeDistance(LzhBitReader& in) const {
  int32_t bits = fPositions.Decode(in);
  if (bits <= 0) return bits;
  return int32_t(1u << (bits - 1)) + int32_t(in.Get(bits - 1));
}

}  // namespace

int32_t LzssExpanderSize() { return int32_t(sizeof(LzssExpander)); }

int32_t ExpandChunkLZSS(CompactCoder* coder, const uint8_t* source, int32_t count, uint8_t* destination,
                        int32_t expected) {
  if (expected <= 0) return 0;
  // The coder keeps the memory; only the object in it is built and destroyed for each chunk, so no
  // table carries over to the next.
  auto* expander = new (coder->expander) LzssExpander(source, count);
  int32_t produced = expander->Run(destination, expected);
  expander->~LzssExpander();
  return produced;
}

int32_t ExpandChunkLZSS(const uint8_t* source, int32_t count, uint8_t* destination, int32_t expected) {
  if (expected <= 0) return 0;
  void* memory = gDefaultMemoryMgr->NewPtr(LzssExpanderSize());
  if (!memory) return kCoderNoMemory;
  // Only expander is set, as the overload called below uses nothing else of the coder.
  CompactCoder coder;
  coder.expander = memory;
  int32_t produced = ExpandChunkLZSS(&coder, source, count, destination, expected);
  gDefaultMemoryMgr->DisposePtr(memory);
  return produced;
}
