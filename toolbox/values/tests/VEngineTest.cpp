// The engine bridge when no engine has installed its entry, as in a program of the toolbox alone.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineCallBacks.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

TEST(VEngine, WithoutAnEntryEverySelectorAnswersNotAvailableAndNothingElse) {
  // Positive and negative selectors, zero and the smallest int16_t, whose negation does not fit 16
  // bits, must be answered alike.
  const int16_t selectors[] = {kSelTextToValue, int16_t(-kSelCompressBlock), int16_t(-kSelYield),
                               int16_t(-kSelCurrentStructure), kSelConvertPicture, 0, -32768};
  for (int16_t selector : selectors) {
    EngineBlock block;
    EngineBlock expected;
    // Both blocks get the same pattern in every byte, padding included, so that memcmp can compare
    // them whole and any field touched besides error shows up.
    std::memset(static_cast<void*>(&block), 0x5A, sizeof block);
    std::memset(static_cast<void*>(&expected), 0x5A, sizeof expected);
    expected.error = kEngineNotAvailable;
    VEngine::GetCallBack()(selector, &block);
    EXPECT_EQ(std::memcmp(&block, &expected, sizeof block), 0) << selector;
  }
}

TEST(VEngine, WithoutAnEntryTheToolboxCallsAnswerNothingAndWriteNothing) {
  const std::vector<uint8_t> source(1000, 'z');
  // The filler differs from the source bytes, so a single byte written by the calls below would
  // break the comparison.
  std::vector<uint8_t> destination(2000, 0xEE);
  EXPECT_EQ(VEngine::Compress(kEngineCoderCompact, source.data(), 1000, destination.data()), 0);
  EXPECT_EQ(VEngine::Compress(kEngineCoderFast, source.data(), 1000, destination.data()), 0);
  EXPECT_EQ(VEngine::Expand(kEngineCoderCompact, source.data(), 1000, destination.data(), 2000), 0);
  EXPECT_EQ(destination, std::vector<uint8_t>(2000, 0xEE));
  // Both calls have nothing to check but that they return.
  VEngine::Idle(3);
  VEngine::Idle(0);
  VStr<255> text;
  text.FromCString("1:02:03", kCharSetAnsi);
  EXPECT_EQ(ConvertTextToTime(text), 0);
  text.FromCString("a+b", kCharSetAnsi);
  EXPECT_EQ(VEngine::CheckAndParseFormula(text, 1), nullptr) << "no formula passes without an engine";
  // The refused formula must also leave its text as it was.
  char kept[8] = {0};
  text.ToCString(kept, sizeof kept, kCharSetAnsi);
  EXPECT_STREQ(kept, "a+b");
}

TEST(VEngine, AnEmptyEntryPutsTheDefaultBack) {
  // The default is remembered as a pointer, since it is compared and not called here.
  const EngineCallBackProc none = VEngine::GetCallBack();
  VEngine::SetCallBack([](int16_t, EngineBlock* block) { block->error = 0; });
  EXPECT_NE(VEngine::GetCallBack(), none);
  // The entry is shared by the whole program, so putting the default back also keeps the stub away
  // from tests that run later.
  VEngine::SetCallBack(nullptr);
  EXPECT_EQ(VEngine::GetCallBack(), none);
}

}  // namespace
