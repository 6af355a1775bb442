/*
 * Measures with named counters and reads back both their figures and the text log that they share.
 * Counters with the log switch on append to one file, which is open only while some counter uses
 * it; the system state holds that file and the number of its users. As the log's path depends on
 * the program alone, the fixture takes a lock for each test and removes the log before and after
 * it.
 */
#include "toolbox/system/VProfilingCounter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "toolbox/system/SystemState.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The log lies beside the program, which the test runner starts once per test, several at once:
// each test holds a lock beside it while it uses the log.
class VProfilingCounterTest : public ::testing::Test {
 protected:
  // The lock comes before the removal; the other way round, a test could delete the log that
  // another one is still using.
  void SetUp() override {
    fLock = open((VProfilingCounter::LogPath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fLock, 0);
    ASSERT_EQ(flock(fLock, LOCK_EX), 0);
    std::filesystem::remove(VProfilingCounter::LogPath());
  }
  // The log is removed while the lock is still held, so the next test to get the lock starts
  // without one. The lock file itself stays, since others may be waiting on it.
  void TearDown() override {
    std::filesystem::remove(VProfilingCounter::LogPath());
    if (fLock >= 0) close(fLock);  // closing gives the lock back
  }
  int fLock = -1;
};

TEST_F(VProfilingCounterTest, TheLogIsNamedAfterTheProgram) {
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(VProfilingCounter::LogPath(), program.string() + ".perflog.txt");
}

TEST_F(VProfilingCounterTest, AnEmptyCounterPrintsTheEmptyMinimumAndEveryCounterAppendsToOneFile) {
  {
    VProfilingCounter counter("empty", true, false, false);
    EXPECT_EQ(counter.GetCount(), 0);
    counter.PrintStatistics();
  }
  {
    // This counter is already measuring when it is made, so Stop alone gives it one value. It
    // prints when it is deleted at the end of the block, which is why the file is read only
    // afterwards.
    VProfilingCounter second("second", true, true, true);
    second.Stop(false);
  }
  const std::string text = ReadAll(VProfilingCounter::LogPath());
  // Position 0 means that the file begins with the first counter's text. Its minimum is the
  // largest double, so that whatever is measured first becomes the new minimum, and with no
  // measure that start value is what gets printed.
  EXPECT_EQ(text.find("empty : \r\n \t0 value\r\n"), 0u) << text;
  EXPECT_NE(text.find("\tmin : 1.79769e+308 \r\n\tmax : 0 \r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("second : \r\n \t1 value\r\n"), std::string::npos) << "printed on delete, after the first";
  EXPECT_EQ(CurrentSystemState().profilingLog.users, 0);
  EXPECT_FALSE(CurrentSystemState().profilingLog.file) << "the file is closed between writes";
}

TEST_F(VProfilingCounterTest, MeasuresAreKeptAndResetKeepsTheCharacters) {
  VProfilingCounter counter("conv", false, true, false);
  counter.Stop(false);
  counter.Start();
  counter.Stop(false);
  // One Start but two values: the first Stop ended the measure that began with the counter.
  EXPECT_EQ(counter.GetCount(), 2);
  EXPECT_GE(counter.GetMaximum(), counter.GetMinimum());
  EXPECT_GE(counter.GetTotal(), counter.GetMaximum());
  counter.Characters() = 1000;
  counter.Reset();
  EXPECT_EQ(counter.GetCount(), 0);
  EXPECT_EQ(counter.GetMinimum(), kProfilingEmptyMinimum);
  EXPECT_EQ(counter.Characters(), 1000);
  counter.PrintStatistics();
  EXPECT_FALSE(std::filesystem::exists(VProfilingCounter::LogPath())) << "a counter without its log switch writes nothing";
}

TEST_F(VProfilingCounterTest, NamesTakeNumbersWithinTheirRoom) {
  VProfilingCounter counter("u2m", false, false, false);
  counter.AppendNumberToName(42);
  EXPECT_STREQ(counter.GetName(), "u2m42");
  // A name has room for 255 characters. After 254 only one digit of 123 fits, so the number is cut
  // to 1 and nothing is written past the end.
  const std::string longName(254, 'n');
  counter.SetName(longName.c_str());
  counter.AppendNumberToName(123);
  EXPECT_EQ(std::string(counter.GetName()), longName + "1");
}

TEST_F(VProfilingCounterTest, AReleaseWithoutAnOpeningDoesNothing) {
  VProfilingCounter counter("x", true, false, false);
  // Closing what this counter never opened must not take the number of users below zero, or the
  // count would no longer tell when the file can be closed.
  counter.CloseLog();
  EXPECT_EQ(CurrentSystemState().profilingLog.users, 0);
  ASSERT_NE(counter.OpenLog(), nullptr);
  EXPECT_EQ(CurrentSystemState().profilingLog.users, 1);
  EXPECT_EQ(counter.OpenLog(), CurrentSystemState().profilingLog.file.get()) << "one file for all";
  // A counter is counted as a user once, however often it opens the log, so a single CloseLog
  // balances both calls and the next one does nothing.
  EXPECT_EQ(CurrentSystemState().profilingLog.users, 1);
  counter.CloseLog();
  counter.CloseLog();
  EXPECT_EQ(CurrentSystemState().profilingLog.users, 0);
  EXPECT_FALSE(CurrentSystemState().profilingLog.file);
}

}  // namespace
