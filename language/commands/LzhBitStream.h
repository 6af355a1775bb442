// LzhBitStream: the bit writer and reader of the -lh5- stream, most significant bit first. The
// writer stops at its capacity and says so; the reader reads zeros past the end of its input.
// While eight bytes remain, the reader refills with one load: the bits of a byte taken in part
// are taken again whole by the next refill, at the same place, so the register's low bits may
// already hold them.
#pragma once

#include <cstdint>
#include <cstring>

class LzhBitWriter {
 public:
  LzhBitWriter(uint8_t* destination, int32_t capacity) : fOut(destination), fCapacity(capacity) {}

  // n from 0 to 16; the low n bits of value.
  void Put(int32_t n, uint32_t value) {
    fBits = (fBits << n) | (value & ((1u << n) - 1));
    fCount += n;
    while (fCount >= 8) {
      fCount -= 8;
      if (fWritten < fCapacity)
        fOut[fWritten++] = uint8_t(fBits >> fCount);
      else
        fFull = true;
    }
  }
  int32_t Written() const { return fWritten; }
  bool Full() const { return fFull; }

 private:
  uint8_t* fOut;
  int32_t fCapacity;
  int32_t fWritten = 0;
  uint64_t fBits = 0;
  int32_t fCount = 0;
  bool fFull = false;
};

class LzhBitReader {
 public:
  LzhBitReader(const uint8_t* source, int32_t count) : fIn(source), fEnd(source + count) { Fill(); }

  // The next 16 bits without taking them.
  uint32_t Peek16() const { return uint32_t(fBits >> 48); }
  void Skip(int32_t n) {
    fBits <<= n;
    fCount -= n;
    if (fCount < 32) Fill();
  }
  // n from 0 to 16.
  uint32_t Get(int32_t n) {
    if (n == 0) return 0;
    uint32_t value = uint32_t(fBits >> (64 - n));
    Skip(n);
    return value;
  }

 private:
  void Fill() {
    if (fEnd - fIn >= 8) {
      uint64_t word;
      std::memcpy(&word, fIn, sizeof word);
      fBits |= __builtin_bswap64(word) >> fCount;
      fIn += (63 - fCount) >> 3;
      fCount |= 56;
      return;
    }
    while (fCount <= 56) {
      uint64_t byte = fIn < fEnd ? *fIn++ : 0;
      fBits |= byte << (56 - fCount);
      fCount += 8;
    }
  }

  const uint8_t* fIn;
  const uint8_t* fEnd;
  uint64_t fBits = 0;
  int32_t fCount = 0;
};
