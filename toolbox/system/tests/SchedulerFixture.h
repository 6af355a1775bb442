// SchedulerFixture: a scheduler started afresh for each test, on the headless screen and a
// manual clock, with processes whose bodies are lambdas run on real fibers. A trace string
// records the order in which the bodies ran.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFolders.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"

class SchedulerFixture : public ::testing::Test {
 public:
  static std::string trace;

 protected:
  static constexpr uint32_t kSlice = 4;
  static constexpr uint32_t kStack = 128 * 1024;

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("q9sched." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    UseFixtureClockAndFolder();
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    TbForgetWindowEvents();
    InitSchedulerSettings();
    trace.clear();
  }

  void TearDown() override {
    DisposeSchedulerTables();
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisposeTaskUserList();
    DisposeMemHandleRef(&MemoryReserveBlock);  // the passes took a reserve; the next test starts without
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    TbForgetWindowEvents();
    HostSetWindowsFolder("");
    std::filesystem::remove_all(folder);
    HostClockUseManualTime(false);
  }

  // The manual clock and the test's Windows folder; again after a reset of the program's state, which
  // puts the host's clock and folders back.
  void UseFixtureClockAndFolder() {
    HostClockUseManualTime(true, 1000000000ull);
    HostSetWindowsFolder(folder.string());
  }

  // A process running body; it ends when the body returns.
 public:
  static int16_t Spawn(std::function<void()> body, uint32_t slice = kSlice) {
    NextBody() = std::move(body);
    return CreateProcessFiber(RunBody, slice, kStack, true);
  }
  // The same as a language process, with a taskuser record bound to it.
  static int16_t SpawnLanguage(std::function<void()> body, const char* name = "\x04proc") {
    NextBody() = std::move(body);
    return NewLanguageProcess(RunBody, kSlice, kStack, reinterpret_cast<const unsigned char*>(name));
  }
  // What the language core does when a process ends: the entry keeps a small copy of the record.
  static void EndWithSmallRecord() {
    TaskUserBasic* self = gCurrentTaskUser;
    ReplaceProcessRecord(TaskUserListEntry(self->fLanguageNumber));
    gCurrentTaskUser = nullptr;
  }

 protected:
  // Passes until the condition holds, at most `bound` of them; answers whether it held.
  static bool PassUntil(const std::function<bool()>& done, int bound = 2000) {
    for (int i = 0; i < bound; ++i) {
      if (done()) return true;
      RunSchedulerPass(true);
    }
    return done();
  }

  static void Passes(int count) {
    for (int i = 0; i < count; ++i) RunSchedulerPass(true);
  }

  std::filesystem::path folder;

 private:
  static std::function<void()>& NextBody() {
    static std::function<void()> body;
    return body;
  }
  static void RunBody() {
    std::function<void()> body = std::move(NextBody());
    NextBody() = nullptr;
    body();
  }
};

inline std::string SchedulerFixture::trace;
