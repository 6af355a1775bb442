// LanguageProcess: a fixture for the folders above the language core whose tests run code as a
// language process does: a scheduler started afresh for each test, and bodies run in processes of
// their own, each with its taskuser record and its language record for the time of the body.
// What a test wants to see it reads inside the body, before the process's state goes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <chrono>
#include <functional>

#include "language/core/LanguageTask.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"

class LanguageProcessFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kSlice = 4;
  static constexpr uint32_t kStack = 512 * 1024;

  void SetUp() override { InitSchedulerSettings(); }
  void TearDown() override {
    DisposeSchedulerTables();
    DisposeTaskUserList();
    SetProgramIsServer(false);
  }

  // Starts the body in a new language process; its number, 0 when none could be made.
  int16_t Spawn(std::function<void(LanguageTask*)> body) {
    fBodies.push_back(std::move(body));
    NextBody() = &fBodies.back();
    return CreateProcessFiber(RunBody, kSlice, kStack, true);
  }

  // Runs the body in a new process and passes the scheduler until the process has ended.
  void RunInProcess(std::function<void(LanguageTask*)> body) {
    const int16_t n = Spawn(std::move(body));
    ASSERT_GT(n, 0);
    ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); })) << "the process did not end";
  }

  // Runs the body in a language process, the scheduler fetching and routing the posted events to it
  // (at most once a tick, so the wait is bounded in time, not in passes).
  void RunWithEvents(std::function<void()> body) {
    const int16_t n = Spawn([body](LanguageTask*) { body(); });
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    ASSERT_FALSE(ProcessIsAlive(n)) << "the process did not end";
  }

  // Passes until the condition holds, at most `bound` passes.
  static bool Pass(const std::function<bool()>& done, int bound = 100000) {
    for (int i = 0; i < bound; ++i) {
      if (done()) return true;
      RunSchedulerPass(false);
    }
    return done();
  }

 private:
  static std::function<void(LanguageTask*)>*& NextBody() {
    static std::function<void(LanguageTask*)>* body = nullptr;
    return body;
  }
  static void RunBody() {
    std::function<void(LanguageTask*)>* body = NextBody();
    NextBody() = nullptr;
    taskuser* record = static_cast<taskuser*>(NewProcessRecord(nullptr));
    record->fProcessNumber = CurrentProcessNumber();
    record->fInactive = 0;
    gCurrentTaskUser = record;
    struct RecordGuard {
      taskuser* r;
      ~RecordGuard() {
        if (gCurrentTaskUser == r) gCurrentTaskUser = nullptr;
        delete r;
      }
    } guard{record};
    LanguageTaskScope scope;
    (*body)(scope.Task());
  }

  std::deque<std::function<void(LanguageTask*)>> fBodies;
};
