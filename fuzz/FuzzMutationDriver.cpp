// FuzzMutationDriver: the fuzzing engine of builds without libFuzzer (g++, the normal build), so that
// every target runs as a smoke test everywhere. It takes the libFuzzer flags the project uses
// (-max_total_time, -runs, -seed, -timeout, -max_len, -malloc_limit_mb, -artifact_prefix) and its arguments: corpus
// folders, whose inputs it replays and then mutates without coverage guidance, or input files
// alone, which it replays. An input that crashes or hangs is written under the artifact prefix, as
// libFuzzer does, before the process ends.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/FuzzMallocLimit.h"
#include "fuzz/FuzzMutator.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_set_death_callback(void (*callback)());
#endif

namespace {

constexpr int kTimeoutExitCode = 70;  // libFuzzer's
constexpr int kOutOfMemoryExitCode = 71;

struct Options {
  double maxTotalTime = 0;  // seconds; 0: no bound
  uint64_t runs = 0;        // mutated runs; 0: no bound
  uint64_t seed = 0;        // 0: from the clock
  double timeout = 1200;    // seconds for one input
  size_t maxLength = 0;     // 0: the longest corpus input, at least 4096
  size_t mallocLimitMb = 0; // 0: no bound on one allocation
  std::string artifactPrefix = "./";
  std::vector<std::string> inputs;
};

// What the crash handlers write: the input running, set before each run.
const uint8_t* gCurrent = nullptr;
size_t gCurrentSize = 0;
char gArtifactPrefix[4096];
std::atomic<uint64_t> gRunNumber{0};
std::atomic<int64_t> gRunStart{0};

int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void WriteText(const char* text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); }

// Writes the running input as "<prefix><kind>-<hash>", with nothing but calls a signal handler may make.
void WriteArtifact(const char* kind) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < gCurrentSize; ++i) hash = (hash ^ gCurrent[i]) * 1099511628211ull;
  char path[sizeof gArtifactPrefix + 64];
  size_t length = std::strlen(gArtifactPrefix);
  std::memcpy(path, gArtifactPrefix, length);
  std::memcpy(path + length, kind, std::strlen(kind));
  length += std::strlen(kind);
  path[length++] = '-';
  for (int shift = 60; shift >= 0; shift -= 4) path[length++] = "0123456789abcdef"[(hash >> shift) & 15];
  path[length] = '\0';
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    (void)!write(fd, gCurrent, gCurrentSize);
    close(fd);
  }
  WriteText("==fuzz== the input is written to ");
  WriteText(path);
  WriteText("\n");
}

void OnCrash(int signal) {
  WriteText("==fuzz== deadly signal\n");
  if (gCurrent) WriteArtifact("crash");
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// One allocation above the limit: written as libFuzzer writes it, and the end of the process.
void OnHugeAllocation(size_t size) {
  char text[64];
  size_t length = 0;
  char digits[24];
  size_t count = 0;
  do {
    digits[count++] = char('0' + size % 10);
    size /= 10;
  } while (size != 0);
  for (const char* c = "==fuzz== out-of-memory (malloc("; *c; ++c) text[length++] = *c;
  while (count > 0) text[length++] = digits[--count];
  text[length++] = ')';
  text[length++] = ')';
  text[length++] = '\n';
  text[length] = '\0';
  WriteText(text);
  if (gCurrent) WriteArtifact("oom");
  _exit(kOutOfMemoryExitCode);
}

#if defined(__SANITIZE_ADDRESS__)
void OnSanitizerDeath() {
  if (gCurrent) WriteArtifact("crash");
}
#endif

void InstallCrashHandlers() {
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(s, OnCrash);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(OnSanitizerDeath);
#endif
}

// Ends the process when one input runs longer than the timeout.
void WatchForHangs(double timeout) {
  std::thread([timeout] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const int64_t start = gRunStart.load();
      if (start != 0 && double(NowNanoseconds() - start) / 1e9 > timeout) {
        std::fprintf(stderr, "==fuzz== timeout: one input ran longer than %g seconds\n", timeout);
        WriteArtifact("timeout");
        _exit(kTimeoutExitCode);
      }
    }
  }).detach();
}

