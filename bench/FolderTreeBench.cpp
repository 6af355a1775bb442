// FolderTreeBench: a generated tree of 10,000 small files (100 bytes to 8 KB of record-like text,
// one in fifty dot-named) in 110 nested folders, archived and restored by the folder archives with
// their default settings and by tar with gzip, in the same run. Each iteration does both in turn;
// the counters give the seconds each took and "vs_tar", the folder archive's time over tar's. A
// restore brings what it wrote to disk, where tar leaves it to the system: "tar_sync_s" adds to
// tar's time the syncs of every file and folder it made, one after the other, as
// `find -exec sync {} +` would, and "vs_tar_sync" is the restore's time over that.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/ArchiveBenchSupport.h"
#include "toolbox/streams/VFileFolderStream.h"
#include "toolbox/streams/VFileFolderUnStream.h"

namespace {

constexpr int kTopFolders = 10;
constexpr int kSubFolders = 10;
constexpr int kFilesPerFolder = 100;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

std::string SmallFile(std::mt19937& random) {
  const size_t size = 100 + random() % 8000;
  const char* words[] = {"order", "customer", "total", "2024-05-01", "delivered", "invoice", "note"};
  std::string text;
  char number[16];
  while (text.size() < size) {
    text += words[random() % 7];
    std::snprintf(number, sizeof number, " %u;", unsigned(random() % 100000));
    text += number;
    if (random() % 8 == 0) text += '\n';
  }
  text.resize(size);
  return text;
}

class TreeSpace : public BenchWorkspace {
 public:
  TreeSpace() {
    std::mt19937 random(10000);
    int n = 0;
    for (int top = 0; IsMade() && top < kTopFolders; ++top) {
      for (int sub = 0; sub < kSubFolders; ++sub) {
        const std::string folder = Tree() + "/section" + std::to_string(top) + "/part" + std::to_string(sub);
        std::filesystem::create_directories(folder);
        for (int f = 0; f < kFilesPerFolder; ++f, ++n) {
          const std::string name = (n % 50 == 0 ? ".note" : "record") + std::to_string(f) + ".txt";
          std::ofstream(folder + "/" + name, std::ios::binary) << SmallFile(random);
        }
      }
    }
  }
  std::string Tree() const { return Place("tree"); }
};

const TreeSpace& Space() {
  static const TreeSpace space;
  return space;
}

int16_t WriteArchive(const std::string& folder, const std::string& archive) {
  VFileFolderStream writer;
  writer.SetArchiveFile(BenchText(archive));
  if (writer.AddFolder(BenchText(folder)) != 0) return -1;
  return writer.Write();
}

void Report(benchmark::State& state, double ours, double tar) {
  const double runs = double(state.iterations());
  state.counters["ours_s"] = ours / runs;
  state.counters["tar_s"] = tar / runs;
  state.counters["vs_tar"] = tar > 0 ? ours / tar : 0;
}

// Every file and folder under folder to disk, files before the folder that names them; false when
// one could not be.
bool SyncEach(const std::string& folder) {
  std::error_code error;
  bool synced = true;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    synced &= item.is_directory() ? SyncEach(item.path().string()) : true;
    if (item.is_directory()) continue;
    const int fd = open(item.path().c_str(), O_RDONLY | O_CLOEXEC);
    synced &= fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
  }
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  synced &= fd >= 0 && fsync(fd) == 0 && !error;
  if (fd >= 0) close(fd);
  return synced;
}

void FolderTreeArchive(benchmark::State& state) {
  const TreeSpace& space = Space();
  ArchiveBenchCallBack callBack;
  double ours = 0, tar = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (WriteArchive(space.Tree(), space.Place("tree.Q9BK")) != 0) state.SkipWithError("the archive failed");
    const Clock::time_point written = Clock::now();
    if (RunTool({"tar", "-czf", space.Place("tree.tgz"), "-C", space.Place(""), "tree"}) != 0) {
      state.SkipWithError("tar failed");
    }
    const Clock::time_point tarred = Clock::now();
    ours += Seconds(start, written);
    tar += Seconds(written, tarred);
    state.SetIterationTime(Seconds(start, written));
  }
  Report(state, ours, tar);
}

void FolderTreeRestore(benchmark::State& state) {
  const TreeSpace& space = Space();
  ArchiveBenchCallBack callBack;
  const std::string archive = space.Place("restore.Q9BK");
  const std::string tarball = space.Place("restore.tgz");
  if (WriteArchive(space.Tree(), archive) != 0 ||
      RunTool({"tar", "-czf", tarball, "-C", space.Place(""), "tree"}) != 0) {
    state.SkipWithError("the archives could not be made");
    return;
  }
  double ours = 0, tar = 0, tarSync = 0;
  for (auto _ : state) {
    space.Remove("ours");
    space.Remove("tars");
    std::filesystem::create_directories(space.Place("tars"));
    const Clock::time_point start = Clock::now();
    VFileFolderUnStream reader;
    reader.SetArchivePath(BenchText(archive));
    reader.SetDestinationFolder(BenchText(space.Place("ours")));
    if (reader.ReadAll() != 0) state.SkipWithError("the restore failed");
    const Clock::time_point restored = Clock::now();
    if (RunTool({"tar", "-xzf", tarball, "-C", space.Place("tars")}) != 0) state.SkipWithError("tar failed");
    const Clock::time_point untarred = Clock::now();
    if (!SyncEach(space.Place("tars"))) state.SkipWithError("the syncs after tar failed");
    const Clock::time_point synced = Clock::now();
    ours += Seconds(start, restored);
    tar += Seconds(restored, untarred);
    tarSync += Seconds(restored, synced);
    state.SetIterationTime(Seconds(start, restored));
  }
  Report(state, ours, tar);
  state.counters["tar_sync_s"] = tarSync / double(state.iterations());
  state.counters["vs_tar_sync"] = tarSync > 0 ? ours / tarSync : 0;
  space.Remove("ours");
  space.Remove("tars");
}

BENCHMARK(FolderTreeArchive)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FolderTreeRestore)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
