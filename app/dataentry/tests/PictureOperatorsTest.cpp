// The picture trailer and the picture operators.
#include <gtest/gtest.h>

#include <cstring>

#include "app/dataentry/DataEntryHooks.h"
#include "app/dataentry/PictureOperators.h"
#include "forms/runtime/PictureTrailers.h"
#include "language/core/BinaryOperators.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// A picture of some bytes ended by a trailer (vertical, horizontal, mode), big-endian.
LangValue Picture(int16_t vertical, int16_t horizontal, int16_t mode, bool swapped = false) {
  // Ten filler bytes and a six-byte trailer make the 16 bytes the value reports. The value
  // returned holds the handle, and each test releases it with DisposeValue.
  TbHandle h = NewMemHandle(16);
  std::memset(*h, 0x11, 10);
  // The numbers are made unsigned before the shift, so a negative one splits cleanly: -3 is FFFD
  // and gives the bytes FF and FD.
  unsigned char trailer[6] = {uint8_t(uint16_t(vertical) >> 8),   uint8_t(vertical),
                              uint8_t(uint16_t(horizontal) >> 8), uint8_t(horizontal),
                              uint8_t(uint16_t(mode) >> 8),       uint8_t(mode)};
  if (swapped) {
    // Swaps the bytes within each number but keeps the order of the three: 12 goes from 00 0C to
    // 0C 00.
    for (int i = 0; i < 6; i += 2) std::swap(trailer[i], trailer[i + 1]);
  }
  std::memcpy(*h + 10, trailer, 6);
  LangValue v;
  v.tag = kLangPicture;
  v.sized = LangSizedPayload{16, h};
  return v;
}

TEST(PictureTrailers, ReadInEitherByteOrderAndRewrittenBigEndian) {
  LangValue p = Picture(-3, 12, 2, true);
  PictureTrailer t;
  ASSERT_TRUE(ReadPictureTrailer(p.sized.handle, &t));
  EXPECT_EQ(t.vertical, -3);
  EXPECT_EQ(t.horizontal, 12);
  EXPECT_EQ(t.mode, 2);
  // Byte 14 is the high byte of the mode. The swapped picture stored 2 as 02 00, so a zero here
  // shows that reading also rewrote the trailer.
  EXPECT_EQ((*p.sized.handle)[14], 0) << "swapped in place";
  TbHandle tiny = NewMemHandle(3);
  // Three bytes cannot hold a six-byte trailer, so the read fails; appending one then makes 3 + 6
  // = 9 bytes.
  EXPECT_FALSE(ReadPictureTrailer(tiny, &t));
  EXPECT_TRUE(AppendPictureTrailer(tiny, PictureTrailer{1, 2, 3}));
  EXPECT_EQ(TbGetHandleSize(tiny), 9);
  ASSERT_TRUE(ReadPictureTrailer(tiny, &t));
  EXPECT_EQ(t.horizontal, 2);
  DisposeMemHandle(tiny);
  DisposeValue(p);
}

TEST(PictureOperators, ANumberMovesACopyOfThePicture) {
  LangValue p = Picture(5, 10, 0);
  LangValue moved;
  // The sum is rounded, not cut: 10 + 2.6 = 12.6 becomes 13.
  EXPECT_EQ(ApplyPictureNumberOperator(p, 2.6, 0, moved), kOperatorDone);
  ASSERT_EQ(moved.tag, kLangPicture);
  // The result needs a handle of its own, as both values are disposed of separately.
  ASSERT_NE(+moved.sized.handle, +p.sized.handle);
  PictureTrailer t;
  ASSERT_TRUE(ReadPictureTrailer(moved.sized.handle, &t));
  EXPECT_EQ(t.horizontal, 13);
  DisposeValue(moved);
  // Operator 1 takes the number from the horizontal place, 10 - 4 = 6, while operator 2 below adds
  // it to the vertical one, 5 + 4 = 9.
  EXPECT_EQ(ApplyPictureNumberOperator(p, 4, 1, moved), kOperatorDone);
  ReadPictureTrailer(moved.sized.handle, &t);
  EXPECT_EQ(t.horizontal, 6);
  DisposeValue(moved);
  EXPECT_EQ(ApplyPictureNumberOperator(p, 4, 2, moved), kOperatorDone);
  ReadPictureTrailer(moved.sized.handle, &t);
  EXPECT_EQ(t.vertical, 9);
  DisposeValue(moved);
  // Read after all three operators, so a change made by any of them would show.
  ReadPictureTrailer(p.sized.handle, &t);
  EXPECT_EQ(t.horizontal, 10) << "the operand is left as it was";
  DisposeValue(p);
}

TEST(PictureOperators, EmptyPicturesAndOperatorsWithoutRule) {
  LangValue empty;
  empty.tag = kLangPicture;
  // An empty picture has size 0 and a null handle. A number applied to it succeeds and gives an
  // empty picture again.
  empty.sized = LangSizedPayload{0, nullptr};
  LangValue result;
  EXPECT_EQ(ApplyPictureNumberOperator(empty, 3, 0, result), kOperatorDone);
  EXPECT_EQ(+result.sized.handle, nullptr);
  LangValue p = Picture(0, 0, 0);
  EXPECT_EQ(ApplyPicturePictureOperator(empty, p, 0, result), kOperatorDone);
  ASSERT_NE(+result.sized.handle, nullptr);
  EXPECT_EQ(TbGetHandleSize(result.sized.handle), 16) << "a copy of the other";
  DisposeValue(result);
  // Operators 5 and 10 are refused with their own code even though both operands are full
  // pictures.
  EXPECT_EQ(ApplyPicturePictureOperator(p, p, 5, result), kOperatorNotForPictures);
  EXPECT_EQ(ApplyPicturePictureOperator(p, p, 10, result), kOperatorNotForPictures);
  DisposeValue(p);
}

}  // namespace

namespace {

TEST(PictureOperators, TheLanguagesOperatorEngineReachesThemOnceInstalled) {
  // Must come before the operator is applied, as the engine reaches the picture operators through
  // the installed hooks.
  InstallDataEntryHooks();
  LangValue p = Picture(0, 1, 0);
  LangValue three;
  three.tag = kLangLong;
  // The number arrives as a long here, not as a double: 1 + 3 moves the horizontal place to 4.
  three.longValue = 3;
  LangValue result;
  EXPECT_EQ(ApplyBinaryOperator(p, three, 0, result, false), kOperatorDone);
  PictureTrailer t;
  ASSERT_TRUE(ReadPictureTrailer(result.sized.handle, &t));
  EXPECT_EQ(t.horizontal, 4);
  DisposeValue(result);
  DisposeValue(p);
}

}  // namespace
