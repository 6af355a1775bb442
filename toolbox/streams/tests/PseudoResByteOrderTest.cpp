/*
 * Checks pseudo-resource files stored in the opposite byte order, with an unknown signature, or in
 * the first version's format. Each test makes an ordinary file, closes it, edits its raw bytes
 * into the form wanted and opens the result. Reversed follows the layout from the header to the
 * region table, the map and each resource's block, and reads the numbers it needs before swapping
 * them.
 */
#include <algorithm>
#include <cstring>

#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/tests/PseudoResFixture.h"
#include "platform/porting/TbByteSwap.h"

namespace {

const TbTypeCode kLongs = TbFourCC("TBar");  // converted as 32-bit longs over the whole data
const TbTypeCode kPlain = TbFourCC("List");  // left as it is

// Copies the bytes because a position in the map need not be a multiple of 4: a 2-byte count
// stands in front of the lists.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
void Swap16At(std::vector<uint8_t>& b, size_t at) { TbSwapShort(b.data() + at); }
void Swap32At(std::vector<uint8_t>& b, size_t at) { TbSwapLong(b.data() + at); }

class PseudoResByteOrder : public PseudoResFixture {
 protected:
  // The program's own "ByteSwap.txt", read at start-up, must define the three records.
  void SetUp() override {
    PseudoResFixture::SetUp();
    for (int16_t number : {kPseudoResHeaderTemplate, kPseudoResEntryTemplate, kPseudoResTypeListTemplate}) {
      ASSERT_NE(GetByteSwapTemplate(number), nullptr) << "template " << number;
    }
  }

  // The file as a machine of the other order writes it: every number of the layout reversed, and
  // the data of each resource by its type ('TBar' longs, anything else left as it is).
  std::vector<uint8_t> Reversed(std::vector<uint8_t> b) {
    // Taken before the header is swapped; afterwards they would come out reversed and could not be
    // used as positions.
    const uint32_t allocationEnd = Read32(b, 4), mapAt = Read32(b, 8), tableAt = Read32(b, 12);
    for (size_t k = 0; k < 7; ++k) Swap32At(b, 4 * k);
    // One long per region of 262,144 bytes, rounded up: an end of 6,848 gives 1, an end of 262,145
    // gives 2.
    const uint32_t regions = (allocationEnd + 262143) / 262144;
    for (uint32_t r = 0; r < regions; ++r) Swap32At(b, tableAt + 4 * r);
    int16_t lists = 0;
    std::memcpy(&lists, b.data() + mapAt, 2);
    Swap16At(b, mapAt);
    size_t at = mapAt + 2;
    for (int16_t t = 0; t < lists; ++t) {
      // count steers the loop and type decides about the data, so both are read in host order
      // ahead of the swaps.
      int16_t count = 0;
      std::memcpy(&count, b.data() + at, 2);
      const TbTypeCode type = Read32(b, at + 2);
      Swap16At(b, at);
      Swap32At(b, at + 2);
      at += 6;
      for (int16_t i = 0; i < count; ++i, at += 20) {
        // The block is found through these two, so they are kept from before the swap. An entry is
        // 20 bytes: longs at 0, 4, 8 and 16, shorts at 12 and 14.
        const uint32_t position = Read32(b, at + 4), length = Read32(b, at + 8);
        for (size_t k : {0, 4, 8, 16}) Swap32At(b, at + k);
        Swap16At(b, at + 12);
        Swap16At(b, at + 14);
        // The block starts with 8 bytes of its own: a short, a long and a short.
        Swap16At(b, position);
        Swap32At(b, position + 2);
        Swap16At(b, position + 6);
        if (type == kLongs) {
          // length counts those 8 bytes too: two longs of data give 16, so w takes 8 and 12. A
          // remainder under 4 bytes is left alone.
          for (uint32_t w = 8; w + 4 <= length; w += 4) Swap32At(b, position + w);
        }
      }
    }
    return b;
  }
};

TEST_F(PseudoResByteOrder, AFileOfTheOtherOrderOpensWithEveryNumberConverted) {
  CPseudoResFile* file = NewFile("native.q9b");
  ASSERT_NE(file, nullptr);
  TbHandle longs = TbNewHandle(8);
  const uint32_t values[2] = {0x01020304, 7};
  std::memcpy(*longs, values, 8);
  ASSERT_TRUE(file->AddResource(longs, kLongs, 300, true));
  ASSERT_TRUE(file->AddResource(Data("text"), kPlain, -2, true));
  file->Close(true);
  WriteBytes("foreign.q9b", Reversed(Bytes("native.q9b")));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bytes("foreign.q9b").data()), 4), "DDUX");

  file = OpenFile("foreign.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  EXPECT_FALSE(file->IsNative());
  // The answer is in host order, although the file itself starts with the reversed letters.
  EXPECT_EQ(file->GetSignature(), kPseudoResVersionCurrent);
  EXPECT_EQ(file->GetAllocationEnd(), 5696 + 64 + 64 + 1024) << "the two blocks, then the map's own room";
  TbHandle h = file->GetResource(kLongs, 300, false);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(std::memcmp(*h, values, 8), 0) << "the data in host order";
  EXPECT_EQ(Text(file->GetResource(kPlain, -2, false)), "text");

  // Written back in the file's own order.
  ASSERT_TRUE(file->AddResource(Data("more"), kPlain, 5, true));
  // Marks the longs as changed although their values are the same, so the update has a resource to
  // convert on its way out.
  ASSERT_TRUE(file->ChangedResource(h));
  ASSERT_TRUE(file->UpdateFile()) << PseudoResError;
  file->Close(true);
  const std::vector<uint8_t> b = Bytes("foreign.q9b");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 4), "DDUX");
  file = OpenFile("foreign.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  EXPECT_EQ(std::memcmp(*file->GetResource(kLongs, 300, false), values, 8), 0);
  EXPECT_EQ(Text(file->GetResource(kPlain, 5, false)), "more");
  EXPECT_TRUE(file->Verify(nullptr, nullptr));
}

