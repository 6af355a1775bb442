// The print settings as the call-back's selectors give them to plug-ins and take them back: nothing
// without a holder of the printer; with one, a block whose header repeats its print record; the
// block turned to the other byte order and back; its record taken as the set-up of the jobs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PluginPrintInfo.h"
#include "forms/printing/tests/PrintFixture.h"
#include "language/callback/EngineCallBack.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

class PluginPrintInfoTest : public PrintFixture {};

EngineBlock Call(int16_t selector, intptr_t handle = 0, intptr_t first = 0) {
  EngineBlock block;
  block.handle = handle;
  block.first = first;
  DispatchEngineCallBack(int16_t(-selector), &block);
  return block;
}

template <typename T>
T At(const std::vector<uint8_t>& b, size_t at) {
  T value{};
  std::memcpy(&value, b.data() + at, sizeof value);
  return value;
}

std::vector<uint8_t> Bytes(TbHandle h) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
  return std::vector<uint8_t>(p, p + TbGetHandleSize(h));
}

TEST_F(PluginPrintInfoTest, AHolderGetsABlockWhoseHeaderRepeatsItsPrintRecord) {
  EngineBlock without, with;
  std::vector<uint8_t> block;
  RunInProcess([&](LanguageTask*) {
    without = Call(kSelGetPrintSettings);
    Call(kSelGetPrinterHolder);  // the caller holds the printer from now on
    with = Call(kSelGetPrintSettings);
    if (with.handle) {
      block = Bytes(reinterpret_cast<TbHandle>(with.handle));
      TbDisposeHandle(reinterpret_cast<TbHandle>(with.handle));
    }
    Call(kSelReleasePrinter);
  });
  EXPECT_EQ(without.error, 0) << "no holder: nothing to do";
  EXPECT_EQ(without.handle, 0);
  ASSERT_EQ(with.error, 1);
  ASSERT_EQ(block.size(), size_t(kPluginPrintInfoSize));
  EXPECT_EQ(At<int32_t>(block, 0), kPluginPrintRecordAt);
  EXPECT_EQ(At<int16_t>(block, 4), 1);
  const size_t r = kPluginPrintRecordAt;
  EXPECT_EQ(At<int32_t>(block, 16), At<int16_t>(block, r + 66)) << "copies";
  EXPECT_GE(At<int32_t>(block, 16), 1);
  EXPECT_EQ(At<int32_t>(block, 20), At<int16_t>(block, r + 62)) << "first page";
  EXPECT_EQ(At<double>(block, 40), At<int16_t>(block, r + 6)) << "horizontal resolution";
  EXPECT_EQ(At<double>(block, 48), At<int16_t>(block, r + 4)) << "vertical resolution";
  EXPECT_GT(At<int16_t>(block, r + 4), 0);
  EXPECT_EQ(std::memcmp(block.data() + 56, block.data() + r + 8, 8), 0) << "the page rectangle";
  EXPECT_GT(At<int16_t>(block, r + 12), At<int16_t>(block, r + 8)) << "the page has a height";
  EXPECT_LE(At<int16_t>(block, r + 16), At<int16_t>(block, r + 8)) << "the paper lies around the page";
}

// 130: the holder gets the program's own print record, with its two resolutions unless it asked for
// none (-2 twice); without the printer nothing.
TEST_F(PluginPrintInfoTest, AHolderGetsTheProgramsOwnPrintRecordAndItsResolutions) {
  EngineBlock without, with, unasked;
  RunInProcess([&](LanguageTask*) {
    without = Call(kSelGetPrintRecord);
    Call(kSelGetPrinterHolder);
    with = Call(kSelGetPrintRecord);
    EngineBlock block;
    block.first = block.second = -2;
    DispatchEngineCallBack(int16_t(-kSelGetPrintRecord), &block);
    unasked = block;
    Call(kSelReleasePrinter);
  });
  EXPECT_EQ(without.handle, 0);
  EXPECT_EQ(without.first, 0);
  const intptr_t own = reinterpret_cast<intptr_t>(CurrentFormsPrintingState().printRecord.get());
  ASSERT_NE(own, 0);
  EXPECT_EQ(with.handle, own) << "the program's record, not a copy";
  EXPECT_GT(with.first, 0) << "horizontal resolution";
  EXPECT_GT(with.second, 0) << "vertical resolution";
  EXPECT_EQ(with.third, 0);
  EXPECT_EQ(with.fourth, 0);
  EXPECT_EQ(unasked.handle, own);
  EXPECT_EQ(unasked.first, 0) << "not asked";
  EXPECT_EQ(unasked.second, 0);
}

TEST_F(PluginPrintInfoTest, TheBlockTurnsToTheOtherByteOrderAndBack) {
  TbHandle info = NewPluginPrintInfo();
  ASSERT_NE(info, nullptr);
  const std::vector<uint8_t> host = Bytes(info);
  ASSERT_EQ(Call(kSelSwapPrintSettings, reinterpret_cast<intptr_t>(info)).error, 1);
  const std::vector<uint8_t> other = Bytes(info);
  EXPECT_EQ(other[3], kPluginPrintRecordAt) << "the offset in the other order";
  EXPECT_EQ(other[5], 1) << "the version in the other order";
  EXPECT_EQ(other[kPluginPrintRecordAt + 4], host[kPluginPrintRecordAt + 5]) << "a record word turned";
  SwapPluginPrintInfo(reinterpret_cast<uint8_t*>(*info), TbGetHandleSize(info));
  EXPECT_EQ(Bytes(info), host) << "twice turned is as it was";
  // Another version: only the offset and the version turn.
  std::memcpy(*info + 4, "\x02\x00", 2);
  const std::vector<uint8_t> second = Bytes(info);
  SwapPluginPrintInfo(reinterpret_cast<uint8_t*>(*info), TbGetHandleSize(info));
  const std::vector<uint8_t> turned = Bytes(info);
  EXPECT_TRUE(std::equal(turned.begin() + 6, turned.end(), second.begin() + 6)) << "bytes after the version stay";
  EXPECT_EQ(Call(kSelSwapPrintSettings).error, -1) << "no block";
  TbDisposeHandle(info);
}

// Taken without a job, the record is the page set-up of the next jobs, with every page once.
TEST_F(PluginPrintInfoTest, TheBlocksRecordIsTheSetUpOfTheNextJobs) {
  EngineBlock taken;
  RunInProcess([&](LanguageTask*) {
    TbHandle info = NewPluginPrintInfo();
    std::memcpy(*info + kPluginPrintRecordAt + 66, "\x05\x00", 2);  // five copies asked
    Call(kSelGetPrinterHolder);
    taken = Call(kSelSetPrintSettings, reinterpret_cast<intptr_t>(info), 1);
    Call(kSelReleasePrinter);
    TbDisposeHandle(info);
  });
  EXPECT_EQ(taken.error, 1);
  const std::vector<uint8_t>& setup = CurrentFormsPrintingState().pageSetup;
  ASSERT_EQ(setup.size(), size_t(kPrintRecordSize));
  EXPECT_EQ(At<int16_t>(setup, 62), 0) << "first page";
  EXPECT_EQ(At<int16_t>(setup, 64), 0) << "last page";
  EXPECT_EQ(At<int16_t>(setup, 66), 1) << "one copy";
}

}  // namespace
