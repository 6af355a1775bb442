// LzhHuffman: the static Huffman codes of the -lh5- bit stream. The compressor builds code lengths
// from counts (at most 16 bits) and gives the codes in canonical order; the expander rebuilds the
// same canonical codes from the lengths and decodes through a lookup table.
#pragma once

#include <cstdint>

#include "language/commands/LzhBitStream.h"

constexpr int32_t kLzhMaxCodeLength = 16;

// Builds the code lengths and codes of n symbols (n at most 512) from their counts. Answers the
// symbol that occurs alone (lengths all 0, its code 0), 0 when none occurs, or a value of n or
// more when a real code was built.
int32_t MakeHuffmanTree(int32_t n, const uint16_t* counts, uint8_t* lengths, uint16_t* codes);

// lengthCounts[k]: the number of codes of length k. Makes the Kraft sum exact again after longer
// codes were counted as 16 bits: removes a 16-bit code and splits the longest shorter one.
void LimitCodeLengths(uint32_t* lengthCounts);

// Canonical codes: shorter codes first, symbols of one length in their order.
void MakeCanonicalCodes(int32_t n, const uint8_t* lengths, uint16_t* codes);

class LzhDecodeTable {
 public:
  // A single symbol that every decode answers without reading a bit.
  bool SetSingle(int32_t symbol, int32_t n);
  // False when the lengths do not make a complete prefix code.
  bool Build(int32_t n, const uint8_t* lengths, int32_t tableBits);
  // The next symbol, or -1 when the bits match no code.
  int32_t Decode(LzhBitReader& reader) const {
    if (fSingle >= 0) return fSingle;
    const uint32_t bits = reader.Peek16();
    uint16_t entry = fTable[bits >> (kLzhMaxCodeLength - fTableBits)];
    if (entry) {
      reader.Skip(entry & 31);
      return entry >> 5;
    }
    int32_t length = 0;
    const int32_t symbol = DecodeLong(bits, &length);
    if (symbol >= 0) reader.Skip(length);
    return symbol;
  }

 private:
  // A code longer than the table's bits: its symbol and length, or -1. The reader is not handed
  // over, so that a caller's reader can stay in registers.
  int32_t DecodeLong(uint32_t bits, int32_t* length) const;

  static constexpr int32_t kMaxSymbols = 512;
  static constexpr int32_t kMaxTableBits = 12;

  int32_t fSingle = -1;
  int32_t fTableBits = 0;
  uint16_t fTable[1 << kMaxTableBits];  // symbol << 5 | length; 0 for a longer code
  uint16_t fFirst[kLzhMaxCodeLength + 2];
  uint16_t fCount[kLzhMaxCodeLength + 1];
  uint16_t fOffset[kLzhMaxCodeLength + 1];
  uint16_t fSorted[kMaxSymbols];
};
