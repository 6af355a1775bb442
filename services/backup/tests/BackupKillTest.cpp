// Backups killed with SIGKILL at random moments: a real server backs its database up (with a large
// file of the user's list, so that a backup lasts long enough to be cut anywhere) while a client
// keeps saving records; the server is killed at a random moment of the backup. Afterwards every file
// that bears a set's name restores whole, and the server started again serves every record a
// client was told was saved. A backup after all the kills still succeeds.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <thread>

#include "services/backup/BackupCodes.h"
#include "services/backup/BackupRestore.h"
#include "services/backup/tests/BackupServerFixture.h"

namespace {

constexpr int16_t kTable = kItemsTable;
constexpr int kRounds = 8;
constexpr size_t kBigFileBytes = 24u << 20;

std::vector<uint8_t> Packed(int32_t key) { return PackedItem(key); }

class BackupKill : public BackupServerFixture {
 protected:
  void SetUp() override {
    BackupServerFixture::SetUp();
    std::mt19937 bytes(7);
    std::ofstream big(folder / "Big.bin", std::ios::binary);
    std::vector<uint32_t> block(65536);
    for (size_t written = 0; written < kBigFileBytes; written += block.size() * 4) {
      for (uint32_t& word : block) word = bytes();
      big.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * 4));
    }
    WriteSettings([](BackupSettings& s) {
      s.includesFiles = {"./Big.bin"};
      s.setNumberValue = 100;  // every complete set stays, to be checked
    });
  }

  pid_t Client(const std::function<int(ShellServerConnection&)>& work) { return StartClient(work); }

  // Saves new records from `key` on until the connection is lost (or `count` were saved), each
  // answered one written to saved.txt; a byte to `saving` (when given) once the first was.
  pid_t Saver(int32_t key, int32_t count, int saving = -1) {
    const std::string log = folder / "saved.txt";
    return Client([=](ShellServerConnection& c) {
      std::ofstream out(log, std::ios::app);
      for (int32_t k = key; k < key + count; ++k) {
        const std::vector<uint8_t> bytes = Packed(k);
        const Reply reply = c.Send(kRequestSaveNewRecord, Fields().W(kTable).Put(bytes.data(), bytes.size()));
        if (c.Lost()) return 0;
        if (reply.status != 0) return 20;
        out << reply.Long() << ' ' << k << '\n' << std::flush;
        if (k == key && saving >= 0 && write(saving, "s", 1) != 1) return 21;
      }
      return 0;
    });
  }

  // The asking client; a byte to `asking` (when given) just before its request goes.
  pid_t AskForBackup(int asking = -1) {
    return Client([=](ShellServerConnection& c) {
      if (asking >= 0 && write(asking, "a", 1) != 1) return 31;
      const Reply reply = c.Send(kRequestStartBackup, Fields());
      return c.Lost() || reply.status == 0 ? 0 : 30;
    });
  }
  // Waits (bounded) for a client's byte.
  static bool Signalled(int pipe) {
    pollfd p{pipe, POLLIN, 0};
    char byte = 0;
    return poll(&p, 1, 30000) == 1 && read(pipe, &byte, 1) == 1;
  }

  std::map<int32_t, int32_t> Saved() {
    std::map<int32_t, int32_t> saved;
    std::ifstream in(folder / "saved.txt");
    for (int32_t record, key; in >> record >> key;) saved[record] = key;
    return saved;
  }

  // Every record told saved is served as it was saved.
  void CheckRecords(int round) {
    const std::map<int32_t, int32_t> saved = Saved();
    const int status = Reaped(Client([&](ShellServerConnection& c) {
      for (const auto& [record, key] : saved) {
        const std::optional<std::vector<uint8_t>> now = c.Load(kTable, record);
        if (!now || *now != Packed(key)) return 40;
      }
      return c.Count(kTable) >= int32_t(saved.size()) ? 0 : 41;
    }));
    EXPECT_EQ(status, 0) << "round " << round << ": a saved record is missing or wrong (" << saved.size()
                         << " saved):\n" << output;
  }

  // Every file bearing a set's name restores whole.
  void CheckSets(int round) {
    const std::regex named(R"(Base\[\d{4}\]\.Q9B[KL])");
    for (const auto& item : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = item.path().filename().string();
      if (!std::regex_match(name, named)) continue;
      const std::string into = folder / ("check-" + name);
      EXPECT_EQ(RestoreArchive(item.path().string(), into), 0) << "round " << round << ": " << name
                                                                << " bears a set's name but is not whole";
      std::filesystem::remove_all(into);
    }
  }
};

TEST_F(BackupKill, KilledBackupsLeaveNoSetThatLooksWholeAndLoseNoSavedRecord) {
  StartServer();
  TurnJournalOn();
  ASSERT_EQ(Reaped(Saver(1, 100)), 0);
  // An uninterrupted backup gives the span within which the kills fall.
  const auto begun = std::chrono::steady_clock::now();
  ASSERT_EQ(Reaped(AskForBackup()), 0) << output;
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
  ASSERT_TRUE(std::filesystem::exists(folder / "Base[0001].Q9BK")) << output;

  const uint32_t seed = std::random_device{}();
  std::mt19937 random(seed);
  int32_t key = 1000;
  for (int round = 1; round <= kRounds; ++round) {
    int going[2];
    ASSERT_EQ(pipe(going), 0);
    const pid_t saver = Saver(key, 1000000, going[1]);
    EXPECT_TRUE(Signalled(going[0])) << "the saving client did not save";
    const pid_t asker = AskForBackup(going[1]);
    close(going[1]);
    EXPECT_TRUE(Signalled(going[0])) << "the asking client did not reach the server";
    close(going[0]);
    const auto at = std::chrono::microseconds(random() % uint64_t(span.count() * 5 / 4 + 1));
    // The kill moment itself is what is random here; nothing waits for the server to reach a state.
    std::this_thread::sleep_for(at);
    StopServer(SIGKILL);
    EXPECT_EQ(Reaped(saver), 0) << "seed " << seed;
    EXPECT_EQ(Reaped(asker), 0) << "seed " << seed;
    CheckSets(round);
    StartServer();
    CheckRecords(round);
    key += 1000000;
    if (HasFailure()) {
      ADD_FAILURE() << "seed " << seed << ", round " << round << ", killed " << at.count() << " us into a backup of "
                    << span.count() << " us";
      return;
    }
  }
  ASSERT_EQ(Reaped(AskForBackup()), 0) << "a backup after the kills:\n" << output;
  StopServer(SIGKILL);
  CheckSets(kRounds + 1);
}

}  // namespace
