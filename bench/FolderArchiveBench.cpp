// FolderArchiveBench: a folder of 100 MB (100 files of 1 MB in 10 sub-folders, log-like text with
// a tenth of noise) archived and restored by the folder archives, beside tar with gzip (run as a
// child process) doing the same in the same run. The counter "ratio" is the archive's size over
// the folder's. The folder is made under the system's temporary folder and removed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/ArchiveBenchSupport.h"
#include "toolbox/streams/VFileFolderStream.h"
#include "toolbox/streams/VFileFolderUnStream.h"

namespace {

constexpr int kFolders = 10;
constexpr int kFilesPerFolder = 10;
constexpr size_t kFileSize = 1 << 20;
// 10 * 10 * 1,048,576 = 104,857,600 bytes, a double so that the ratios divide without truncation.
constexpr double kFolderBytes = double(kFolders * kFilesPerFolder) * double(kFileSize);

// The seed alone decides the contents, so one build makes the same folder at every run.
std::string FileContents(uint32_t seed) {
  std::mt19937 random(seed);
  auto next = [&random](uint32_t range) { return unsigned(random() % range); };
  const char* words[] = {"Invoice", "Customer", "Delivery", "Payment", "Reminder", "Credit"};
  std::string bytes;
  bytes.reserve(kFileSize);
  char line[128];
  while (bytes.size() < kFileSize) {
    if (next(10) == 0) {
      for (int i = 0; i < 100; ++i) bytes.push_back(char(random()));
      continue;
    }
    // At most 44 characters come out, so the line fits its buffer and n is the length stored.
    int n = std::snprintf(line, sizeof line, "%s %u;%u.%02u;2024-%02u-%02u;%s\n", words[next(6)], next(900000),
                          next(10000), next(100), 1 + next(12), 1 + next(28), words[next(6)]);
    bytes.append(line, size_t(n));
  }
  bytes.resize(kFileSize);
  return bytes;
}

// The folder to archive, and room for the archives and the restored trees.
class Workspace : public BenchWorkspace {
 public:
  // The base has made the root by now. Without one, IsMade() keeps the loop from running;
  // otherwise Place would give "/folder", at the root of the file system.
  Workspace() {
    for (int f = 0; IsMade() && f < kFolders; ++f) {
      const std::string folder = Folder() + "/part" + std::to_string(f);
      std::filesystem::create_directories(folder);
      for (int i = 0; i < kFilesPerFolder; ++i) {
        // The seeds run from 1 to 100 without repeats: part3/file4.txt gets 3 * 10 + 4 + 1 = 35.
        // The temporary stream closes at the end of the statement, so each file is complete before
        // the next begins.
        std::ofstream(folder + "/file" + std::to_string(i) + ".txt", std::ios::binary)
            << FileContents(uint32_t(f * kFilesPerFolder + i + 1));
      }
    }
  }
  std::string Folder() const { return Place("folder"); }
};

// The four benchmarks share one folder, made by the first that asks and removed when the static is
// destroyed at exit. Each asks ahead of its loop, so making it isn't timed.
const Workspace& Space() {
  static const Workspace space;
  return space;
}

// Arguments: compression setting, redundancy, interlacing.
void FolderArchiveWrite(benchmark::State& state) {
  const Workspace& space = Space();
  // Declared ahead of the writers so that it outlives them all.
  ArchiveBenchCallBack callBack;
  const std::string archive = space.Place("archive.Q9BK");
  for (auto _ : state) {
    // A new writer for each iteration, so setting it up and listing the folder count in the time.
    VFileFolderStream writer;
    writer.SetArchiveFile(BenchText(archive));
    writer.SetCompression(int32_t(state.range(0)));
    writer.SetRedundancy(int32_t(state.range(1)));
    writer.SetInterlacing(int32_t(state.range(2)));
    writer.AddFolder(BenchText(space.Folder()));
    if (writer.Write() != 0) state.SkipWithError("the archive could not be written");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kFolderBytes));
  state.counters["ratio"] = double(std::filesystem::file_size(archive)) / kFolderBytes;
}

void FolderArchiveRestore(benchmark::State& state) {
  const Workspace& space = Space();
  ArchiveBenchCallBack callBack;
  // A name of its own, so this benchmark depends neither on FolderArchiveWrite having run nor on
  // the settings it used last.
  const std::string archive = space.Place("restore.Q9BK");
  {
    VFileFolderStream writer;
    writer.SetArchiveFile(BenchText(archive));
    writer.SetCompression(int32_t(state.range(0)));
    writer.AddFolder(BenchText(space.Folder()));
    writer.Write();
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration restores into a folder that doesn't exist yet; deleting the former tree
    // happens with the clock paused.
    space.Remove("restored");
    state.ResumeTiming();
    VFileFolderUnStream reader;
    reader.SetArchivePath(BenchText(archive));
    reader.SetDestinationFolder(BenchText(space.Place("restored")));
    if (reader.ReadAll() != 0) state.SkipWithError("the archive could not be restored");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kFolderBytes));
  space.Remove("restored");
}

void TarGzipWrite(benchmark::State& state) {
  const Workspace& space = Space();
  const std::string archive = space.Place("archive.tgz");
  for (auto _ : state) {
    // "-C" with "." stores paths relative to the folder. RunTool waits for tar to end, so the wall
    // time covers the whole compression.
    if (RunTool({"tar", "-czf", archive, "-C", space.Folder(), "."}) != 0) state.SkipWithError("tar failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kFolderBytes));
  state.counters["ratio"] = double(std::filesystem::file_size(archive)) / kFolderBytes;
}

void TarGzipRestore(benchmark::State& state) {
  const Workspace& space = Space();
  const std::string archive = space.Place("restore.tgz");
  RunTool({"tar", "-czf", archive, "-C", space.Folder(), "."});
  for (auto _ : state) {
    state.PauseTiming();
    space.Remove("restored");
    // tar's -C needs a folder that exists, so it is made again after the removal, also untimed.
    std::filesystem::create_directories(space.Place("restored"));
    state.ResumeTiming();
    if (RunTool({"tar", "-xzf", archive, "-C", space.Place("restored")}) != 0) state.SkipWithError("tar failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kFolderBytes));
  space.Remove("restored");
}

// Args fill state.range(0) to range(2): {2, 8, 4} is compression 2, redundancy 8, interlacing 4.
BENCHMARK(FolderArchiveWrite)
    ->Args({2, 0, 0})
    ->Args({1, 0, 0})
    ->Args({2, 8, 4})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// tar works in a child process, whose processor time isn't counted in this one's. Real time makes
// the rates comparable, so all four benchmarks use it.
BENCHMARK(TarGzipWrite)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
// The single Arg is the compression setting; redundancy and interlacing keep the writer's defaults
// here.
BENCHMARK(FolderArchiveRestore)->Arg(2)->Arg(1)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TarGzipRestore)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
