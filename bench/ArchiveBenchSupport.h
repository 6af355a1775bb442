// ArchiveBenchSupport: what the folder-archive benchmarks share: a workspace under the system's
// temporary folder, removed at the end; paths as texts; tar run as a child process; the default
// memory manager; and the scheduler's turns left out: the folder listing gives one per item, and on
// the main fiber without processes each one would wait for events, where a backup's own process
// only yields when its slice is over. Every other selector goes to the call-back's dispatcher.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "language/callback/EngineCallBack.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VText.h"

extern char** environ;

class BenchWorkspace {
 public:
  BenchWorkspace() {
    std::string pattern = (std::filesystem::temp_directory_path() / "q9bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) fRoot = pattern;
  }
  ~BenchWorkspace() { Remove(""); }
  BenchWorkspace(const BenchWorkspace&) = delete;
  BenchWorkspace& operator=(const BenchWorkspace&) = delete;

  bool IsMade() const { return !fRoot.empty(); }
  std::string Place(const std::string& name) const { return fRoot + "/" + name; }
  void Remove(const std::string& name) const {
    std::error_code ignored;
    if (IsMade()) std::filesystem::remove_all(name.empty() ? fRoot : Place(name), ignored);
  }

 private:
  std::string fRoot;
};

inline VText BenchText(const std::string& path) {
  VText text;
  PathTextFromNative(text, path);
  return text;
}

// The tool's exit status, -1 when it could not run or was stopped.
inline int RunTool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void WithoutSchedulerTurns(int16_t selector, EngineBlock* block) {
  if (selector == -kSelYieldIfSliceOver || selector == -kSelYield) return;
  DispatchEngineCallBack(selector, block);
}

// Installs the call-back without the scheduler's turns for as long as it lives.
class ArchiveBenchCallBack {
 public:
  ArchiveBenchCallBack() {
    static VMemoryMgr_Mac manager;
    if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &manager;
    VEngine::SetCallBack(WithoutSchedulerTurns);
  }
  ~ArchiveBenchCallBack() { VEngine::SetCallBack(DispatchEngineCallBack); }
  ArchiveBenchCallBack(const ArchiveBenchCallBack&) = delete;
  ArchiveBenchCallBack& operator=(const ArchiveBenchCallBack&) = delete;
};
