/*
 * Exercises the handle and pointer calls of the memory layer: sizes, error codes, state flags,
 * copying, low memory and the heap check. A handle points to a master record whose first field is
 * the block's address, so the tests read *h afresh after a call that may move the block. Many of
 * them read TbMemError straight after the call under test, because a later call replaces its
 * value. The low-memory tests share the globals that their procedures write, and each sets the
 * ones it relies on before making requests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/MemoryBudget.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"

namespace {

TEST(TbMemory, HandleKeepsItsBytesAcrossResizes) {
  TbHandle h = TbNewHandle(5);
  ASSERT_NE(h, nullptr);
  std::memcpy(*h, "hello", 5);
  TbSetHandleSize(h, 100000);
  ASSERT_EQ(TbMemError(), kTbNoErr);
  EXPECT_EQ(TbGetHandleSize(h), 100000);
  EXPECT_EQ(std::memcmp(*h, "hello", 5), 0);
  TbSetHandleSize(h, 2);
  EXPECT_EQ(TbGetHandleSize(h), 2);
  EXPECT_EQ(std::memcmp(*h, "he", 2), 0);
  TbDisposeHandle(h);
  EXPECT_EQ(TbMemError(), kTbNoErr);
}

TEST(TbMemory, ZeroSizedHandleHasAnAddressAndGrows) {
  TbHandle h = TbNewHandle(0);
  ASSERT_NE(h, nullptr);
  // A null *h is how a purged block shows itself, so an empty but live block has to have an
  // address.
  EXPECT_NE(*h, nullptr);
  EXPECT_EQ(TbGetHandleSize(h), 0);
  TbSetHandleSize(h, 3);
  EXPECT_EQ(TbMemError(), kTbNoErr);
  EXPECT_EQ(TbGetHandleSize(h), 3);
  TbDisposeHandle(h);
}

TEST(TbMemory, ClearedHandleIsZero) {
  TbHandle h = TbNewHandleClear(33);
  ASSERT_NE(h, nullptr);
  for (int i = 0; i < 33; ++i) EXPECT_EQ((*h)[i], 0) << "byte " << i;
  TbDisposeHandle(h);
}

TEST(TbMemory, BadRequestsFailWithACode) {
  EXPECT_EQ(TbNewHandle(-1), nullptr);
  // The code is read before the next request, which would overwrite it. Negative sizes and null
  // handles give different codes.
  EXPECT_EQ(TbMemError(), kTbMemSCErr);
  EXPECT_EQ(TbNewPtr(-5), nullptr);
  EXPECT_EQ(TbMemError(), kTbMemSCErr);
  TbSetHandleSize(nullptr, 10);
  EXPECT_EQ(TbMemError(), kTbNilHandleErr);
  EXPECT_EQ(TbGetHandleSize(nullptr), 0);
  EXPECT_EQ(TbMemError(), kTbNilHandleErr);
}

// Sizes whose rounded room would not fit 32 bits are refused, never given a block smaller than
// the size they report.
TEST(TbMemory, SizesTooLargeToRoundAreRefused) {
  // The smallest case, INT32_MAX - 14, is 2147483633. The next multiple of 16 above it is
  // 2147483648, one more than an int32_t can hold.
  const int32_t kCases[] = {INT32_MAX, INT32_MAX - 1, INT32_MAX - 14};
  for (int32_t size : kCases) {
    EXPECT_EQ(TbNewHandle(size), nullptr) << "size " << size;
    EXPECT_EQ(TbMemError(), kTbMemFullErr) << "size " << size;
    EXPECT_EQ(TbNewHandleClear(size), nullptr) << "size " << size;
    TbHandle h = TbNewHandle(4);
    ASSERT_NE(h, nullptr);
    TbSetHandleSize(h, size);
    EXPECT_EQ(TbMemError(), kTbMemFullErr) << "size " << size;
    EXPECT_EQ(TbGetHandleSize(h), 4) << "a failed resize keeps the old size";
    TbDisposeHandle(h);
  }
}

TEST(TbMemory, DisposingTwiceIsRefused) {
  TbHandle h = TbNewHandle(8);
  TbDisposeHandle(h);
  // The stale handle can still be asked about because its master record outlives the block. The
  // second disposal reports an error, and the successful pointer disposal below sets the code back
  // to kTbNoErr.
  EXPECT_FALSE(TbIsHandle(h));
  TbDisposeHandle(h);
  EXPECT_EQ(TbMemError(), kTbMemWZErr);
  TbPtr p = TbNewPtr(8);
  TbDisposePtr(p);
  EXPECT_EQ(TbMemError(), kTbNoErr);
}

TEST(TbMemory, StateByteRoundTripsWhole) {
  TbHandle h = TbNewHandle(4);
  EXPECT_EQ(TbHGetState(h), 0);
  TbHLock(h);
  TbHPurge(h);
  TbHSetRBit(h);
  uint8_t state = TbHGetState(h);
  EXPECT_EQ(state, kTbHandleLocked | kTbHandlePurgeable | kTbHandleResource);
  // Clearing the byte and then writing back the saved one shows that a caller can save the state,
  // change it and restore all three flags at once.
  TbHSetState(h, 0);
  EXPECT_EQ(TbHGetState(h), 0);
  TbHSetState(h, state);
  EXPECT_EQ(TbHGetState(h), state);
  TbHSetState(h, 0);
  TbDisposeHandle(h);
}

TEST(TbMemory, LockedBlockDoesNotMove) {
  TbHandle h = TbNewHandle(16);
  // While the block is locked this raw address must stay good, so growth is refused and the old
  // size kept. Once unlocked, the same request for 1048576 bytes succeeds, as the block may then
  // move.
  char* before = TbLockHandle(h);
  EXPECT_EQ(before, *h);
  TbSetHandleSize(h, 1 << 20);  // cannot grow where it stands
  EXPECT_EQ(TbMemError(), kTbMemFullErr);
  EXPECT_EQ(*h, before);
  EXPECT_EQ(TbGetHandleSize(h), 16);
  TbSetHandleSize(h, 8);  // shrinking stays in place
  EXPECT_EQ(TbMemError(), kTbNoErr);
  EXPECT_EQ(*h, before);
  TbUnlockHandle(h);
  TbSetHandleSize(h, 1 << 20);
  EXPECT_EQ(TbMemError(), kTbNoErr);
  TbDisposeHandle(h);
}

TEST(TbMemory, HandToHandCopies) {
  TbHandle h = TbNewHandle(4);
  std::memcpy(*h, "abcd", 4);
  TbHandle copy = h;
  // The call takes the address of the variable and replaces the handle in it with that of the new
  // block. Both handles then need their own disposal.
  ASSERT_EQ(TbHandToHand(&copy), kTbNoErr);
  ASSERT_NE(copy, h);
  (*h)[0] = 'z';
  EXPECT_EQ(std::memcmp(*copy, "abcd", 4), 0);
  TbDisposeHandle(h);
  TbDisposeHandle(copy);
}

TEST(TbMemory, PointersKnowTheirSize) {
  TbPtr p = TbNewPtrClear(40);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(TbGetPtrSize(p), 40);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(p[i], 0);
  TbDisposePtr(p);
}

TEST(TbMemory, BlockMoveHandlesOverlap) {
  char text[] = "abcdefgh";
  // The source comes first, then the destination. Copying "abcde" two places up, byte by byte from
  // the front, would read bytes already overwritten and give "abababah". The second move overlaps
  // the other way.
  TbBlockMove(text, text + 2, 5);
  EXPECT_STREQ(text, "ababcdeh");
  TbBlockMove(text + 2, text, 5);
  EXPECT_STREQ(text, "abcdedeh");
}

// The low-memory path: with a budget, a request that does not fit calls the procedure with the
// bytes wanted before it fails.
int32_t gWanted = 0;
int32_t gCalls = 0;
TbHandle gSpare = nullptr;

// Runs inside the request that ran short and returns the number of bytes it released, 0 when it
// has nothing to give. Clearing gSpare keeps a later call from disposing of the same handle again.
int32_t FreeSpare(int32_t wanted) {
  gWanted = wanted;
  ++gCalls;
  if (!gSpare) return 0;
  int32_t freed = TbGetHandleSize(gSpare);
  TbDisposeHandle(gSpare);
  gSpare = nullptr;
  return freed;
}

TEST(TbMemory, LowMemoryProcIsCalledBeforeARequestFails) {
  MemoryBudget budget(10000);
  TbSetLowMemoryProc(FreeSpare);
  gCalls = 0;
  gSpare = TbNewHandle(8000);
  ASSERT_NE(gSpare, nullptr);

  // 8000 and 5000 bytes exceed the budget of 10000. The procedure gives up the 8000, and the
  // request is tried again and succeeds.
  TbHandle h = TbNewHandle(5000);  // fits only once the spare is gone
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(gCalls, 1);
  EXPECT_EQ(gWanted, 5000);
  EXPECT_EQ(gSpare, nullptr);

  TbHandle more = TbNewHandle(9000);  // nothing left to free
  EXPECT_EQ(more, nullptr);
  EXPECT_EQ(TbMemError(), kTbMemFullErr);
  EXPECT_EQ(gCalls, 2);
  EXPECT_EQ(gWanted, 9000);

  // 15000 is more than the whole budget, so the resize fails even though the procedure is asked,
  // and h keeps its 5000 bytes.
  TbSetHandleSize(h, 15000);  // a resize takes the same path
  EXPECT_EQ(TbMemError(), kTbMemFullErr);
  EXPECT_EQ(TbGetHandleSize(h), 5000);
  EXPECT_EQ(gCalls, 3);
  TbDisposeHandle(h);
}

TEST(TbMemory, PurgeableBlocksGoBeforeTheProcIsAsked) {
  MemoryBudget budget(10000);
  TbSetLowMemoryProc(FreeSpare);
  gCalls = 0;
  gSpare = nullptr;
  TbHandle cache = TbNewHandle(8000);
  TbHandle kept = TbNewHandle(100);
  TbHPurge(cache);
  TbHPurge(kept);
  TbHLock(kept);  // locked blocks stay, purgeable or not

  // The three blocks would need 13100 bytes. Purging cache leaves 5100 in use, so the procedure is
  // never called. The handle of a purged block stays valid, with a null address and size 0.
  TbHandle h = TbNewHandle(5000);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(gCalls, 0);
  EXPECT_TRUE(TbIsHandle(cache));
  EXPECT_EQ(*cache, nullptr);
  EXPECT_EQ(TbGetHandleSize(cache), 0);
  EXPECT_NE(*kept, nullptr);

  TbSetHandleSize(cache, 10);  // a purged block can be filled again
  EXPECT_EQ(TbMemError(), kTbNoErr);
  EXPECT_NE(*cache, nullptr);
  TbHSetState(kept, 0);
  for (TbHandle x : {cache, kept, h}) TbDisposeHandle(x);
}

TbHandle gGrowing = nullptr;
// Returning 0 says that nothing was freed, so the request fails after the growing handle has been
// noted.
int32_t NoteGrowing(int32_t) {
  gGrowing = TbGrowZoneHandle();
  return 0;
}

TEST(TbMemory, TheProcIsToldWhichBlockIsGrowing) {
  MemoryBudget budget(10000);
  TbSetLowMemoryProc(NoteGrowing);
  TbHandle h = TbNewHandle(100);
  // Starting from a non-null value proves that the procedure ran and stored the null expected
  // below.
  gGrowing = h;
  EXPECT_EQ(TbNewHandle(20000), nullptr);
  EXPECT_EQ(gGrowing, nullptr) << "a new block has no handle yet";
  TbSetHandleSize(h, 20000);
  EXPECT_EQ(gGrowing, h);
  EXPECT_EQ(TbGrowZoneHandle(), nullptr) << "only while the procedure runs";
  TbDisposeHandle(h);
}

TEST(TbMemory, FreeMemFollowsTheBudget) {
  MemoryBudget budget(4096);
  EXPECT_EQ(TbFreeMem(), 4096);
  TbPtr p = TbNewPtr(1000);
  // An upper bound rather than an exact figure, since a block may cost more than the bytes asked
  // for. After disposal the whole budget must be back.
  EXPECT_LE(TbFreeMem(), 4096 - 1000);
  TbDisposePtr(p);
  EXPECT_EQ(TbFreeMem(), 4096);
}

}  // namespace

namespace {

// A master record begins with its block's address and then its size (TbMemory.cpp).
int32_t& RecordedSize(TbHandle h) { return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(h) + sizeof(void*)); }

TEST(TbMemory, TheHeapCheckFindsARecordWhoseSizeOutgrowsItsBlockAndReportsItOnce) {
  std::vector<TbHandle> handles;
  for (int32_t size : {0, 1, 16, 100, 4096}) handles.push_back(TbNewHandle(size));
  TbHandle emptied = TbNewHandle(64);
  TbHPurge(emptied);
  TbEmptyHandle(emptied);
  TbDisposeHandle(TbNewHandle(8));  // a disposed record stays in its chunk
  EXPECT_EQ(TbCheckHeapNow(), 0) << "live, emptied and disposed records are whole";

  TbHandle damaged = handles[3];
  const int32_t kept = RecordedSize(damaged);
  // handles[3] is the 100-byte block, and a recorded size of 1048576 runs far past its end. Only
  // the record changes, not the block.
  RecordedSize(damaged) = 1 << 20;
  EXPECT_EQ(TbCheckHeapNow(), 1);
  TbCheckHeaps(1);
  testing::internal::CaptureStderr();
  // With checking switched on, ordinary calls run the check themselves. Two rounds give it the
  // chance to repeat its report, which the second search for "damaged" rules out.
  TbDisposeHandle(TbNewHandle(4));
  TbDisposeHandle(TbNewHandle(4));
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_NE(reported.find("1 damaged master records"), std::string::npos) << reported;
  EXPECT_EQ(reported.find("damaged", reported.find("damaged") + 1), std::string::npos) << "reported once: " << reported;
  // The true size goes back before any disposal, so that the damaged record is whole again when
  // its block is released.
  RecordedSize(damaged) = kept;
  EXPECT_EQ(TbCheckHeapNow(), 0);
  TbCheckHeaps(0);
  for (TbHandle h : handles) TbDisposeHandle(h);
  TbDisposeHandle(emptied);
}

}  // namespace
