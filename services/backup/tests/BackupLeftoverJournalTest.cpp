// A backup killed after its journal cut leaves the journal set aside under "Base.Q9L.old": the
// operations in it lie in no journal backup yet. The server started again keeps them in the chain,
// so that the journal backups taken afterwards hold every operation a client was told was saved.
#include <sys/inotify.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>

#include "server/index/JournalFile.h"
#include "services/backup/BackupRestore.h"
#include "services/backup/tests/BackupServerFixture.h"

namespace {

constexpr size_t kBigFileBytes = 8u << 20;

class BackupLeftoverJournal : public BackupServerFixture {
 protected:
  void SetUp() override {
    BackupServerFixture::SetUp();
    // A file of the user's list makes the backup last past its cut long enough to be killed there.
    std::mt19937 bytes(11);
    std::ofstream big(folder / "Big.bin", std::ios::binary);
    std::vector<uint32_t> block(65536);
    for (size_t written = 0; written < kBigFileBytes; written += block.size() * 4) {
      for (uint32_t& word : block) word = bytes();
      big.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * 4));
    }
    WriteSettings([](BackupSettings& s) {
      s.includesFiles = {"./Big.bin"};
      s.setNumberValue = 100;
    });
  }

  // Saves the records of keys from..to; how many were answered saved.
  int32_t Save(int32_t from, int32_t to) {
    const std::string log = folder / "saved.txt";
    InClient([&](ShellServerConnection& c) {
      std::ofstream out(log, std::ios::app);
      for (int32_t key = from; key <= to; ++key) {
        const std::vector<uint8_t> bytes = PackedItem(key);
        const Reply reply = c.Send(kRequestSaveNewRecord, Fields().W(kItemsTable).Put(bytes.data(), bytes.size()));
        if (reply.status != 0) return 20;
        out << reply.Long() << '\n' << std::flush;
      }
      return 0;
    });
    std::ifstream in(log);
    int32_t count = 0;
    for (int32_t record; in >> record;) ++count;
    return count;
  }

  pid_t AskForBackup() {
    return StartClient([](ShellServerConnection& c) {
      const Reply reply = c.Send(kRequestStartBackup, Fields());
      return c.Lost() || reply.status == 0 ? 0 : 30;
    });
  }

  // Waits (bounded) for the file to be made in the test's folder.
  bool Made(int watch, const std::string& name) {
    alignas(inotify_event) char events[4096];
    for (;;) {
      pollfd p{watch, POLLIN, 0};
      if (poll(&p, 1, 60000) != 1) return false;
      const ssize_t got = read(watch, events, sizeof events);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len > 0 && name == event->name) return true;
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    }
  }

  // The operations that the journal backups of the folder hold, each once.
  std::set<int64_t> BackedUpOperations() {
    std::set<int64_t> operations;
    const std::regex logBackup(R"(Base\[\d{4}(-\d{4})?\]\.Q9BL)");
    int unpacked = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder.Path())) {
      if (!std::regex_match(item.path().filename().string(), logBackup)) continue;
      const std::string into = folder / ("journal-" + std::to_string(++unpacked));
      EXPECT_EQ(RestoreArchive(item.path().string(), into), 0) << item.path();
      for (const auto& file : std::filesystem::directory_iterator(into)) {
        JournalReader reader;
        if (reader.Open(file.path().string()) != 0) continue;
        for (JournalRecord record; reader.Next(&record);)
          if (record.operation != 0) operations.insert(record.operation);
      }
    }
    return operations;
  }
};

TEST_F(BackupLeftoverJournal, TheJournalSetAsideByAKilledBackupJoinsTheChain) {
  StartServer();
  TurnJournalOn();
  ASSERT_EQ(Save(1, 100), 100);
  ASSERT_EQ(Reaped(AskForBackup()), 0) << output;
  ASSERT_EQ(Save(101, 200), 200);

  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, folder.Path().c_str(), IN_CREATE), 0);
  const pid_t asker = AskForBackup();
  const bool cut = Made(watch, "Base.Q9L.old");
  StopServer(SIGKILL);
  close(watch);
  EXPECT_EQ(Reaped(asker), 0);
  ASSERT_TRUE(cut) << "the backup did not cut the journal:\n" << output;
  ASSERT_TRUE(std::filesystem::exists(folder / "Base.Q9L.old")) << "the backup ended before it was killed";

  StartServer();
  const int32_t saved = Save(201, 205);
  ASSERT_EQ(saved, 205);
  ASSERT_EQ(Reaped(AskForBackup()), 0) << output;
  StopServer(SIGKILL);
  EXPECT_GE(BackedUpOperations().size(), size_t(saved))
      << "saves lie in no journal backup after the killed backup:\n" << output;
}

}  // namespace