void RunOne(const std::vector<uint8_t>& input) {
  gCurrent = input.data();
  gCurrentSize = input.size();
  gRunStart.store(NowNanoseconds());
  LLVMFuzzerTestOneInput(input.data(), input.size());
  gRunStart.store(0);
  gRunNumber.fetch_add(1);
  gCurrent = nullptr;
}

bool ParseFlag(const char* argument, Options* options) {
  const char* equals = std::strchr(argument, '=');
  if (argument[0] != '-' || !equals) return false;
  const std::string name(argument + 1, equals);
  const char* value = equals + 1;
  if (name == "max_total_time") options->maxTotalTime = std::atof(value);
  else if (name == "runs") options->runs = std::strtoull(value, nullptr, 10);
  else if (name == "seed") options->seed = std::strtoull(value, nullptr, 10);
  else if (name == "timeout") options->timeout = std::atof(value);
  else if (name == "max_len") options->maxLength = std::strtoull(value, nullptr, 10);
  else if (name == "malloc_limit_mb") options->mallocLimitMb = std::strtoull(value, nullptr, 10);
  else if (name == "artifact_prefix") options->artifactPrefix = value;
  else std::fprintf(stderr, "WARNING: the flag -%s is not known to this driver and is ignored\n", name.c_str());
  return true;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The corpus of the arguments, in name order within each folder; whether every argument was a file.
std::vector<std::vector<uint8_t>> ReadCorpus(const std::vector<std::string>& inputs, bool* onlyFiles) {
  std::vector<std::vector<uint8_t>> corpus;
  *onlyFiles = !inputs.empty();
  for (const std::string& input : inputs) {
    if (!std::filesystem::is_directory(input)) {
      corpus.push_back(ReadFile(input));
      continue;
    }
    *onlyFiles = false;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(input)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) corpus.push_back(ReadFile(file));
  }
  return corpus;
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (!ParseFlag(argv[i], &options)) options.inputs.push_back(argv[i]);
  }
  std::snprintf(gArtifactPrefix, sizeof gArtifactPrefix, "%s", options.artifactPrefix.c_str());
  if (options.seed == 0) options.seed = uint64_t(NowNanoseconds()) | 1;
  InstallCrashHandlers();
  WatchForHangs(options.timeout);
  SetFuzzMallocLimit(options.mallocLimitMb << 20, OnHugeAllocation);

  bool onlyFiles = false;
  std::vector<std::vector<uint8_t>> corpus = ReadCorpus(options.inputs, &onlyFiles);
  if (corpus.empty()) corpus.emplace_back();
  const auto start = std::chrono::steady_clock::now();
  for (const auto& input : corpus) RunOne(input);
  std::fprintf(stderr, "INFO: replayed %zu inputs; seed: %llu\n", corpus.size(),
               static_cast<unsigned long long>(options.seed));
  if (onlyFiles) return 0;

  size_t maxLength = options.maxLength;
  if (maxLength == 0) {
    maxLength = 4096;
    for (const auto& input : corpus) maxLength = std::max(maxLength, input.size());
  }
  FuzzMutator mutator(options.seed);
  std::mt19937_64 pick(options.seed);
  uint64_t runs = 0;
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  while ((options.runs == 0 || runs < options.runs) &&
         (options.maxTotalTime == 0 || elapsed() < options.maxTotalTime)) {
    std::vector<uint8_t> input = corpus[pick() % corpus.size()];
    mutator.Mutate(&input, corpus[pick() % corpus.size()], maxLength);
    RunOne(input);
    ++runs;
  }
  std::fprintf(stderr, "Done %llu runs in %.0f second(s)\n", static_cast<unsigned long long>(gRunNumber.load()),
               elapsed());
  return 0;
}
