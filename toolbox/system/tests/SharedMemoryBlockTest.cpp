// Named shared blocks between real processes: a forked child stands for another running program.
// Each child reports through a pipe and ends with _exit, so that a crash (no destructor run) is
// what it is.
#include "toolbox/system/SharedMemoryBlock.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/host/HostFolders.h"
#include "tests/TempFolder.h"

namespace {

VAnsiText Name(const std::string& text) {
  VAnsiText name;
  name.FromCString(text.c_str(), kCharSetUtf8);
  return name;
}

// Looks in the registry's list, which is separate from the memory itself: a name can still be
// listed after its creator crashed, so true doesn't mean that the block can be opened.
bool Listed(const std::string& text) {
  for (const VAnsiText& name : ListSharedMemoryBlocks()) {
    char native[300];
    name.ToCString(native, sizeof native, kCharSetUtf8);
    if (text == native) return true;
  }
  return false;
}

// Waits for the child's exit and answers its exit code (-1 when it did not exit normally).
int Finish(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Gives each test its own registry folder and a block name with the process number in it, so that
// test programs running side by side don't meet in one block. A forked child inherits name_ and
// must use it as it is: a name built from its own getpid() would be another block.
class SharedMemoryBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostSetWindowsFolder(registry_.Path());
    name_ = "test-block-" + std::to_string(getpid());
  }
  void TearDown() override {
    // Shared names outlive the test's objects when a holder dies without closing, so the block and
    // its mutex are removed by name.
    HostSharedMemory::Unlink(name_.c_str());
    HostSharedMutex::Unlink(name_.c_str());
    HostSetWindowsFolder("");
  }
  TempFolder registry_;
  std::string name_;
};

TEST_F(SharedMemoryBlockTest, ABlockHasItsSizeRoundedAndRangesAreCut) {
  bool ok = false;
  SharedMemoryBlock block(Name(name_), 10, kSharedMemoryAllWrite, &ok);
  ASSERT_TRUE(ok);
  int32_t mode = -1;
  EXPECT_EQ(block.GetSize(&mode), 10);
  EXPECT_EQ(mode, kSharedMemoryAllWrite);
  EXPECT_EQ(block.SetCounter(7, 1), 0) << "offset 1 works on the slot at 4";
  // Setting and adding both answer the value from before the change: 0 first, then 7. Offset 1 is
  // moved up to the slot at 4, where 7 + 5 = 12 is read back.
  EXPECT_EQ(block.AddToCounter(5, 1), 7);
  EXPECT_EQ(block.GetCounter(4), 12);
  // A slot takes four bytes, and 8 to 11 would pass the end of the 10.
  EXPECT_EQ(block.GetCounter(8), 0) << "a slot past the data answers 0";
  const char bytes[] = "12345678";
  EXPECT_EQ(block.Write(bytes, 8, 6), 4) << "8 bytes at offset 6 of 10 write 4";
  EXPECT_EQ(block.Write(bytes, 8, 10), 0);
  char back[16] = {};
  // The read is cut to the block's 10 bytes; the last four, from offset 6, are the part of the cut
  // write that fitted.
  EXPECT_EQ(block.Read(back, 16, 0), 10);
  EXPECT_EQ(std::string(back + 6, 4), "1234");
  EXPECT_TRUE(Listed(name_));

  // Starts as true, so that false can only come from the refused creation.
  bool second = true;
  SharedMemoryBlock again(Name(name_), 10, kSharedMemoryAllWrite, &second);
  EXPECT_FALSE(second) << "a name is created once";
}

