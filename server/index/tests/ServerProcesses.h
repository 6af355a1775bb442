// ServerProcesses: the scheduler started afresh for a test, with processes whose bodies are lambdas
// on real fibers, run pass by pass on a manual clock (ticks move only when the test moves them).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/host/HostClock.h"
#include "platform/host/HostFolders.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

class ServerProcesses {
 public:
  ServerProcesses() {
    HostClockUseManualTime(true, 1000000000ull);
    fFolder = std::filesystem::temp_directory_path() / ("q9server." + std::to_string(::getpid()));
    std::filesystem::create_directories(fFolder);
    HostSetWindowsFolder(fFolder.string());
    InitSchedulerSettings();
  }
  ~ServerProcesses() {
    DisposeSchedulerTables();
    HostSetWindowsFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
    HostClockUseManualTime(false);
  }
  ServerProcesses(const ServerProcesses&) = delete;
  ServerProcesses& operator=(const ServerProcesses&) = delete;

  static int16_t Spawn(std::function<void()> body) {
    Next() = std::move(body);
    return CreateProcessFiber(Run, 4, 256 * 1024, true);
  }
  // Passes until the condition holds, at most `bound`; answers whether it held.
  static bool PassUntil(const std::function<bool()>& done, int bound = 2000) {
    for (int i = 0; i < bound; ++i) {
      if (done()) return true;
      RunSchedulerPass(false);
    }
    return done();
  }
  static void Passes(int count) {
    for (int i = 0; i < count; ++i) RunSchedulerPass(false);
  }
  static void AdvanceTicks(uint32_t ticks) { HostClockAdvance((uint64_t(ticks) * 1000000000ull + 59) / 60); }

 private:
  static std::function<void()>& Next() {
    static std::function<void()> body;
    return body;
  }
  static void Run() {
    std::function<void()> body = std::move(Next());
    Next() = nullptr;
    body();
  }
  std::filesystem::path fFolder;
};
