// LzhHuffman: the tree is built from a heap of counts; the symbols are noted in the order they
// leave the heap (rarest first), so that after the lengths are capped at 16 bits the longest
// codes go to the rarest symbols again. Decoding looks up the first tableBits bits and walks the
// canonical ranges of the longer lengths.
#include "language/commands/LzhHuffman.h"

#include <cstring>

namespace {

// Turns symbol counts into Huffman codes for writing, and code lengths back into lookup tables for
// reading. MakeHuffmanTree builds the tree, has LimitCodeLengths cap the depths, then has
// MakeCanonicalCodes number the codes. Build derives the same codes from the lengths alone, so
// both must keep one numbering: shorter codes first, and symbols in rising order within a length.
// DecodeLong relies on the ranges that a successful Build leaves behind.
constexpr int32_t kMaxSymbols = 512;

// A min-heap of node numbers, 1-based so that the children of i are 2i and 2i+1. It reads the
// caller's weights in place, so a node's weight must be set before Push.
class HeapOfNodes {
 public:
  explicit HeapOfNodes(const uint32_t* weights) : fWeights(weights) {}

  void Push(int16_t node) {
    int32_t i = ++fSize;
    while (i > 1 && fWeights[fNodes[i / 2]] > fWeights[node]) {
      fNodes[i] = fNodes[i / 2];
      i /= 2;
    }
    fNodes[i] = node;
  }
  int16_t Pop() {
    int16_t top = fNodes[1];
    int16_t last = fNodes[fSize--];
    int32_t i = 1;
    for (;;) {
      int32_t child = 2 * i;
      if (child > fSize) break;
      if (child < fSize && fWeights[fNodes[child + 1]] < fWeights[fNodes[child]]) ++child;
      if (fWeights[last] <= fWeights[fNodes[child]]) break;
      fNodes[i] = fNodes[child];
      i = child;
    }
    fNodes[i] = last;
    return top;
  }
  int32_t Size() const { return fSize; }

 private:
  const uint32_t* fWeights;
  int16_t fNodes[kMaxSymbols + 1];
  int32_t fSize = 0;
};

}  // namespace

// Leaves are nodes 0 to n-1 and joined nodes start at n. A result of n or more is therefore the
// root of a real tree, and a smaller one is the only symbol used.
int32_t MakeHuffmanTree(int32_t n, const uint16_t* counts, uint8_t* lengths, uint16_t* codes) {
  uint32_t weights[2 * kMaxSymbols];
  int16_t left[2 * kMaxSymbols];
  int16_t right[2 * kMaxSymbols];
  int16_t order[kMaxSymbols];
  HeapOfNodes heap(weights);
  int16_t only = 0;
  for (int32_t i = 0; i < n; ++i) {
    lengths[i] = 0;
    weights[i] = counts[i];
    if (counts[i]) {
      only = int16_t(i);
      heap.Push(int16_t(i));
    }
  }
  // With one used symbol or none, all lengths stay 0 and only one entry of codes is written; with
  // no counts at all the result is 0.
  if (heap.Size() < 2) {
    codes[only] = 0;
    return only;
  }

  int32_t ordered = 0;
  int16_t next = int16_t(n);
  while (heap.Size() > 1) {
    int16_t a = heap.Pop();
    if (a < n) order[ordered++] = a;
    int16_t b = heap.Pop();
    if (b < n) order[ordered++] = b;
    weights[next] = weights[a] + weights[b];
    left[next] = a;
    right[next] = b;
    heap.Push(next++);
  }
  int16_t root = int16_t(next - 1);

  uint32_t lengthCounts[kLzhMaxCodeLength + 1] = {};
  struct Visit { int16_t node; int16_t depth; };
  Visit stack[2 * kMaxSymbols];
  int32_t top = 0;
  stack[top++] = {root, 0};
  while (top > 0) {
    Visit v = stack[--top];
    if (v.node < n) {
      // Deeper leaves are counted as 16 bits, which can push the code space over its limit until
      // LimitCodeLengths repairs it.
      ++lengthCounts[v.depth < kLzhMaxCodeLength ? v.depth : kLzhMaxCodeLength];
    } else {
      stack[top++] = {left[v.node], int16_t(v.depth + 1)};
      stack[top++] = {right[v.node], int16_t(v.depth + 1)};
    }
  }
  LimitCodeLengths(lengthCounts);

  int32_t k = 0;
  for (int32_t length = kLzhMaxCodeLength; length > 0; --length)
    for (uint32_t c = 0; c < lengthCounts[length]; ++c) lengths[order[k++]] = uint8_t(length);
  MakeCanonicalCodes(n, lengths, codes);
  return root;
}

