// Backups that fail, on a real server: a requested backup answers its failure after its attempt,
// even when the schedule would retry it; a destination that cannot be created is said in the log
// and the server window, and the setting that names it is kept.
#include <sys/inotify.h>
#include <sys/syscall.h>

#include <filesystem>
#include <fstream>

#include "services/backup/BackupCodes.h"
#include "services/backup/BackupInformation.h"
#include "services/backup/tests/BackupServerFixture.h"

namespace {

constexpr int16_t kRequestBackupSettings = 197;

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

// A scheduled backup that failed and waits to retry: the request wakes it and answers that attempt.
TEST_F(BackupFailure, ARequestToABackupWaitingToRetryAnswersItsAttempt) {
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
    s.retryAfter = 3600;
  });
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, folder.Path().c_str(), IN_CLOSE_WRITE), 0);
  StartServer();
  // The schedule's first attempt (due at once: no backup yet) fails and is logged.
  bool logged = false;
  alignas(inotify_event) char events[4096];
  for (pollfd p{watch, POLLIN, 0}; !logged && poll(&p, 1, 60000) == 1;) {
    const ssize_t got = read(watch, events, sizeof events);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0 && std::string(event->name).find("Backup") != std::string::npos &&
          std::string(event->name).find(".txt") != std::string::npos)
        logged = true;
      at += ssize_t(sizeof(inotify_event) + event->len);
    }
  }
  close(watch);
  ASSERT_TRUE(logged) << "the scheduled backup was not tried:\n" << output;
  const pid_t asker = StartClient([](ShellServerConnection& c) {
    const Reply reply = c.Send(kRequestStartBackup, Fields());
    return c.Lost() ? 2 : reply.status == kBackupArchiveWriteFailed ? 0 : 3;
  });
  EXPECT_EQ(ReapedWithin(asker, 60), 0) << "request 112 was not answered the attempt's failure:\n" << output;
}

TEST_F(BackupFailure, ADestinationThatCannotBeCreatedIsSaidAndKept) {
  std::ofstream(folder / "a file") << "not a folder";
  const std::string destination = folder / "a file/sets/";
  WriteSettings([&](BackupSettings& s) {
    s.destinationFolder = destination;
    s.currentBackupSet = 2;  // not pristine: the file is written
  });
  StartServer();
  const int asked = InClient([](ShellServerConnection& c) {
    return c.Send(kRequestStartBackup, Fields()).status == kBackupNoDestination ? 0 : 3;
  });
  const int facts = InClient([&](ShellServerConnection& c) {
    const Reply reply = c.Send(kRequestBackupSettings, Fields());
    BackupSettings settings;
    int16_t state = 0;
    if (reply.status != 0 || !DecodeBackupFacts(reply.data.data(), reply.data.size(), settings, &state)) return 4;
    return settings.destinationFolder == destination && state == kBackupNoDestination ? 0 : 5;
  });
  StopServer(SIGKILL);
  EXPECT_EQ(asked, 0) << "the backup did not answer 1407:\n" << output;
  EXPECT_EQ(facts, 0) << "the server does not keep the destination it was given";
  EXPECT_NE(output.find("the destination folder " + destination + " cannot be created"), std::string::npos) << output;
  BackupDatabasePlace place;
  place.folder = folder.Path() + "/";
  place.dataFile = folder / "Base.Q9D";
  place.structureFile = folder / "Base.Q9B";
  BackupSettings stored;
  std::string problem;
  ASSERT_EQ(ReadBackupSettings(GetBackupSettingsPath(place), place, stored, &problem), 0) << problem;
  EXPECT_EQ(stored.destinationFolder, destination) << "the setting was rewritten";
  EXPECT_FALSE(std::filesystem::exists(folder / "Base[0001].Q9BK")) << "the backup went elsewhere";
}

}  // namespace
