// VChecksumMD5: the four rounds of RFC 1321 over 64-byte blocks. Final works on a copy of the
// context, so the object keeps what it hashed and a second Final answers the same digest.
#include "toolbox/streams/VChecksumMD5.h"

#include <cstring>

namespace {

// One set bit followed by zeros. The longest padding Final asks for is the whole 64 bytes.
constexpr uint8_t kPadding[64] = {0x80};

// n must lie between 1 and 31, since a shift by 32 is undefined; the steps pass 4 to 23.
inline uint32_t Rotate(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Building the value from single bytes gives the same result on any host byte order and at any
// alignment.
inline uint32_t LittleLong(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void PutLittleLong(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// Bitwise choice: y where x has a 1 bit, z where it has a 0. G makes the same kind of choice with
// z as the selector, between x and y.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return y ^ (z & (x ^ y)); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Only a changes. Transform shifts the order of the four variables from call to call instead of
// moving their values.
template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
  a = b + Rotate(a + Fn(b, c, d) + x + t, s);
}

}  // namespace

void VChecksumMD5::Reset() {
  fCount[0] = fCount[1] = 0;
  fState[0] = 0x67452301;
  fState[1] = 0xefcdab89;
  fState[2] = 0x98badcfe;
  fState[3] = 0x10325476;
  std::memset(fBuffer, 0, sizeof fBuffer);
}

void VChecksumMD5::Update(const void* data, uint32_t length) {
  if (!data || length == 0) return;
  const auto* input = static_cast<const uint8_t*>(data);
  // The fill of fBuffer is not stored anywhere; it follows from the bit count, as whole bytes
  // modulo 64.
  uint32_t used = (fCount[0] >> 3) & 63;
  uint32_t low = fCount[0] + (length << 3);
  // A sum smaller than the old value means the low half wrapped: 0xFFFFFFF8 plus 8 bits gives 0
  // and carries one. The three bits that length << 3 drops are added to the high half below
  // through length >> 29.
  if (low < fCount[0]) ++fCount[1];
  fCount[0] = low;
  fCount[1] += length >> 29;

  uint32_t room = 64 - used;
  uint32_t i = 0;
  // With 60 bytes held and 100 arriving, 4 complete the buffer, 64 are hashed straight from the
  // input, and 32 are left for the buffer. Input shorter than the room skips this and is appended
  // at used with i still 0.
  if (length >= room) {
    std::memcpy(fBuffer + used, input, room);
    Transform(fBuffer);
    for (i = room; i + 63 < length; i += 64) Transform(input + i);
    used = 0;
  }
  std::memcpy(fBuffer + used, input + i, length - i);
}

void VChecksumMD5::Final(uint8_t* digest) {
  if (!digest) return;
  // Padding goes through Update, which alters count, state and buffer, so it must run on the copy.
  VChecksumMD5 copy;
  std::memcpy(copy.fCount, fCount, sizeof fCount);
  std::memcpy(copy.fState, fState, sizeof fState);
  std::memcpy(copy.fBuffer, fBuffer, sizeof fBuffer);

  uint8_t bits[8];
  // The length is taken from this object's own count, which the padding fed to the copy does not
  // change.
  PutLittleLong(bits, fCount[0]);
  PutLittleLong(bits + 4, fCount[1]);
  uint32_t used = (fCount[0] >> 3) & 63;
  // Fills up to byte 56 of a block, always with at least one byte: 55 held take 1, 56 held take
  // 64. The 8 length bytes then complete the block, so the last Transform runs inside the second
  // Update.
  uint32_t padding = used < 56 ? 56 - used : 120 - used;
  copy.Update(kPadding, padding);
  copy.Update(bits, 8);
  for (int k = 0; k < 4; ++k) PutLittleLong(digest + 4 * k, copy.fState[k]);
}

// Reset comes first, so one object can digest several buffers in turn, as VCompressStream does,
// and anything given to Update before is dropped. A length of 0 still yields a digest, that of
// empty input.
void VChecksumMD5::Digest(const void* data, uint32_t length, uint8_t* digest) {
  Reset();
  Update(data, length);
  Final(digest);
}

// Both pointers must give 16 readable bytes.
bool VChecksumMD5::SameDigest(const uint8_t* a, const uint8_t* b) {
  return std::memcmp(a, b, kDigestSize) == 0;
}

// Reads exactly 64 bytes from block, which may be fBuffer or the caller's own data at any
// alignment.
void VChecksumMD5::Transform(const uint8_t* block) {
  uint32_t x[16];
  for (int k = 0; k < 16; ++k) x[k] = LittleLong(block + 4 * k);
  uint32_t a = fState[0], b = fState[1], c = fState[2], d = fState[3];

  Step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
  Step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
  Step<F>(c, d, a, b, x[2], 17, 0x242070db);
  Step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
  Step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
  Step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
  Step<F>(c, d, a, b, x[6], 17, 0xa8304613);
  Step<F>(b, c, d, a, x[7], 22, 0xfd469501);
  Step<F>(a, b, c, d, x[8], 7, 0x698098d8);
  Step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
  Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
  Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
  Step<F>(a, b, c, d, x[12], 7, 0x6b901122);
  Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
  Step<F>(c, d, a, b, x[14], 17, 0xa679438e);
  Step<F>(b, c, d, a, x[15], 22, 0x49b40821);

  // From here on each round takes all 16 words again in another order: this one starts at word 1
  // and moves on by 5 modulo 16, giving 1, 6, 11, 0.
  Step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
  Step<G>(d, a, b, c, x[6], 9, 0xc040b340);
  Step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
  Step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
  Step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
  Step<G>(d, a, b, c, x[10], 9, 0x02441453);
  Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
  Step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
  Step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
  Step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
  Step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
  Step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
  Step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
  Step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
  Step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
  Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

  // Word order starts at 5 and moves on by 3 modulo 16.
  Step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
  Step<H>(d, a, b, c, x[8], 11, 0x8771f681);
  Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
  Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
  Step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
  Step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
  Step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
  Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
  Step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
  Step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
  Step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
  Step<H>(b, c, d, a, x[6], 23, 0x04881d05);
  Step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
  Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
  Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
  Step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

  // Word order starts at 0 and moves on by 7 modulo 16.
  Step<I>(a, b, c, d, x[0], 6, 0xf4292244);
  Step<I>(d, a, b, c, x[7], 10, 0x432aff97);
  Step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
  Step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
  Step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
  Step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
  Step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
  Step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
  Step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
  Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
  Step<I>(c, d, a, b, x[6], 15, 0xa3014314);
  Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
  Step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
  Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
  Step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
  Step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

  // The result is added to the state from before the block, modulo 2^32, so every block depends on
  // those before it and blocks must arrive in order.
  fState[0] += a;
  fState[1] += b;
  fState[2] += c;
  fState[3] += d;
}
