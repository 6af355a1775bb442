// The lists of recent backup paths kept with the database's preferences: appended to in order,
// without a check for duplicates, each kind in its own pair of resources; the pair read back whole,
// and a stored length beyond the stored bytes refused. Without a settings file nothing is stored.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "language/callback/VDatabasePrefStream.h"
#include "language/core/ApplicationServices.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "services/backup/RecentBackupPaths.h"
#include "tests/TempFolder.h"

namespace {

const TbTypeCode kTypes[] = {TbFourCC("BKPP"), TbFourCC("BKRP"), TbFourCC("BKaP")};
TbFileSpec gSettings;
bool SettingsSpec(TbFileSpec* spec) {
  *spec = gSettings;
  return true;
}

// A settings resource file of the test's own.
class RecentBackupPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TbPathToFileSpec((fFolder / "settings.RSR").c_str(), &gSettings);
    TbCreateResFileSpec(&gSettings, TbFourCC("Q9Q9"), TbFourCC("pref"), -1);
    fSaved = Installed<ApplicationServices>();
    ApplicationServices services = fSaved;
    services.settingsFileSpec = SettingsSpec;
    InstallHook<ApplicationServices>(services);
  }
  void TearDown() override { InstallHook<ApplicationServices>(fSaved); }
  TempFolder fFolder;
  ApplicationServices fSaved{};
};

TEST_F(RecentBackupPathsTest, EachKindKeepsItsPathsInTheOrderTheyCame) {
  for (int16_t kind : {kRecentArchives, kRecentDataFiles, kRecentStructureFiles}) EXPECT_TRUE(RecentBackupPaths(kind).empty());
  ASSERT_EQ(AddRecentBackupPath("/sets/Base[0001].Q9BK", kRecentArchives), 0);
  ASSERT_EQ(AddRecentBackupPath("/data/Base.Q9D", kRecentDataFiles), 0);
  ASSERT_EQ(AddRecentBackupPath("/sets/Base[0002].Q9BK", kRecentArchives), 0);
  ASSERT_EQ(AddRecentBackupPath("/sets/Base[0002].Q9BK", kRecentArchives), 0);
  ASSERT_EQ(AddRecentBackupPath("/data/Bäse.Q9B", kRecentStructureFiles), 0);
  EXPECT_EQ(RecentBackupPaths(kRecentArchives),
            (std::vector<std::string>{"/sets/Base[0001].Q9BK", "/sets/Base[0002].Q9BK", "/sets/Base[0002].Q9BK"}));
  EXPECT_EQ(RecentBackupPaths(kRecentDataFiles), (std::vector<std::string>{"/data/Base.Q9D"}));
  EXPECT_EQ(RecentBackupPaths(kRecentStructureFiles), (std::vector<std::string>{"/data/Bäse.Q9B"}));
  // The stored length is that of the stored bytes.
  TbHandle bytes = nullptr;
  ASSERT_EQ(GetStoredResource(kTypes[0], 2, &bytes, false), 0);
  EXPECT_EQ(ReadResourceLong(kTypes[0], 1, -1), TbGetHandleSize(bytes));
  TbDisposeHandle(bytes);
}

TEST_F(RecentBackupPathsTest, APreferenceStreamReadsBackWhatWasWrittenAndRefusesALengthBeyondItsBytes) {
  const TbTypeCode type = TbFourCC("BKPP");
  struct Case {
    const char* what;
    std::string data;
  } cases[] = {{"nothing", ""}, {"a few bytes", "abc"}, {"more than a block", std::string(70000, 'x')}};
  for (const Case& c : cases) {
    {
      VDatabasePrefStream out(type);
      ASSERT_EQ(out.OpenWriting(), 0) << c.what;
      if (!c.data.empty()) out.PutRawData(c.data.data(), int32_t(c.data.size()));
      ASSERT_EQ(out.CloseWriting(true), 0) << c.what;
    }
    VDatabasePrefStream in(type);
    ASSERT_EQ(in.OpenReading(), 0) << c.what;
    std::string read(size_t(in.GetSize()), '\0');
    int32_t count = int32_t(read.size());
    if (count > 0) in.GetRawData(read.data(), &count);
    in.CloseReading();
    EXPECT_EQ(read, c.data) << c.what;
  }
  ASSERT_EQ(WriteResourceLong(type, 1, 70001), 0);
  VDatabasePrefStream in(type);
  EXPECT_EQ(in.OpenReading(), -1);
  EXPECT_TRUE(RecentBackupPaths(kRecentArchives).empty());
}

// A writer killed at random moments leaves a list that reads whole: every path it was told was
// stored, and at most the one it was storing.
TEST_F(RecentBackupPathsTest, AWriterKilledAnywhereLeavesTheOldListOrTheNew) {
  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < 8; ++round) {
    RemoveStoredResource(kTypes[0], 1, false);
    RemoveStoredResource(kTypes[0], 2, false);
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const int wanted = 1 + int(random() % 12);
    const pid_t pid = fork();
    if (pid == 0) {
      close(told[0]);
      for (int n = 0;; ++n) {
        if (AddRecentBackupPath("/sets/Base[" + std::to_string(n) + "].Q9BK", kRecentArchives) != 0) _exit(3);
        if (write(told[1], "s", 1) != 1) _exit(4);
      }
    }
    close(told[1]);
    int acknowledged = 0;
    char byte = 0;
    while (acknowledged < wanted && read(told[0], &byte, 1) == 1) ++acknowledged;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // The writer went on between the last byte read and the kill: what it told meanwhile counts.
    while (read(told[0], &byte, 1) == 1) ++acknowledged;
    close(told[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed with " << WEXITSTATUS(status);
    const std::vector<std::string> paths = RecentBackupPaths(kRecentArchives);
    ASSERT_GE(int(paths.size()), acknowledged) << "round " << round;
    ASSERT_LE(int(paths.size()), acknowledged + 1) << "round " << round;
    for (size_t n = 0; n < paths.size(); ++n) EXPECT_EQ(paths[n], "/sets/Base[" + std::to_string(n) + "].Q9BK");
  }
}

TEST(RecentBackupPathsWithoutSettings, NothingIsStoredAndNothingReads) {
  EXPECT_NE(AddRecentBackupPath("/sets/Base[0001].Q9BK", kRecentArchives), 0);
  EXPECT_TRUE(RecentBackupPaths(kRecentArchives).empty());
}

}  // namespace