TEST_F(SharedMemoryBlockTest, AnotherProcessSeesWritesAndCountsUnderTheMutex) {
  bool ok = false;
  SharedMemoryBlock block(Name(name_), 64, kSharedMemoryAllWrite, &ok);
  ASSERT_TRUE(ok);
  // Written before the fork, so the child finds the text without having to be told that it is
  // there.
  ASSERT_EQ(block.Write("hello", 5, 0), 5);
  constexpr int kAdds = 2000;
  const pid_t child = fork();
  if (child == 0) {
    // The work is in a lambda so that the child's block is closed when it returns: _exit runs no
    // destructors. The exit code tells the parent what failed, 2 for the opening or reading and 3
    // for the writing.
    const auto work = [&] {
      bool opened = false;
      SharedMemoryBlock other;
      other.Open(Name(name_), &opened);
      char seen[6] = {};
      if (!opened || other.Read(seen, 5, 0) != 5 || std::strcmp(seen, "hello") != 0) return 2;
      // Both processes add to the slot at 8 at the same time. It lies between "hello" at 0 and
      // "child" at 16, so the texts and the count don't touch. Without a lock around each add, the
      // total would fall short of 4000.
      for (int i = 0; i < kAdds; ++i) other.AddToCounter(1, 8);
      return other.Write("child", 5, 16) == 5 ? 0 : 3;
    };
    _exit(work());
  }
  for (int i = 0; i < kAdds; ++i) block.AddToCounter(1, 8);
  // The count and the child's text are final only once the child has ended.
  ASSERT_EQ(Finish(child), 0);
  EXPECT_EQ(block.GetCounter(8), 2 * kAdds) << "no add was lost between the two processes";
  char seen[6] = {};
  EXPECT_EQ(block.Read(seen, 5, 16), 5);
  EXPECT_STREQ(seen, "child");
}

TEST_F(SharedMemoryBlockTest, OpenersOfAReadOnlyBlockChangeNothing) {
  bool ok = false;
  SharedMemoryBlock block(Name(name_), 16, kSharedMemoryOpenersRead, &ok);
  ASSERT_TRUE(ok);
  SharedMemoryBlock opener;
  opener.Open(Name(name_), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(opener.Write("x", 1, 0), 0);
  // A refused set answers 0, the same as the old value here, so the counter is read through the
  // creator to show that nothing changed.
  EXPECT_EQ(opener.SetCounter(9, 0), 0);
  EXPECT_EQ(block.GetCounter(0), 0);
  EXPECT_EQ(block.SetCounter(9, 0), 0) << "the creator writes";
  EXPECT_EQ(opener.GetCounter(0), 9);
  // A header another program changes afterwards does not make the read-only view writable.
  std::memset(block.GetData() - 4, 0, 4);
  EXPECT_EQ(opener.Write("x", 1, 0), 0);
}

TEST_F(SharedMemoryBlockTest, AHeaderClaimingMoreThanTheMappingIsCut) {
  bool ok = false;
  SharedMemoryBlock block(Name(name_), 16, kSharedMemoryAllWrite, &ok);
  ASSERT_TRUE(ok);
  SharedMemoryBlock opener;
  opener.Open(Name(name_), &ok);
  ASSERT_TRUE(ok);
  // Close to the largest int32_t: adding an offset of 16 would already overflow, so the range has
  // to be cut by what the mapping holds and not by this number.
  const int32_t huge = 0x7FFFFFF0;
  std::memcpy(block.GetData() - 8, &huge, 4);
  char buffer[64];
  EXPECT_EQ(opener.GetSize(nullptr), 16) << "the size is what the mapping holds";
  EXPECT_EQ(opener.Read(buffer, 64, 0), 16);
  // From offset 8 only 8 of the 16 bytes remain.
  EXPECT_EQ(opener.Write(buffer, 64, 8), 8);
  EXPECT_EQ(opener.GetCounter(1 << 20), 0);
  const int32_t negative = -5;
  std::memcpy(block.GetData() - 8, &negative, 4);
  // A negative size counts as an empty block, so nothing is read.
  EXPECT_EQ(opener.Read(buffer, 4, 0), 0);
}

TEST_F(SharedMemoryBlockTest, ACrashedCreatorsBlockIsGoneAndItsListingRemoved) {
  const pid_t child = fork();
  if (child == 0) {
    bool ok = false;
    new SharedMemoryBlock(Name(name_), 32, kSharedMemoryAllWrite, &ok);  // never closed: a crash
    _exit(ok ? 0 : 2);
  }
  ASSERT_EQ(Finish(child), 0);
  EXPECT_TRUE(Listed(name_)) << "the crash left its registry value";
  bool ok = true;
  SharedMemoryBlock opener;
  // The failed opening also removes the stale registry value, which is why the name is looked up
  // once before and once after it.
  opener.Open(Name(name_), &ok);
  EXPECT_FALSE(ok) << "no living program holds the block";
  EXPECT_FALSE(Listed(name_));
  SharedMemoryBlock creator(Name(name_), 8, kSharedMemoryAllWrite, &ok);
  EXPECT_TRUE(ok) << "the name is free again";
}

TEST_F(SharedMemoryBlockTest, AHolderThatDiesOwningTheMutexDoesNotStopTheOthers) {
  bool ok = false;
  SharedMemoryBlock block(Name(name_), 16, kSharedMemoryAllWrite, &ok);
  ASSERT_TRUE(ok);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    // Takes the mutex by the block's own name, the one that the parent's writes must obtain.
    HostSharedMutex mutex;
    if (!mutex.CreateOrOpen(name_.c_str()) || !mutex.Wait(1000)) _exit(2);
    // The byte is sent only after the mutex is held, so the parent can't go on before there is an
    // owner.
    _exit(write(ready[1], "x", 1) == 1 ? 0 : 3);  // dies holding it
  }
  char signal = 0;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);
  // Waiting for the child's end makes sure that the owner is dead before the parent writes.
  ASSERT_EQ(Finish(child), 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(block.Write("abcd", 4, 0), 4) << "the abandoned mutex counts as obtained";
  // A second write shows that the mutex was given back properly after the first one took it over.
  EXPECT_EQ(block.Write("efgh", 4, 4), 4);
}

