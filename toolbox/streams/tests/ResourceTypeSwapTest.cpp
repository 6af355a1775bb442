/*
 * Runs the byte-order conversion of resources by type, through the type table, the pseudo-resource
 * calls and the bare token converter. Buffers start in big-endian order, are converted in place
 * and are compared with bytes written out by hand, or are converted there and back and compared
 * with the start. The fixture loads small templates before each of its tests, since the converters
 * take record layouts from them. Damage is reported through a global flag, which has to be read
 * right after the call it belongs to.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "toolbox/values/BlockHeap.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/SwapWalker.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Unpacks the code from its highest byte down, so that a failure message shows the type as four
// characters.
std::string Name(TbTypeCode type) { return {char(type >> 24), char(type >> 16), char(type >> 8), char(type)}; }

// Templates of the sizes the tests use, in place of the program's own file for the time of a test.
class ResourceTypeSwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateToolboxHeap());
    // With words of 2 bytes and longs of 4, the first layout covers 4 + 8 + 32 = 44 bytes and the
    // second 2 + 2 + 4 + 8 = 16. The palette and method code tests below count on these sizes.
    const std::string text =
        "Item44 16\nlong\nword [4]\nbyte [32]\nend\n"
        "CodeHead 31\nword\nword length\nlong\nbyte [8]\nend\n";
    TbHandle handle = NewMemHandle(int32_t(text.size()));
    std::memcpy(*handle, text.data(), text.size());
    ASSERT_EQ(LoadByteSwapTemplatesFromText(handle), 0);
  }
  void TearDown() override { LoadByteSwapTemplates(); }  // the program's own again
};

TEST_F(ResourceTypeSwapTest, TheTableHoldsTheTypesInOrderEndedByZero) {
  EXPECT_EQ(kConvertedResourceTypes[0], TbFourCC("Micn"));
  EXPECT_EQ(kConvertedResourceTypes[41], 0x8B5896BFu);
  EXPECT_EQ(kConvertedResourceTypes[kConvertedResourceTypeCount - 1], TbFourCC("ndel"));
  // The closing zero lies one past the counted types, so a walk may stop at the count or at the
  // zero.
  EXPECT_EQ(kConvertedResourceTypes[kConvertedResourceTypeCount], 0u);
  // A multiset keeps duplicates; a set would hide that this type stands in the table twice.
  std::multiset<TbTypeCode> types(kConvertedResourceTypes, kConvertedResourceTypes + kConvertedResourceTypeCount);
  EXPECT_EQ(types.count(TbFourCC("QBNX")), 2u);
}

TEST_F(ResourceTypeSwapTest, TheCallbackConvertsTheTypeAtItsPosition) {
  Bytes micn = {0, 1, 0, 2};
  // The second argument is a position in the type table: position 0 is 'Micn', whose data here are
  // two shorts.
  EXPECT_TRUE(SwapResourceCallback(kSwapToHost, 0, 4, micn.data()));
  EXPECT_EQ(micn, (Bytes{1, 0, 2, 0}));
  Bytes cach = {0, 0, 0, 1};
  EXPECT_TRUE(SwapResourceCallback(kSwapToHost, 19, 4, cach.data()));  // 'Cach': longs
  EXPECT_EQ(cach, (Bytes{1, 0, 0, 0}));
  EXPECT_TRUE(SwapResourceCallback(kSwapToHost, 999, 4, cach.data()));
}

TEST_F(ResourceTypeSwapTest, EveryTableTypeComesBackByteForByte) {
  // The fixed seed gives the same data on each run, so a failure can be repeated.
  std::mt19937 random(3);
  for (int32_t i = 0; i < kConvertedResourceTypeCount; ++i) {
    const TbTypeCode type = kConvertedResourceTypes[i];
    for (int round = 0; round < 30; ++round) {
      Bytes original(size_t(random() % 600));
      // About a quarter of the bytes are drawn from 0 to 7, which makes small counts and kind
      // bytes far more frequent than even random bytes would.
      for (uint8_t& b : original) b = uint8_t(random() % 4 == 0 ? random() % 8 : random());
      // Conversion to host order writes the first byte over the second: 3, 9 comes out as 3, 3.
      // The old second byte is lost, so the data can come back whole only if the two start equal.
      if (type == TbFourCC("FOQ9") && original.size() > 1) original[1] = original[0];
      Bytes data = original;
      // Eight marker bytes follow the data but are not in the size passed, so a write past the end
      // shows up as a changed 0xEE.
      data.resize(original.size() + 8, 0xEE);
      SwapResourceByType(kSwapToHost, type, int32_t(original.size()), data.data());
      SwapResourceByType(kSwapFromHost, type, int32_t(original.size()), data.data());
      for (size_t k = original.size(); k < data.size(); ++k) ASSERT_EQ(data[k], 0xEE) << Name(type) << " wrote past its data";
      data.resize(original.size());
      ASSERT_EQ(data, original) << Name(type) << " size " << original.size();
    }
  }
}

TEST_F(ResourceTypeSwapTest, EveryPseudoResourceTypeComesBackByteForByte) {
  const TbTypeCode types[] = {
      TbFourCC("#GMO"), TbFourCC("DPrt"), TbFourCC("Q9Co"), TbFourCC("PICT"), TbFourCC("ENQ9"), TbFourCC("PRQ9"),
      TbFourCC("TPQ9"), TbFourCC("LiHe"), TbFourCC("SYNT"), TbFourCC("Q9HE"), TbFourCC("MEHE"), TbFourCC("FOQ9"),
      TbFourCC("FON#"), TbFourCC("PAQ9"), TbFourCC("NAM#"), TbFourCC("PIC#"), TbFourCC("PIWZ"), TbFourCC("plpr"),
      TbFourCC("clut"), TbFourCC("cdQ9"), TbFourCC("CCQ9"), TbFourCC("ccq9"), TbFourCC("Styl"), TbFourCC("Stlx"),
      TbFourCC("QTvd"), TbFourCC("fabc"), TbFourCC("labc"), TbFourCC("mabc"), TbFourCC("xabc"), TbFourCC("Fi01"),
  };
  std::mt19937 random(5);
  for (TbTypeCode type : types) {
    for (int round = 0; round < 40; ++round) {
      size_t size = random() % 500;
      // Each third round takes a set size by the type's first letter, 48 for 'f', 14 for 'l' and 8
      // for the rest, because a draw from 500 sizes would seldom hit it.
      if (round % 3 == 0) size = (type >> 24) == 'f' ? 48 : (type >> 24) == 'l' ? 14 : 8;
      Bytes original(size);
      for (uint8_t& b : original) b = uint8_t(random() % 4 == 0 ? random() % 8 : random());
      if (type == TbFourCC("FOQ9") && size > 1) original[1] = original[0];
      Bytes data = original;
      SwapPseudoResourceToHost(1, type, int32_t(size), data.data());
      SwapPseudoResourceFromHost(1, type, int32_t(size), data.data());
      ASSERT_EQ(data, original) << Name(type) << " size " << size;
    }
  }
}

TEST_F(ResourceTypeSwapTest, MethodCodeTooShortForItsHeadSetsTheOverrunAndChangesNothing) {
  // Nine bytes are one short of the 10-byte head, so not even the shorts that are present may be
  // converted.
  Bytes code = {0, 1, 0, 2, 0, 3, 0, 4, 0};
  SwapResourceByType(kSwapToHost, TbFourCC("CCQ9"), 9, code.data());
  EXPECT_TRUE(SwapOverrunFlag);
  EXPECT_EQ(code, (Bytes{0, 1, 0, 2, 0, 3, 0, 4, 0}));
  // The answer is true in spite of the overrun, so a caller has to look at the flag as well.
  EXPECT_TRUE(SwapPseudoResourceToHost(1, TbFourCC("CCQ9"), 9, code.data()));
  EXPECT_TRUE(SwapOverrunFlag);
}

TEST_F(ResourceTypeSwapTest, MethodCodeEntriesConvertTheirHeadAndTheirTokens) {
  // Head of 10 bytes with one entry; the entry: length 22, a 16-byte code head whose second word
  // says 4 bytes of code follow, then op 1 with its short, then 2 bytes of op 4.
  Bytes code = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                0, 22,
                0, 7, 0, 6, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0,
                1, 0, 0x12, 0x34, 4, 0};
  // The entry length 22 leaves out its own two bytes: 16 for the code head and 6 for the tokens.
  // The head's second word holds that 6, made up of 4 bytes for op 1 with its short and 2 for op
  // 4. Op bytes keep their places; just the short 0x1234 turns round.
  SwapResourceByType(kSwapToHost, TbFourCC("CCQ9"), int32_t(code.size()), code.data());
  EXPECT_FALSE(SwapOverrunFlag);
  const Bytes expected = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
                          22, 0,
                          7, 0, 6, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          1, 0, 0x34, 0x12, 4, 0};
  EXPECT_EQ(code, expected);
}

TEST_F(ResourceTypeSwapTest, APictureListOfTheWrongSizeHasOnlyItsCountConverted) {
  // A list is a 2-byte count and 34 bytes for each picture. One picture makes 36 bytes, so these
  // 39 do not fit the count and the item must stay as it is.
  Bytes list(2 + 34 + 3, 0);
  list[1] = 1;
  list[2 + 33] = 5;
  SwapPseudoResourceToHost(1, TbFourCC("PIC#"), int32_t(list.size()), list.data());
  EXPECT_EQ(list[0], 1);
  EXPECT_EQ(list[2 + 32], 0);
  EXPECT_EQ(list[2 + 33], 5);
  list.resize(2 + 34);
  // The first call has already turned the count round. Left as 1, 0 it would be read as 256
  // pictures, so it is put back to 0, 1 before the second try.
  list[0] = 0;
  list[1] = 1;
  SwapPseudoResourceToHost(1, TbFourCC("PIC#"), int32_t(list.size()), list.data());
  EXPECT_EQ(list[2 + 32], 5);
}

TEST_F(ResourceTypeSwapTest, PaletteItemsOf44BytesAreConvertedWholeAndTheRestLeft) {
  // 100 bytes hold two items of 44 and 12 bytes over. Each start gets the long 1 in big-endian
  // order, so a converted item has its 1 at the first byte and an untouched one at the fourth.
  Bytes items(100, 0);
  for (size_t at : {0u, 44u, 88u}) items[at + 3] = 1;
  SwapPseudoResourceToHost(1, TbFourCC("TPQ9"), 100, items.data());
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[44], 1);
  EXPECT_EQ(items[88 + 3], 1) << "the last 12 bytes make no item";
}

TEST_F(ResourceTypeSwapTest, WithoutConversionNothingChangesAndUnknownTypesAreRefused) {
  Bytes data = {0, 1, 0, 2};
  // The first argument switches conversion: with 0 the call succeeds without touching the data.
  EXPECT_TRUE(SwapPseudoResourceToHost(0, TbFourCC("#GRP"), 4, data.data()));
  EXPECT_EQ(data, (Bytes{0, 1, 0, 2}));
  EXPECT_FALSE(SwapPseudoResourceToHost(1, TbFourCC("ZZZZ"), 4, data.data()));
  EXPECT_EQ(data, (Bytes{0, 1, 0, 2}));
  EXPECT_TRUE(SwapPseudoResourceToHost(1, TbFourCC("#GRP"), 4, data.data()));
  EXPECT_EQ(data, (Bytes{1, 0, 2, 0}));
  Bytes pstring = {3, 'a', 'b', 'c'};
  EXPECT_TRUE(SwapPseudoResourceFromHost(1, TbFourCC("Fi12"), 4, pstring.data()));
  // The length byte 3 needs 4 bytes in all, so a size of 3 cuts the string short and is refused.
  EXPECT_FALSE(SwapPseudoResourceFromHost(1, TbFourCC("Fi12"), 3, pstring.data()));
}

TEST_F(ResourceTypeSwapTest, FormsMarkedAsSuchAreLeftAsTheyAre) {
  Bytes form = {'F', 'O', 'R', 'M', 0, 1, 0, 2};
  // The leading letters FORM are the mark; the bytes after them stay in order too, though they
  // look like shorts.
  SwapResourceByType(kSwapToHost, TbFourCC("FOQ9"), int32_t(form.size()), form.data());
  EXPECT_EQ(form, (Bytes{'F', 'O', 'R', 'M', 0, 1, 0, 2}));
  // One run: a group (8 bytes of shorts and a nested run ended by kind 0), then kind 7 ends the run.
  Bytes runs = {3, 9, 0, 1, 18, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 7, 0};
  // Traced: 3, 9 becomes 3, 3, the short 1 turns round, kind 18 takes four shorts, 0 closes the
  // nested run and 7 the outer one, which uses up the 18 bytes.
  SwapResourceByType(kSwapToHost, TbFourCC("FOQ9"), int32_t(runs.size()), runs.data());
  EXPECT_FALSE(SwapOverrunFlag);
  EXPECT_EQ(runs, (Bytes{3, 3, 1, 0, 18, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 7, 0}));
}

TEST(SwapTokenizedCode, InstructionsConvertAndDamageIsReported) {
  Bytes code = {1, 0, 0, 5, 2, 0, 9, 0, 0, 0, 0, 7, 3, 0, 0, 1, 0, 2, 0, 1, 0, 9, 16, 0};
  // True means damage here, unlike the resource calls above. The 24 bytes are op 1 with a short,
  // op 2 with two bytes left alone and a long, op 3 with four shorts, and op 16 with nothing.
  EXPECT_FALSE(SwapTokenizedCode(kSwapToHost, int32_t(code.size()), code.data()));
  const Bytes expected = {1, 0, 5, 0, 2, 0, 9, 0, 7, 0, 0, 0, 3, 0, 1, 0, 2, 0, 1, 0, 9, 0, 16, 0};
  EXPECT_EQ(code, expected);
  Bytes unknown = {37, 0};
  EXPECT_TRUE(SwapTokenizedCode(kSwapToHost, 2, unknown.data()));
  EXPECT_TRUE(SwapOverrunFlag);
  // Op 4 takes two bytes, and the single byte left cannot be an instruction.
  Bytes leftOver = {4, 0, 1};
  EXPECT_TRUE(SwapTokenizedCode(kSwapToHost, 3, leftOver.data()));
  Bytes ten = {10, 0, 0, 0};
  EXPECT_TRUE(SwapTokenizedCode(kSwapToHost, 4, ten.data()));
}

}  // namespace
