// ChunkCoderLZSSCompress: the compact coder's compressor. The whole chunk is in memory, so the
// match finder chains earlier positions by a hash of their first three bytes instead of sliding a
// window buffer. Matching is lazy by one position; items wait in a pending buffer, eight to a flag
// byte, until the buffer is nearly full, and are then sent as one block with its own codes.
#include "language/commands/ChunkCoderLZSS.h"

#include <cstring>

#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/LzhBitStream.h"
#include "language/commands/LzhFormat.h"
#include "language/commands/LzhHuffman.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

constexpr int32_t kHashBits = 15;
constexpr int32_t kHashSize = 1 << kHashBits;
constexpr int32_t kWindowMask = kLzhWindowSize - 1;
constexpr int32_t kMaxBack = kLzhWindowSize - 1;  // bytes back a match may start
constexpr int32_t kMaxChain = 128;
constexpr int32_t kGoodMatch = 32;  // after a match this long the next search looks less far
constexpr int32_t kPendingSize = 16384;
constexpr int32_t kPendingReserve = 24;  // room for one flag byte and eight matches
constexpr int32_t kPendingMinimum = 4 * kPendingReserve;

inline uint32_t HashOf(const uint8_t* p) {
  uint32_t three = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  return (three * 2654435761u) >> (32 - kHashBits);
}

inline int32_t BitLength(uint32_t value) {
  int32_t bits = 0;
  while (value) {
    value >>= 1;
    ++bits;
  }
  return bits;
}

inline int32_t CommonLength(const uint8_t* a, const uint8_t* b, int32_t limit) {
  int32_t length = 0;
  while (length + 8 <= limit) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + length, 8);
    std::memcpy(&y, b + length, 8);
    if (uint64_t diff = x ^ y) return length + (__builtin_ctzll(diff) >> 3);
    length += 8;
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

class LzssCompressor {
 public:
  LzssCompressor(const uint8_t* source, int32_t count, uint8_t* destination, int32_t capacity,
                 int32_t* finder, uint8_t* pending, int32_t pendingSize)
      : fSource(source), fCount(count), fOut(destination, capacity), fHead(finder),
        fPrev(finder + kHashSize), fPending(pending), fPendingSize(pendingSize) {
    std::memset(fHead, 0xFF, sizeof(int32_t) * kHashSize);
  }

  int32_t Run();

 private:
  void Insert(int32_t pos);
  int32_t FindMatch(int32_t pos, int32_t chain, int32_t* matchPos);
  void Output(uint32_t code, uint32_t distance);
  void SendBlock();
  // The literal code's lengths as symbols of the small code (each with the extra bits that follow
  // it, none when the count is 0), up to the last length that is not 0: emit(symbol, bits, value).
  template <typename Emit>
  void ForEachLengthSymbol(int32_t n, Emit emit) const;
  int32_t UsedLiteralLengths() const;
  void CountCodeLengthFrequencies();
  void WriteCodeLengths(int32_t n, int32_t countBits, int32_t special);
  void WriteLiteralCodeLengths();
  void EncodeCode(uint32_t code) { fOut.Put(fLiteralLength[code], fLiteralCode[code]); }
  void EncodeDistance(uint32_t distance);

  const uint8_t* fSource;
  int32_t fCount;
  LzhBitWriter fOut;
  int32_t* fHead;
  int32_t* fPrev;
  uint8_t* fPending;
  int32_t fPendingSize;
  int32_t fPendingPos = 0;
  int32_t fFlagPos = 0;
  uint8_t fFlagMask = 0;
  int32_t fItems = 0;

  uint16_t fLiteralFreq[kLzhLiteralOrLength] = {};
  uint16_t fPositionFreq[kLzhPositionClasses] = {};
  uint16_t fCodeLengthFreq[kLzhCodeLengthSymbols] = {};
  uint8_t fLiteralLength[kLzhLiteralOrLength];
  uint16_t fLiteralCode[kLzhLiteralOrLength];
  uint8_t fSmallLength[kLzhCodeLengthSymbols];  // code-length or position code, one at a time
  uint16_t fSmallCode[kLzhCodeLengthSymbols];
};

int32_t LzssCompressor::Run() {
  int32_t pos = 0;
  int32_t matchPos = 0;
  int32_t matchLength = FindMatch(0, kMaxChain, &matchPos);
  while (pos < fCount && !fOut.Full()) {
    int32_t lastLength = matchLength;
    int32_t lastPos = matchPos;
    ++pos;
    matchLength = FindMatch(pos, lastLength >= kGoodMatch ? kMaxChain / 4 : kMaxChain, &matchPos);
    if (matchLength > lastLength || lastLength < kLzhThreshold) {
      Output(fSource[pos - 1], 0);
      continue;
    }
    Output(uint32_t(lastLength + kLzhLengthBase), uint32_t(pos - lastPos - 2) & kWindowMask);
    for (int32_t k = 1; k < lastLength - 1; ++k) Insert(++pos);
    matchLength = FindMatch(++pos, kMaxChain, &matchPos);
  }
  if (!fOut.Full()) {
    SendBlock();
    fOut.Put(7, 0);
  }
  return fOut.Full() ? kCoderCannotFit : fOut.Written();
}

