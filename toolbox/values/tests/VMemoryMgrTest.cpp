#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/host/HostSharedMemory.h"
#include "platform/porting/TbErrors.h"
#include "tests/MemoryBudget.h"
#include "toolbox/values/VAutoDispose.h"
#include "toolbox/values/VMemBlock.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

TEST(VMemoryMgr, FillMemoryBlockWritesExactlyTheRange) {
  for (int32_t length : {0, 1, 3, 4, 11}) {
    for (int start = 0; start < 4; ++start) {
      std::vector<uint8_t> buffer(32, 0x55);
      VMemoryMgr::FillMemoryBlock(buffer.data() + 8 + start, length, 0xC3);
      for (int i = 0; i < 32; ++i) {
        bool inside = i >= 8 + start && i < 8 + start + length;
        EXPECT_EQ(buffer[i], inside ? 0xC3 : 0x55) << "length " << length << " start " << start << " byte " << i;
      }
    }
  }
}

TEST(VMemoryMgr, BlocksAreHandles) {
  VMemoryMgr_Mac mgr;
  VBlockRef b = mgr.NewBlockFromData("abc", 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(mgr.GetBlockSize(b), 3);
  EXPECT_FALSE(mgr.IsBlockLocked(b));
  char* p = mgr.LockBlock(b);
  EXPECT_TRUE(mgr.IsBlockLocked(b));
  EXPECT_EQ(std::memcmp(p, "abc", 3), 0);
  mgr.UnlockBlock(b);

  VBlockRef copy = mgr.DuplicateBlock(b);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, b);
  EXPECT_EQ(std::memcmp(*copy, "abc", 3), 0);
  EXPECT_EQ(mgr.GetShareCount(copy), 1);
  EXPECT_EQ(mgr.GetShareCount(nullptr), 0);

  char* q = mgr.NewPtrFromBlock(b);
  EXPECT_EQ(std::memcmp(q, "abc", 3), 0);
  mgr.DisposePtr(q);
  mgr.DisposeBlock(copy);
  mgr.DisposeBlock(b);
}

TEST(VMemoryMgr, APointerFromNoBlockIsNull) {
  VMemoryMgr_Mac mgr;
  EXPECT_EQ(mgr.NewPtrFromBlock(nullptr), nullptr);
  VBlockRef empty = mgr.NewBlock(0, 0);
  ASSERT_NE(empty, nullptr);
  char* p = mgr.NewPtrFromBlock(empty);
  EXPECT_NE(p, nullptr) << "an empty block still gives a pointer";
  mgr.DisposePtr(p);
  mgr.DisposeBlock(empty);
}

TEST(VMemoryMgr, SetBlockSizeClearedZeroesOnlyWhatIsAdded) {
  VMemoryMgr_Mac mgr;
  VBlockRef b = mgr.NewBlock(10, 0);
  std::memset(*b, 0x77, 10);
  ASSERT_TRUE(mgr.SetBlockSizeCleared(b, 20));
  for (int i = 0; i < 10; ++i) EXPECT_EQ((*b)[i], 0x77) << i;
  for (int i = 10; i < 20; ++i) EXPECT_EQ((*b)[i], 0) << i;
  std::memset(*b, 0x66, 20);
  ASSERT_TRUE(mgr.SetBlockSizeCleared(b, 5));
  for (int i = 0; i < 5; ++i) EXPECT_EQ((*b)[i], 0x66) << i;
  mgr.DisposeBlock(b);
}

TEST(VMemoryMgr, SetBlockSizeAnswersFalseWhenTheSizeIsNotReached) {
  VMemoryMgr_Mac mgr;
  VBlockRef b = mgr.NewBlock(16, 0);
  mgr.LockBlock(b);
  EXPECT_FALSE(mgr.SetBlockSize(b, 1 << 20));
  EXPECT_EQ(mgr.GetBlockSize(b), 16);
  mgr.UnlockBlock(b);
  EXPECT_FALSE(mgr.SetBlockSize(b, -3));
  mgr.DisposeBlock(b);
}

// A request the heap cannot meet leaves the memory error as the manager's last error, which the
// readers of value arrays answer; the next one met clears it.
TEST(VMemoryMgr, AFailedRequestIsTheLastError) {
  VMemoryMgr_Mac mgr;
  VBlockRef b = mgr.NewBlock(16, 0);
  ASSERT_NE(b, nullptr);
  struct Case {
    const char* what;
    std::function<bool()> request;
  };
  const Case kCases[] = {
      {"NewBlock", [&] { return mgr.NewBlock(1 << 20, 0) != nullptr; }},
      {"NewClearedBlock", [&] { return mgr.NewClearedBlock(1 << 20, 0) != nullptr; }},
      {"NewBlockFromData", [&] { return mgr.NewBlockFromData(*b, 1 << 20) != nullptr; }},
      {"SetBlockSize", [&] { return mgr.SetBlockSize(b, 1 << 20); }},
      {"SetBlockSizeCleared", [&] { return mgr.SetBlockSizeCleared(b, 1 << 20); }},
      {"NewPtr", [&] { return mgr.NewPtr(1 << 20) != nullptr; }},
      {"NewClearedPtr", [&] { return mgr.NewClearedPtr(1 << 20) != nullptr; }},
  };
  for (const Case& c : kCases) {
    {
      MemoryBudget budget(4096);
      EXPECT_FALSE(c.request()) << c.what;
      EXPECT_EQ(mgr.GetLastError(), kTbMemFullErr) << c.what;
    }
    EXPECT_TRUE(mgr.SetBlockSize(b, 32)) << c.what;
    EXPECT_EQ(mgr.GetLastError(), 0) << "after " << c.what;
  }
  mgr.DisposeBlock(b);
}

