// The spare text block: a short, unlocked text block a variable gives up is taken again by the next
// text made, resized; any other (a long text, a locked block, a second one) goes at once, so that
// no more than one short block is ever held.
#include <gtest/gtest.h>

#include <cstring>

#include "language/core/LanguageCoreState.h"
#include "language/core/SpareText.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

class SpareText : public ::testing::Test {
 protected:
  void SetUp() override { ResetLanguageCoreState(); }
  void TearDown() override { ResetLanguageCoreState(); }
};

TEST_F(SpareText, AShortTextBlockGivenUpIsTheNextTextsBlock) {
  TbHandle old = NewMemHandle(10);
  GiveUpTextBlock(old);
  TbHandle next = TakeTextBlock(40);
  EXPECT_EQ(next, old) << "the block was taken again";
  EXPECT_EQ(TbGetHandleSize(next), 40);
  std::memset(*next, 'x', 40);
  TbHandle another = TakeTextBlock(5);
  EXPECT_NE(another, next) << "a taken block is no spare any more";
  DisposeMemHandle(next);
  DisposeMemHandle(another);
}

// Taken at its own size or at another, the block holds the size asked for, and after a block
// that could not be kept the next text's block is a new one of its size.
TEST_F(SpareText, TheTakenBlockHasTheSizeAskedFor) {
  const struct {
    int32_t given;
    int32_t taken;
  } kCases[] = {{10, 10}, {10, 3}, {3, 10}, {0, 0}, {256, 256}, {256, 0}, {300, 300}};
  for (const auto& c : kCases) {
    ResetLanguageCoreState();
    GiveUpTextBlock(NewMemHandle(c.given));
    TbHandle next = TakeTextBlock(c.taken);
    ASSERT_NE(next, nullptr) << c.given << " then " << c.taken;
    EXPECT_EQ(TbGetHandleSize(next), c.taken) << c.given << " then " << c.taken;
    if (c.taken > 0) std::memset(*next, 'x', size_t(c.taken));
    EXPECT_EQ(CurrentLanguageCoreState().spareTextBlock, nullptr);
    DisposeMemHandle(next);
  }
}

TEST_F(SpareText, BlocksNotToBeKeptGoAtOnce) {
  struct Case {
    const char* what;
    int32_t size;
    bool locked;
    bool second;  // given up while another is kept
  };
  const Case kCases[] = {
      {"a long text", 300, false, false},
      {"a locked block", 8, true, false},
      {"a second block", 8, false, true},
  };
  for (const Case& c : kCases) {
    ResetLanguageCoreState();
    TbHandle first = nullptr;
    if (c.second) {
      first = NewMemHandle(8);
      GiveUpTextBlock(first);
    }
    const int64_t before = TbMemoryInUse();
    TbHandle block = NewMemHandle(c.size);
    if (c.locked) TbHLock(block);
    GiveUpTextBlock(block);
    EXPECT_EQ(TbMemoryInUse(), before) << c.what << " was released";
    EXPECT_EQ(CurrentLanguageCoreState().spareTextBlock, first) << c.what << " is not the spare";
  }
}

TEST_F(SpareText, TheResetReleasesTheSpare) {
  const int64_t before = TbMemoryInUse();
  GiveUpTextBlock(NewMemHandle(12));
  EXPECT_GT(TbMemoryInUse(), before);
  ResetLanguageCoreState();
  EXPECT_EQ(TbMemoryInUse(), before);
}

}  // namespace
