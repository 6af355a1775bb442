// A backup of a 1 GB data file beside tar with gzip: a real server's database grows to 1 GB through
// clients' requests, then the server backs it up (request 112) while a client keeps loading records,
// each load timed; the same files are then packed by `tar czf` and unpacked by `tar xzf`, and the set
// restored by RestoreArchive. Prints the times, their ratios and the client's waits with and without
// a backup running.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "services/backup/tests/BackupServerFixture.h"
#include "services/backup/BackupRestore.h"

namespace {

constexpr int16_t kTable = kItemsTable;
constexpr size_t kNameBytes = 10000;
constexpr uint64_t kDataFileBytes = 1ull << 30;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::vector<uint8_t> Packed(int32_t key) { return PackedItem(key, kNameBytes); }

class BackupBench : public BackupServerFixture {
 protected:
  // Loads records one after the other until `stop` holds a byte; each load's wait in microseconds to `out`.
  pid_t Loader(int stop, int out, int32_t records) {
    const pid_t pid = fork();
    if (pid == 0) {
      ShellServerConnection c(port);
      if (!c.open) _exit(10);
      for (int32_t n = 0;; ++n) {
        pollfd p{stop, POLLIN, 0};
        if (poll(&p, 1, 0) == 1) break;
        const auto begun = Clock::now();
        if (!c.Load(kTable, n % records)) _exit(11);
        const int32_t us = int32_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begun).count());
        if (write(out, &us, sizeof us) != sizeof us) _exit(12);
      }
      _exit(0);
    }
    return pid;
  }

  // The loads' waits while `during` runs.
  std::vector<int32_t> WaitsDuring(int32_t records, const std::function<void()>& during) {
    int stop[2], waits[2];
    if (pipe(stop) != 0 || pipe(waits) != 0) return {};
    const pid_t loader = Loader(stop[0], waits[1], records);
    close(waits[1]);
    std::vector<int32_t> all;
    // The loader's first answer: it is at work.
    int32_t us = 0;
    if (read(waits[0], &us, sizeof us) == sizeof us) all.push_back(us);
    // The waits are taken as they come: a full pipe would hold the loader back and hide the waits.
    std::thread drain([&] {
      for (int32_t wait = 0; read(waits[0], &wait, sizeof wait) == sizeof wait;) all.push_back(wait);
    });
    during();
    const bool stopped = write(stop[1], "s", 1) == 1;
    waitpid(loader, nullptr, 0);
    drain.join();
    if (!stopped) return {};
    close(waits[0]);
    close(stop[0]);
    close(stop[1]);
    return all;
  }
};

void PrintWaits(const char* what, std::vector<int32_t> waits) {
  if (waits.empty()) return (void)std::printf("%-28s no requests\n", what);
  std::sort(waits.begin(), waits.end());
  auto at = [&](double q) { return waits[std::min(waits.size() - 1, size_t(q * double(waits.size())))]; };
  std::printf("%-28s %8zu loads  median %6d us  p99 %7d us  max %8d us\n", what, waits.size(), at(0.5), at(0.99),
              waits.back());
}

TEST_F(BackupBench, OneGigabyteBesideTarGzip) {
  StartServer();
  const int32_t records = int32_t(kDataFileBytes / kNameBytes);
  const auto filled = Clock::now();
  const int saved = InClient([&](ShellServerConnection& c) {
    for (int32_t key = 0; key < records; ++key) {
      const std::vector<uint8_t> bytes = Packed(key);
      if (c.Send(kRequestSaveNewRecord, Fields().W(kTable).Put(bytes.data(), bytes.size())).status != 0) return 20;
    }
    return 0;
  });
  ASSERT_EQ(saved, 0) << output;
  std::printf("filled %d records in %.1f s\n", records, Seconds(Clock::now() - filled));
  PrintWaits("loads, no backup", WaitsDuring(records, [&] {
               const auto end = Clock::now() + std::chrono::seconds(3);
               while (Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(50));
             }));
  double backup = 0;
  PrintWaits("loads during the backup", WaitsDuring(records, [&] {
               const auto begun = Clock::now();
               const int status = InClient([](ShellServerConnection& c) { return c.Send(kRequestStartBackup, Fields()).status == 0 ? 0 : 30; });
               backup = Seconds(Clock::now() - begun);
               EXPECT_EQ(status, 0) << output;
             }));
  StopServer(SIGKILL);
  const std::string dir = folder.Path();
  const uint64_t dataBytes = std::filesystem::file_size(dir + "/Base.Q9D");
  const uint64_t archiveBytes = std::filesystem::file_size(dir + "/Base[0001].Q9BK");

  auto begun = Clock::now();
  std::string files;
  for (const char* name : {"Base.Q9D", "Base.Q9R", "Base.Q9B", "Base.RSR", "Preferences"})
    if (std::filesystem::exists(dir + "/" + name)) files += std::string(" ") + name;
  ASSERT_EQ(std::system(("cd '" + dir + "' && tar czf peer.tar.gz" + files).c_str()), 0);
  const double tar = Seconds(Clock::now() - begun);
  const uint64_t tarBytes = std::filesystem::file_size(dir + "/peer.tar.gz");
  std::filesystem::create_directory(dir + "/untar");
  begun = Clock::now();
  ASSERT_EQ(std::system(("cd '" + dir + "/untar' && tar xzf ../peer.tar.gz").c_str()), 0);
  const double untar = Seconds(Clock::now() - begun);
  begun = Clock::now();
  ASSERT_EQ(RestoreArchive(dir + "/Base[0001].Q9BK", dir + "/restored"), 0);
  const double restore = Seconds(Clock::now() - begun);

  std::printf("data file %.2f GB\n", double(dataBytes) / double(1ull << 30));
  std::printf("backup (written and verified)  %7.2f s  %6.1f MB   tar czf  %7.2f s  %6.1f MB   ratio %.2f\n", backup,
              double(archiveBytes) / 1048576.0, tar, double(tarBytes) / 1048576.0, backup / tar);
  std::printf("restore (checked, then unpacked) %5.2f s                tar xzf  %7.2f s              ratio %.2f\n",
              restore, untar, restore / untar);
}

}  // namespace