TEST_F(SharedMemoryBlockTest, TheLastHolderTakesTheBlockAwayAndAMissingNameIsRefused) {
  bool ok = false;
  {
    SharedMemoryBlock block(Name(name_), 8, kSharedMemoryAllWrite, &ok);
    ASSERT_TRUE(ok);
    // Declared after the creator and so destroyed before it; the listing is gone only when both
    // have closed.
    SharedMemoryBlock opener;
    opener.Open(Name(name_), &ok);
    ASSERT_TRUE(ok);
  }
  EXPECT_FALSE(Listed(name_));
  SharedMemoryBlock later;
  later.Open(Name(name_), &ok);
  EXPECT_FALSE(ok);
  struct Case {
    const char* name;
  };
  const Case kBadNames[] = {{""}, {"a/b"}};
  for (const Case& c : kBadNames) {
    SharedMemoryBlock bad(Name(c.name), 8, kSharedMemoryAllWrite, &ok);
    EXPECT_FALSE(ok) << "'" << c.name << "'";
  }
  SharedMemoryBlock tooLong(Name(std::string(253, 'n')), 8, kSharedMemoryAllWrite, &ok);
  EXPECT_FALSE(ok);
}

// The memory manager turns a named block into an ordinary one through the block's own reading.
TEST_F(SharedMemoryBlockTest, TheMemoryManagerCopiesABlockAnotherProcessMade) {
  int ready[2];
  // Two pipes keep the processes in step: the child tells through ready that the block is filled,
  // and the parent tells through done that it has its copy.
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  if (child == 0) {
    bool ok = false;
    SharedMemoryBlock block(Name(name_), 5, kSharedMemoryCreatorWrites, &ok);
    char signal = 0;
    const bool told = ok && block.Write("share", 5, 0) == 5 && write(ready[1], "x", 1) == 1;
    // The child waits here with its block open. If it left earlier, the last holder would be gone
    // and the parent would find nothing to copy.
    _exit(told && read(done[0], &signal, 1) == 1 ? 0 : 2);
  }
  char signal = 0;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);
  VMemoryMgr_Mac manager;
  VBlockRef copy = manager.NewBlockFromSharedMemory(name_.c_str());
  ASSERT_EQ(write(done[1], "x", 1), 1);
  EXPECT_EQ(Finish(child), 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(manager.GetLastError(), 0);
  // The copy is the manager's own block: it is still readable here, after the child and the shared
  // block are gone.
  EXPECT_EQ(manager.GetBlockSize(copy), 5);
  EXPECT_EQ(std::memcmp(*copy, "share", 5), 0);
  manager.DisposeBlock(copy);
  EXPECT_EQ(manager.NewBlockFromSharedMemory(name_.c_str()), nullptr) << "gone with its last holder";
  EXPECT_EQ(manager.GetLastError(), kMemoryMgrSharedBlockMissing);
}

}  // namespace