TEST(VMemoryMgr, SharedMemoryBlockBecomesAnOrdinaryBlock) {
  VMemoryMgr_Mac mgr;
  EXPECT_EQ(mgr.NewBlockFromSharedMemory("no-such-block-here"), nullptr);
  EXPECT_EQ(mgr.GetLastError(), kMemoryMgrSharedBlockMissing);

  std::string name = "test-block-" + std::to_string(getpid());
  HostSharedMemory shared;
  ASSERT_TRUE(shared.Create(name.c_str(), 5, 0));
  std::memcpy(shared.GetData(), "share", 5);
  VBlockRef b = mgr.NewBlockFromSharedMemory(name.c_str());
  shared.Unlink();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(mgr.GetLastError(), 0);
  EXPECT_EQ(mgr.GetBlockSize(b), 5);
  EXPECT_EQ(std::memcmp(*b, "share", 5), 0);
  mgr.DisposeBlock(b);
}

TEST(VMemBlock, LockCountsNest) {
  VMemBlock block(8);
  VMemoryMgr* mgr = block.GetManager();
  char* p = block.Lock();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(block.Lock(), p);
  EXPECT_EQ(block.Unlock(), 1);
  EXPECT_TRUE(mgr->IsBlockLocked(block.GetBlock()));
  EXPECT_EQ(block.GetPointer(), p);
  EXPECT_EQ(block.Unlock(), 0);
  EXPECT_FALSE(mgr->IsBlockLocked(block.GetBlock()));
  EXPECT_EQ(block.GetPointer(), nullptr);
}

TEST(VMemBlock, CopiesAreIndependent) {
  VMemBlock a("12345", 5);
  VMemBlock b(a);
  ASSERT_TRUE(b.WriteAt("x", 1, 0));
  char bytes[5];
  a.ReadAt(bytes, 5, 0);
  EXPECT_EQ(std::memcmp(bytes, "12345", 5), 0);
  b.ReadAt(bytes, 5, 0);
  EXPECT_EQ(std::memcmp(bytes, "x2345", 5), 0);
}

TEST(VMemBlock, WriteAtGrowsTheBlock) {
  VMemBlock block(2);
  ASSERT_TRUE(block.WriteAt("abc", 3, 4));
  EXPECT_EQ(block.GetSize(), 7);
  char bytes[3];
  block.ReadAt(bytes, 3, 4);
  EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
}

TEST(VMemBlock, ConstructorsFill) {
  VMemBlock zero(6, uint8_t(0), nullptr);
  VMemBlock filled(6, uint8_t(0xEE), nullptr);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ((*zero.GetBlock())[i], 0);
    EXPECT_EQ(uint8_t((*filled.GetBlock())[i]), 0xEE);
  }
  ASSERT_TRUE(filled.SetSizeFilled(9, 0x01));
  EXPECT_EQ((*filled.GetBlock())[8], 0x01);
  EXPECT_EQ(uint8_t((*filled.GetBlock())[5]), 0xEE);
}

TEST(VMemBlock, DetachAdoptAndMove) {
  VMemBlock block("data", 4);
  VMemoryMgr* owner = nullptr;
  VBlockRef raw = block.Detach(&owner);
  EXPECT_EQ(owner, gDefaultMemoryMgr);
  EXPECT_EQ(block.GetBlock(), nullptr);
  EXPECT_TRUE(TbIsHandle(raw));

  VMemoryMgr_Mac second;  // outlives the block it comes to hold
  VMemBlock other(1);
  other.Adopt(raw, nullptr);
  EXPECT_EQ(other.GetBlock(), raw);

  ASSERT_TRUE(other.MoveToManager(&second));
  EXPECT_EQ(other.GetManager(), &second);
  EXPECT_FALSE(TbIsHandle(raw)) << "the old block is released";
  char bytes[4];
  other.ReadAt(bytes, 4, 0);
  EXPECT_EQ(std::memcmp(bytes, "data", 4), 0);

  other.Clear();
  EXPECT_EQ(other.GetSize(), 0);
  EXPECT_NE(other.GetBlock(), nullptr);
}

TEST(VAutoDispose, FreesItsPointer) {
  int64_t before = TbMemoryInUse();
  char* p = gDefaultMemoryMgr->NewPtr(1000);
  ASSERT_GT(TbMemoryInUse(), before);
  {
    VAutoDispose owner(p);
    EXPECT_EQ(owner.Get(), p);
  }
  EXPECT_EQ(TbMemoryInUse(), before);
}

}  // namespace
