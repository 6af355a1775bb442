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

class LzssExpander {
 public:
  LzssExpander(const uint8_t* source, int32_t count) : fIn(source, count) {}

  int32_t Run(uint8_t* destination, int32_t expected);

 private:
  bool ReadBlockHead();
  bool ReadSmallCode(int32_t n, int32_t countBits, int32_t special, LzhDecodeTable& table);
  bool ReadLiteralCode();
  int32_t DecodeDistance();

  LzhBitReader fIn;
  uint16_t fBlockLeft = 0;
  uint8_t fSmallLength[kLzhCodeLengthSymbols];
  uint8_t fLiteralLength[kLzhLiteralOrLength];
  LzhDecodeTable fCodeLengths;
  LzhDecodeTable fLiterals;
  LzhDecodeTable fPositions;
};

int32_t LzssExpander::Run(uint8_t* destination, int32_t expected) {
  int32_t out = 0;
  while (out < expected) {
    if (fBlockLeft == 0) {
      fBlockLeft = uint16_t(fIn.Get(16));
      if (!ReadBlockHead()) return kCoderCannotFit;
    }
    --fBlockLeft;
    int32_t code = fLiterals.Decode(fIn);
    if (code < 0) return kCoderCannotFit;
    if (code < 256) {
      destination[out++] = uint8_t(code);
      continue;
    }
    int32_t length = code - kLzhLengthBase;
    int32_t distance = DecodeDistance();
    if (distance < 0) return kCoderCannotFit;
    if (length > expected - out) length = expected - out;
    int32_t from = out - distance - 1;
    for (; from < 0 && length > 0; ++from, --length) destination[out++] = 0;
    for (; length > 0; --length) destination[out++] = destination[from++];
  }
  return out;
}

bool LzssExpander::ReadBlockHead() {
  return ReadSmallCode(kLzhCodeLengthSymbols, kLzhCodeLengthCountBits, 3, fCodeLengths) &&
         ReadLiteralCode() &&
         ReadSmallCode(kLzhPositionClasses, kLzhPositionCountBits, -1, fPositions);
}

bool LzssExpander::ReadSmallCode(int32_t n, int32_t countBits, int32_t special, LzhDecodeTable& table) {
  int32_t count = int32_t(fIn.Get(countBits));
  if (count == 0) return table.SetSingle(int32_t(fIn.Get(countBits)), n);
  if (count > n) return false;
  int32_t i = 0;
  while (i < count) {
    int32_t length = int32_t(fIn.Peek16() >> 13);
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
    if (run > kLzhLiteralOrLength - i) return false;
    while (run-- > 0) fLiteralLength[i++] = 0;
  }
  while (i < kLzhLiteralOrLength) fLiteralLength[i++] = 0;
  return fLiterals.Build(kLzhLiteralOrLength, fLiteralLength, kLzhLiteralTableBits);
}

int32_t LzssExpander::DecodeDistance() {
  int32_t bits = fPositions.Decode(fIn);
  if (bits <= 0) return bits;
  return int32_t(1u << (bits - 1)) + int32_t(fIn.Get(bits - 1));
}

}  // namespace

int32_t LzssExpanderSize() { return int32_t(sizeof(LzssExpander)); }

int32_t ExpandChunkLZSS(CompactCoder* coder, const uint8_t* source, int32_t count, uint8_t* destination,
                        int32_t expected) {
  if (expected <= 0) return 0;
  auto* expander = new (coder->expander) LzssExpander(source, count);
  int32_t produced = expander->Run(destination, expected);
  expander->~LzssExpander();
  return produced;
}

int32_t ExpandChunkLZSS(const uint8_t* source, int32_t count, uint8_t* destination, int32_t expected) {
  if (expected <= 0) return 0;
  void* memory = gDefaultMemoryMgr->NewPtr(LzssExpanderSize());
  if (!memory) return kCoderNoMemory;
  CompactCoder coder;
  coder.expander = memory;
  int32_t produced = ExpandChunkLZSS(&coder, source, count, destination, expected);
  gDefaultMemoryMgr->DisposePtr(memory);
  return produced;
}
