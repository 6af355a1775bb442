/*
 * Checks the MD5 object against published digests and then against itself. Digest hashes a buffer
 * in one call, while Update and Final do it in pieces, and both ways must agree wherever the data
 * is cut. The other tests pin the edges: Final called twice, null or empty input, and a comparison
 * that reaches the last byte.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "toolbox/streams/VChecksumMD5.h"

namespace {

std::string Hex(const uint8_t* digest) {
  std::string text;
  // Two hex digits and the terminator snprintf adds.
  char pair[3];
  for (int i = 0; i < VChecksumMD5::kDigestSize; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    text += pair;
  }
  return text;
}

std::string DigestOf(const std::string& data) {
  // A new object for each input, so no state passes from one case to the next.
  VChecksumMD5 md5;
  uint8_t digest[16];
  md5.Digest(data.data(), uint32_t(data.size()), digest);
  return Hex(digest);
}

TEST(VChecksumMD5, TheTestSuiteOfTheRfc) {
  struct Case { const char* input; const char* digest; };
  const Case kCases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : kCases) EXPECT_EQ(DigestOf(c.input), c.digest) << '"' << c.input << '"';
}

TEST(VChecksumMD5, FinalRightAfterConstructionIsTheDigestOfNothing) {
  VChecksumMD5 md5;
  uint8_t digest[16];
  md5.Final(digest);
  EXPECT_EQ(Hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
  md5.Final(digest);  // the context is left as it was
  EXPECT_EQ(Hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
}

// Pieces of any size, across block boundaries, give the digest of one pass; a single call may
// carry more than 65,535 bytes (a 16-bit length would have hashed 70,000 bytes as 4,464).
TEST(VChecksumMD5, PiecesAndLongCallsGiveTheDigestOfOnePass) {
  std::vector<uint8_t> data(200000);
  // i * 7 alone repeats every 256 bytes, which would make many 64-byte blocks alike. The term i >>
  // 9 shifts the pattern every 512 bytes, so skipped or repeated blocks are more likely to change
  // the digest.
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + (i >> 9));
  VChecksumMD5 whole;
  uint8_t expected[16];
  whole.Digest(data.data(), 100000, expected);

  const uint32_t kPieces[] = {1, 63, 64, 65, 50000, 65535, 65536, 70000};
  for (uint32_t piece : kPieces) {
    VChecksumMD5 md5;
    for (uint32_t done = 0; done < 100000; done += piece)
      md5.Update(data.data() + done, std::min<uint32_t>(piece, 100000 - done));
    uint8_t digest[16];
    md5.Final(digest);
    EXPECT_TRUE(VChecksumMD5::SameDigest(digest, expected)) << "pieces of " << piece;
  }

  VChecksumMD5 md5;
  uint8_t first[16];
  uint8_t second[16];
  md5.Digest(data.data(), 70000, first);
  // Starts the second digest from nothing, so that it covers just the 4,464 bytes.
  md5.Reset();
  md5.Update(data.data(), 4464);
  md5.Final(second);
  EXPECT_FALSE(VChecksumMD5::SameDigest(first, second));
}

TEST(VChecksumMD5, NullDataOrZeroLengthChangesNothing) {
  VChecksumMD5 md5;
  md5.Update("abc", 3);
  md5.Update(nullptr, 10);
  md5.Update("xyz", 0);
  uint8_t digest[16];
  md5.Final(digest);
  // This is the digest of "abc" alone, so neither call above added to it.
  EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
  md5.Final(nullptr);  // no output, no crash
}

TEST(VChecksumMD5, SameDigestComparesEveryByte) {
  uint8_t a[16] = {};
  uint8_t b[16] = {};
  EXPECT_TRUE(VChecksumMD5::SameDigest(a, b));
  // Only the last byte differs, which a comparison stopping early would miss.
  b[15] = 1;
  EXPECT_FALSE(VChecksumMD5::SameDigest(a, b));
}

}  // namespace