void LzssCompressor::Insert(int32_t pos) {
  if (fCount - pos < kLzhThreshold) return;
  uint32_t h = HashOf(fSource + pos);
  fPrev[pos & kWindowMask] = fHead[h];
  fHead[h] = pos;
}

// Inserts pos and answers the longest earlier match, cut to the bytes that remain; 0 below 3.
int32_t LzssCompressor::FindMatch(int32_t pos, int32_t chain, int32_t* matchPos) {
  int32_t remaining = fCount - pos;
  if (remaining < kLzhThreshold) return 0;
  int32_t limit = remaining < kLzhMaxMatch ? remaining : kLzhMaxMatch;
  uint32_t h = HashOf(fSource + pos);
  int32_t candidate = fHead[h];
  fPrev[pos & kWindowMask] = candidate;
  fHead[h] = pos;

  const uint8_t* here = fSource + pos;
  int32_t lowest = pos - kMaxBack;
  int32_t best = kLzhThreshold - 1;
  while (candidate >= 0 && candidate >= lowest && chain-- > 0) {
    const uint8_t* there = fSource + candidate;
    if (there[best] == here[best] && there[0] == here[0]) {
      int32_t length = CommonLength(there, here, limit);
      if (length > best) {
        best = length;
        *matchPos = candidate;
        if (length >= limit) break;
      }
    }
    candidate = fPrev[candidate & kWindowMask];
  }
  return best >= kLzhThreshold ? best : 0;
}

void LzssCompressor::Output(uint32_t code, uint32_t distance) {
  fFlagMask >>= 1;
  if (fFlagMask == 0) {
    fFlagMask = 0x80;
    if (fPendingPos >= fPendingSize - kPendingReserve) {
      SendBlock();
      fPendingPos = 0;
    }
    fFlagPos = fPendingPos++;
    fPending[fFlagPos] = 0;
  }
  fPending[fPendingPos++] = uint8_t(code);
  ++fLiteralFreq[code];
  ++fItems;
  if (code >= 256) {
    fPending[fFlagPos] |= fFlagMask;
    fPending[fPendingPos++] = uint8_t(distance >> 8);
    fPending[fPendingPos++] = uint8_t(distance);
    ++fPositionFreq[BitLength(distance)];
  }
}

void LzssCompressor::EncodeDistance(uint32_t distance) {
  int32_t bits = BitLength(distance);
  fOut.Put(fSmallLength[bits], fSmallCode[bits]);
  if (bits > 1) fOut.Put(bits - 1, distance & (0xFFFFu >> (17 - bits)));
}

void LzssCompressor::SendBlock() {
  int32_t root = MakeHuffmanTree(kLzhLiteralOrLength, fLiteralFreq, fLiteralLength, fLiteralCode);
  fOut.Put(16, uint32_t(fItems));
  if (root >= kLzhLiteralOrLength) {
    CountCodeLengthFrequencies();
    root = MakeHuffmanTree(kLzhCodeLengthSymbols, fCodeLengthFreq, fSmallLength, fSmallCode);
    if (root >= kLzhCodeLengthSymbols) {
      WriteCodeLengths(kLzhCodeLengthSymbols, kLzhCodeLengthCountBits, 3);
    } else {
      fOut.Put(kLzhCodeLengthCountBits, 0);
      fOut.Put(kLzhCodeLengthCountBits, uint32_t(root));
    }
    WriteLiteralCodeLengths();
  } else {
    fOut.Put(kLzhCodeLengthCountBits, 0);
    fOut.Put(kLzhCodeLengthCountBits, 0);
    fOut.Put(kLzhLiteralCountBits, 0);
    fOut.Put(kLzhLiteralCountBits, uint32_t(root));
  }
  root = MakeHuffmanTree(kLzhPositionClasses, fPositionFreq, fSmallLength, fSmallCode);
  if (root >= kLzhPositionClasses) {
    WriteCodeLengths(kLzhPositionClasses, kLzhPositionCountBits, -1);
  } else {
    fOut.Put(kLzhPositionCountBits, 0);
    fOut.Put(kLzhPositionCountBits, uint32_t(root));
  }

  int32_t pos = 0;
  uint32_t flags = 0;
  for (int32_t i = 0; i < fItems && !fOut.Full(); ++i) {
    flags = (i % 8 == 0) ? fPending[pos++] : flags << 1;
    if (flags & 0x80) {
      EncodeCode(fPending[pos] + 256u);
      EncodeDistance(uint32_t(fPending[pos + 1]) << 8 | fPending[pos + 2]);
      pos += 3;
    } else {
      EncodeCode(fPending[pos++]);
    }
  }
  std::memset(fLiteralFreq, 0, sizeof fLiteralFreq);
  std::memset(fPositionFreq, 0, sizeof fPositionFreq);
  fItems = 0;
}