TEST_F(PseudoResByteOrder, ASignatureOutsideTheVersionsFailsTheOpen) {
  // Closed without resources, so there are no map entries whose length could matter when the
  // signature becomes the first version's below.
  NewFile("odd.q9b")->Close(true);
  std::vector<uint8_t> b = Bytes("odd.q9b");
  std::memcpy(b.data(), "ZZZZ", 4);
  WriteBytes("odd.q9b", b);
  // true forces the open, and even that does not get past an unknown signature.
  EXPECT_EQ(OpenFile("odd.q9b", true), nullptr);
  EXPECT_EQ(PseudoResError, kPseudoResNotPseudoFile);
  // Only the four signature bytes differ from the file just refused.
  const std::vector<uint8_t> firstVersion = [&] {
    std::vector<uint8_t> v = Bytes("odd.q9b");
    std::memcpy(v.data(), "UUDD", 4);  // 'DDUU' in host order
    return v;
  }();
  WriteBytes("old.q9b", firstVersion);
  CPseudoResFile* old = OpenFile("old.q9b");
  ASSERT_NE(old, nullptr) << "the ordinary open reads the first version with 20-byte entries";
  old->Close(false);
}

TEST_F(PseudoResByteOrder, TheOldFormatOpenReadsShortEntriesAndWritesThemLong) {
  CPseudoResFile* file = NewFile("v1.q9b");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->AddResource(Data("old data"), kTypeForm, 9, true));
  file->Close(true);
  // The first version: 'DDUU', and map entries without their stamp.
  std::vector<uint8_t> b = Bytes("v1.q9b");
  std::memcpy(b.data(), "UUDD", 4);
  const uint32_t mapAt = Read32(b, 8);
  // mapAt + 8 skips the count of lists (2) and the head of the first list (6). Bytes 16 to 19 of
  // its single entry are the stamp, and cutting them leaves an entry of 16.
  b.erase(b.begin() + mapAt + 8 + 16, b.begin() + mapAt + 8 + 20);
  // Four zero bytes at the end of the map's 1,024 put whatever follows back at its old position; a
  // file that ends sooner gets them at its end.
  const size_t roomEnd = std::min(b.size(), size_t(mapAt + 1024 - 4));
  b.insert(b.begin() + std::ptrdiff_t(roomEnd), 4, 0);  // the map's room keeps its size
  WriteBytes("v1.q9b", b);

  const TbFileSpec spec = Spec("v1.q9b");
  const int16_t refNum = OpenOldPseudoResFile(&spec);
  ASSERT_NE(refNum, 0) << PseudoResError;
  EXPECT_EQ(Text(GetPseudoResource(kTypeForm, 9, false)), "old data");
  EXPECT_NE(GetPseudoResourceStamp(kTypeForm, 9, false), 0u) << "the time of the open";
  // The update writes the map again with 20-byte entries, which is why the ordinary open below can
  // read it.
  ASSERT_TRUE(UpdatePseudoResFile(refNum));
  ASSERT_TRUE(ClosePseudoResFile(refNum, true));
  file = OpenFile("v1.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  EXPECT_EQ(Text(file->GetResource(kTypeForm, 9, false)), "old data") << "read with 20-byte entries now";
}

}  // namespace
