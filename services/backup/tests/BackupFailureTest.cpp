// Backups that fail, on a real server: a requested backup answers its failure after its attempt,
// even when the schedule would retry it.
#include <sys/syscall.h>

#include <filesystem>
#include <fstream>

#include "services/backup/BackupCodes.h"
#include "services/backup/tests/BackupServerFixture.h"

namespace {

class BackupFailure : public BackupServerFixture {
 protected:
  // The client's exit status, or -1 when it had not ended within the bound (it is then killed).
  static int ReapedWithin(pid_t pid, int seconds) {
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    pollfd p{fd, POLLIN, 0};
    const bool ended = fd >= 0 && poll(&p, 1, seconds * 1000) == 1;
    if (fd >= 0) close(fd);
    if (!ended) kill(pid, SIGKILL);
    const int status = Reaped(pid);
    return ended ? status : -1;
  }
};

TEST_F(BackupFailure, ARequestedBackupThatKeepsFailingAnswersItsFailure) {
  // Each attempt fails the same way: a folder stands where the archive is written first.
  const std::filesystem::path sets = folder / "sets";
  std::filesystem::create_directories(sets / ".unfinished-Base[0001].Q9BK");
  std::ofstream(sets / ".unfinished-Base[0001].Q9BK" / "kept") << "a folder in the way";
  WriteSettings([&](BackupSettings& s) {
    s.destinationFolder = sets.string() + "/";
    s.frequency = kFrequencyDaily;
    s.dailyEvery = 1;
    s.dailyHour = 3600;
    s.abortIfBackupFail = false;
    s.retryAtNextScheduledDate = false;
    s.retryAfter = 1;
  });
  StartServer();
  const pid_t asker = StartClient([](ShellServerConnection& c) {
    const Reply reply = c.Send(kRequestStartBackup, Fields());
    return c.Lost() ? 2 : reply.status == kBackupArchiveWriteFailed ? 0 : 3;
  });
  EXPECT_EQ(ReapedWithin(asker, 60), 0) << "request 112 was not answered its failure:\n" << output;
}

}  // namespace