// The sum measures code space in units of one 16-bit code and must start at 65536 or more. Each
// round drops a 16-bit code and splits a shorter one: a 14-bit code (4 units) becomes two of 15
// bits (2 each). The sum falls by 1 while the number of codes stays the same, so order still
// matches the lengths.
void LimitCodeLengths(uint32_t* lengthCounts) {
  uint32_t sum = 0;
  for (int32_t i = kLzhMaxCodeLength; i > 0; --i) sum += lengthCounts[i] << (kLzhMaxCodeLength - i);
  while (sum != 1u << kLzhMaxCodeLength) {
    --lengthCounts[kLzhMaxCodeLength];
    for (int32_t i = kLzhMaxCodeLength - 1; i > 0; --i) {
      if (lengthCounts[i] != 0) {
        --lengthCounts[i];
        lengthCounts[i + 1] += 2;
        break;
      }
    }
    --sum;
  }
}

// Lengths 2, 1, 2 give start[1] = 0 and start[2] = (0 + 1) << 1 = 2, hence the codes 10, 0 and 11
// in binary.
void MakeCanonicalCodes(int32_t n, const uint8_t* lengths, uint16_t* codes) {
  uint32_t count[kLzhMaxCodeLength + 1] = {};
  for (int32_t i = 0; i < n; ++i) ++count[lengths[i]];
  uint32_t start[kLzhMaxCodeLength + 2];
  start[1] = 0;
  for (int32_t length = 1; length <= kLzhMaxCodeLength; ++length)
    start[length + 1] = (start[length] + count[length]) << 1;
  for (int32_t i = 0; i < n; ++i) codes[i] = lengths[i] ? uint16_t(start[lengths[i]]++) : 0;
}

bool LzhDecodeTable::SetSingle(int32_t symbol, int32_t n) {
  if (symbol >= n) return false;
  fSingle = symbol;
  return true;
}

bool LzhDecodeTable::Build(int32_t n, const uint8_t* lengths, int32_t tableBits) {
  fSingle = -1;
  fTableBits = tableBits;
  std::memset(fCount, 0, sizeof fCount);
  for (int32_t i = 0; i < n; ++i) {
    if (lengths[i] > kLzhMaxCodeLength) return false;
    ++fCount[lengths[i]];
  }
  fCount[0] = 0;
  uint32_t kraft = 0;
  for (int32_t length = 1; length <= kLzhMaxCodeLength; ++length)
    kraft += uint32_t(fCount[length]) << (kLzhMaxCodeLength - length);
  // Only a complete code passes: overlapping codes, gaps and all-zero lengths are refused, with
  // the table already partly overwritten.
  if (kraft != 1u << kLzhMaxCodeLength) return false;

  uint32_t code = 0;
  fOffset[1] = 0;
  for (int32_t length = 1; length <= kLzhMaxCodeLength; ++length) {
    fFirst[length] = uint16_t(code);
    code = (code + fCount[length]) << 1;
    if (length < kLzhMaxCodeLength) fOffset[length + 1] = uint16_t(fOffset[length] + fCount[length]);
  }
  uint16_t next[kLzhMaxCodeLength + 1];
  std::memcpy(next, fOffset, sizeof next);
  for (int32_t i = 0; i < n; ++i)
    if (lengths[i]) fSorted[next[lengths[i]]++] = uint16_t(i);

  std::memset(fTable, 0, sizeof(uint16_t) << tableBits);
  for (int32_t length = 1; length <= tableBits; ++length) {
    for (uint32_t k = 0; k < fCount[length]; ++k) {
      uint32_t symbol = fSorted[fOffset[length] + k];
      // A short code fills every entry it prefixes: with 8 table bits, the 2-bit code 10 takes
      // entries 128 to 191. Entries left at 0 belong to longer codes, as a real entry has a length
      // of at least 1 in its low five bits.
      uint32_t first = uint32_t(fFirst[length] + k) << (tableBits - length);
      uint32_t last = first + (1u << (tableBits - length));
      for (uint32_t e = first; e < last; ++e) fTable[e] = uint16_t(symbol << 5 | uint32_t(length));
    }
  }
  return true;
}

// A code longer than the table's bits: the canonical range of each longer length is tried.
int32_t LzhDecodeTable::DecodeLong(uint32_t bits, int32_t* length) const {
  for (int32_t n = fTableBits + 1; n <= kLzhMaxCodeLength; ++n) {
    uint32_t code = bits >> (kLzhMaxCodeLength - n);
    // The subtraction is unsigned, so a code below the range wraps to a huge value and one
    // comparison checks both ends.
    if (code - fFirst[n] < fCount[n]) {
      *length = n;
      return fSorted[fOffset[n] + code - fFirst[n]];
    }
  }
  return -1;
}
