#include "toolbox/system/MachineState.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "platform/porting/TbDebug.h"
#include "toolbox/system/SystemState.h"

namespace {

std::string Str(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

TEST(MachineState, AMnemonicGoesBeforeTheFirstFreeConsonant) {
  struct Case {
    const char* title;
    const char* taken;  // letters already used
    const char* expected;
  };
  const Case kCases[] = {
      {"Cancel", "", "&Cancel"},
      {"Cancel", "C", "Ca&ncel"},       // a is a vowel, n the next consonant
      {"Cancel", "CNL", "Cancel"},      // every candidate used
      {"OK", "", "OK"},                 // fewer than three characters
      {"Abort", "", "A&bort"},
      {"open", "P", "ope&n"},           // upper-cased before the test
  };
  for (const Case& c : kCases) {
    bool used[26] = {};
    for (const char* t = c.taken; *t; ++t) used[*t - 'A'] = true;
    unsigned char title[256];
    title[0] = uint8_t(std::strlen(c.title));
    std::memcpy(title + 1, c.title, title[0]);
    AddButtonMnemonic(title, used);
    EXPECT_EQ(Str(title), c.expected) << c.title << " with " << c.taken << " taken";
  }
  bool used[26] = {};
  unsigned char title[256] = {6, 'C', 'a', 'n', 'c', 'e', 'l'};
  AddButtonMnemonic(title, used);
  EXPECT_TRUE(used['C' - 'A']) << "the letter given is marked used";
}

class StackPool : public ::testing::Test {
 protected:
  void SetUp() override { CurrentSystemState().stacks.blocks.clear(); }
  void TearDown() override { CurrentSystemState().stacks.blocks.clear(); }
};

TEST_F(StackPool, AFreedBlockLargeEnoughIsReusedAndATooSmallOneIsNot) {
  void* small = AllocateStack(0);     // a block of 32,000 bytes
  void* large = AllocateStack(8000);  // a block of 40,000 bytes
  ReleaseStack(small);
  ReleaseStack(large);
  void* again = AllocateStack(1000);  // needs 33,000: only the 40,000-byte block will do
  EXPECT_EQ(again, large);
  void* other = AllocateStack(1000);
  EXPECT_NE(other, small) << "a 32,000-byte block is not large enough for 33,000";
  EXPECT_NE(other, large);
  EXPECT_EQ(CurrentSystemState().stacks.blocks.size(), 3u);
  for (int i = 0; i < 33000; ++i) ASSERT_EQ(static_cast<uint8_t*>(other)[i], 0) << "a new block is zero-filled";
}

TEST_F(StackPool, ReleasingTwiceOrAStrangerIsReported) {
  void* block = AllocateStack(10);
  ReleaseStack(block);
  const int32_t before = TbDebugStrCount();
  ReleaseStack(block);
  int stranger = 0;
  ReleaseStack(&stranger);
  EXPECT_EQ(TbDebugStrCount(), before + 2);
}

TEST(MachineState, AProtectedRangeFaultsOnlyOnItsWholePages) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  auto* pages = static_cast<uint8_t*>(CommitMemory(3 * page));
  ASSERT_NE(pages, nullptr);
  pages[0] = 1;
  // From the middle of the first page to the middle of the third: only the second page is whole.
  ProtectMemoryRange(pages + page / 2, 2 * page);
  pages[page - 1] = 2;
  pages[2 * page] = 3;
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGSEGV, SIG_DFL);  // the fault is the answer, not a report (a sanitizer catches it otherwise)
    pages[page] = 4;
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "the whole page inside faults";
  UnprotectMemory(pages + page, page);
  pages[page] = 5;
  EXPECT_EQ(pages[page], 5);
  FreeMemory(pages, 3 * page);
}

TEST(MachineState, TheScreenRectangleStartsAtZero) {
  const TbRect screen = GetScreenRect();
  EXPECT_EQ(screen.top, 0);
  EXPECT_EQ(screen.left, 0);
  EXPECT_GT(screen.bottom, 0);
  EXPECT_GT(screen.right, 0);
  EXPECT_EQ(GetMouseButtons(), 0);
#if defined(__x86_64__)
  EXPECT_EQ(GetProcessorType(), 8664);
#endif
}

}  // namespace