int32_t LzssCompressor::UsedLiteralLengths() const {
  int32_t n = kLzhLiteralOrLength;
  while (n > 0 && fLiteralLength[n - 1] == 0) --n;
  return n;
}

// Runs of zero lengths: 1 or 2 are symbol 0 each, 3 to 18 symbol 1 with the run less 3 in 4 bits,
// 19 symbols 0 and 1 (with 15), longer symbol 2 with the run less 20; a length k is symbol k + 2.
template <typename Emit>
void LzssCompressor::ForEachLengthSymbol(int32_t n, Emit emit) const {
  int32_t i = 0;
  while (i < n) {
    int32_t k = fLiteralLength[i++];
    if (k != 0) {
      emit(k + 2, 0, 0u);
      continue;
    }
    int32_t run = 1;
    while (i < n && fLiteralLength[i] == 0) {
      ++i;
      ++run;
    }
    if (run <= 2) {
      for (int32_t r = 0; r < run; ++r) emit(0, 0, 0u);
    } else if (run <= 18) {
      emit(1, 4, uint32_t(run - 3));
    } else if (run == 19) {
      emit(0, 0, 0u);
      emit(1, 4, 15u);
    } else {
      emit(2, kLzhLiteralCountBits, uint32_t(run - 20));
    }
  }
}

void LzssCompressor::CountCodeLengthFrequencies() {
  std::memset(fCodeLengthFreq, 0, sizeof fCodeLengthFreq);
  ForEachLengthSymbol(UsedLiteralLengths(),
                      [this](int32_t symbol, int32_t, uint32_t) { ++fCodeLengthFreq[symbol]; });
}

// The lengths of the small code: a count, then each length below 7 in 3 bits and each longer one
// as ones ended by a zero; after the special position, a 2-bit count of zero lengths skipped.
void LzssCompressor::WriteCodeLengths(int32_t n, int32_t countBits, int32_t special) {
  while (n > 0 && fSmallLength[n - 1] == 0) --n;
  fOut.Put(countBits, uint32_t(n));
  int32_t i = 0;
  while (i < n) {
    int32_t k = fSmallLength[i++];
    if (k <= 6)
      fOut.Put(3, uint32_t(k));
    else
      fOut.Put(k - 3, (1u << (k - 3)) - 2);
    if (i == special) {
      while (i < 6 && fSmallLength[i] == 0) ++i;
      fOut.Put(2, uint32_t(i - 3) & 3);
    }
  }
}

void LzssCompressor::WriteLiteralCodeLengths() {
  const int32_t n = UsedLiteralLengths();
  fOut.Put(kLzhLiteralCountBits, uint32_t(n));
  ForEachLengthSymbol(n, [this](int32_t symbol, int32_t bits, uint32_t value) {
    fOut.Put(fSmallLength[symbol], fSmallCode[symbol]);
    if (bits > 0) fOut.Put(bits, value);
  });
}

uint8_t* NewPendingBuffer(int32_t* size) {
  for (int32_t tried = kPendingSize; tried >= kPendingMinimum; tried /= 2) {
    if (auto* buffer = reinterpret_cast<uint8_t*>(gDefaultMemoryMgr->NewPtr(tried))) {
      *size = tried;
      return buffer;
    }
  }
  return nullptr;
}

}  // namespace

int32_t CompactCoderOpen(CompactCoder* coder) {
  coder->finder = reinterpret_cast<int32_t*>(
      gDefaultMemoryMgr->NewPtr(int32_t(sizeof(int32_t)) * (kHashSize + kLzhWindowSize)));
  if (!coder->finder) return kCoderNoMemory;
  coder->pending = NewPendingBuffer(&coder->pendingSize);
  if (!coder->pending) return kCoderNoMemory;
  coder->expander = gDefaultMemoryMgr->NewPtr(LzssExpanderSize());
  if (!coder->expander) return kCoderNoMemory;
  return 0;
}

void CompactCoderClose(CompactCoder* coder) {
  if (coder->finder) gDefaultMemoryMgr->DisposePtr(coder->finder);
  if (coder->pending) gDefaultMemoryMgr->DisposePtr(coder->pending);
  if (coder->expander) gDefaultMemoryMgr->DisposePtr(coder->expander);
  *coder = CompactCoder{};
}

int32_t CompressChunkLZSS(CompactCoder* coder, const uint8_t* source, int32_t count, uint8_t* destination,
                          int32_t capacity) {
  if (count <= 0) return 0;
  LzssCompressor compressor(source, count, destination, capacity, coder->finder, coder->pending,
                            coder->pendingSize);
  return compressor.Run();
}

int32_t CompressChunkLZSS(const uint8_t* source, int32_t count, uint8_t* destination, int32_t capacity) {
  if (count <= 0) return 0;
  CompactCoder coder;
  int32_t result = CompactCoderOpen(&coder);
  if (result == 0) result = CompressChunkLZSS(&coder, source, count, destination, capacity);
  CompactCoderClose(&coder);
  return result;
}
