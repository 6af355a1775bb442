// Toolbox tasks on language processes of their own: the start handshake through the registered
// runner, the task loop serving the task's windows until a quit event or an abort, and the end of
// the task (its end hook, its deletion by its own loop when it asks for it).
#include <gtest/gtest.h>

#include <string>

#include "language/callback/VEngineTaskRunner.h"
#include "language/callback/VTask.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/LanguageProcess.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int16_t kQuitEvent = 33;

class LogTask : public VTask {
 public:
  LogTask(const char* name, std::string* log, bool endDeletes = false)
      : VTask(nullptr, name, 0, true), fLog(log), fEndDeletes(endDeletes) {}
  ~LogTask() override {
    if (fLog) *fLog += "gone;";
  }
  void TaskBody() override {
    GetName(fText);
    *fLog += "start " + Name() + ";";
  }
  void Notify() override {
    *fLog += "end " + Name() + ";";
    if (fEndDeletes) delete this;
  }

 private:
  std::string Name() const {
    unsigned char p[256];
    fText.ToPString(p, 255, kCharSetMac);
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
  }
  std::string* fLog;
  bool fEndDeletes;
  VStr<255> fText;
};

class LogWindow : public VWindow {
 public:
  LogWindow(VTask_Root* task, std::string* log) : VWindow(task, kWindowDocument, false, false, true), fLog(log) {}
  void Paint(VPainter&) override { *fLog += "paint;"; }
  int16_t HandleKey(VKeySwitch&) override {
    *fLog += "key;";
    return 0;
  }
  void TakeFocus() override {
    *fLog += "focus;";
    VWindow::TakeFocus();
  }
  bool HandleClick(VClic&) override {
    *fLog += "click;";
    return true;
  }

 private:
  std::string* fLog;
};

void Post(int16_t process, int16_t what, uint32_t message = 0) {
  TbEventRecord event{};
  event.what = what;
  event.message = message;
  PostEventToProcess(&event, process);
}

// Gives the scheduler turns until the task's process has ended (at most a bound).
bool WaitUntilEnded(const VTask& task) {
  for (int i = 0; i < 20000 && task.GetProcessNumber() != 0; ++i) VEngine::Idle(-1);
  return task.GetProcessNumber() == 0;
}

class TaskLoop : public LanguageProcessFixture {};

TEST_F(TaskLoop, TasksStartInOrderAndRunUntilAQuitEvent) {
  RunInProcess([](LanguageTask*) {
    std::string log;
    LogTask first("first", &log);
    first.Run();
    EXPECT_EQ(log, "start first;") << "Run returns once the new process has taken the task";
    EXPECT_EQ(VEngineTaskRunner::Running(), nullptr) << "the runner is gone";
    LogTask second("second", &log);
    second.Run();
    EXPECT_EQ(log, "start first;start second;");
    ASSERT_GT(first.GetProcessNumber(), 0);
    EXPECT_NE(first.GetProcessNumber(), second.GetProcessNumber());
    EXPECT_NE(first.GetProcessNumber(), CurrentProcessNumber());
    const struct {
      int32_t milliseconds;
      uint32_t ticks;
    } delays[] = {{1000, 60}, {10, 0}};
    for (const auto& d : delays) {
      first.DelayMilliseconds(d.milliseconds);
      EXPECT_EQ(ProcessTableEntry(first.GetProcessNumber())->delay, d.ticks) << d.milliseconds;
      first.FirstTaskOperation();
      EXPECT_EQ(ProcessTableEntry(first.GetProcessNumber())->delay, 0u) << "resumed";
    }
    Post(first.GetProcessNumber(), kQuitEvent);
    EXPECT_TRUE(WaitUntilEnded(first));
    EXPECT_EQ(log, "start first;start second;end first;");
    second.Abort();
    EXPECT_EQ(second.GetState(), 5);
    EXPECT_EQ(second.GetProcessNumber(), 0) << "Abort waits until the task's process has ended";
    EXPECT_EQ(log, "start first;start second;end first;end second;");
  });
}

TEST_F(TaskLoop, TheTasksWindowsGetTheirUpdatesAndKeys) {
  RunInProcess([](LanguageTask*) {
    std::string log;
    LogTask task("windows", &log);
    task.Run();
    auto* window = new LogWindow(&task, &log);
    TbShowWindow(window->GetMacWindow());
    const int16_t process = task.GetProcessNumber();
    const TbRect all{0, 0, 100, 100};
    InvalidateWindowRect(window->GetMacWindow(), &all);
    for (int i = 0; i < 200 && log.find("paint") == std::string::npos; ++i) VEngine::Idle(-1);
    Post(process, kTbKeyDown, 'a');
    for (int i = 0; i < 200 && log.find("key") == std::string::npos; ++i) VEngine::Idle(-1);
    Post(process, kQuitEvent);
    EXPECT_TRUE(WaitUntilEnded(task));
    EXPECT_EQ(log, "start windows;paint;key;end windows;");
    delete window;
  });
}

// A press in the content of a task window that is not active gives it the focus; once active it
// takes the click. A press outside every task window changes nothing.
TEST_F(TaskLoop, APressGivesTheFocusFirstAndThenTheClick) {
  RunInProcess([](LanguageTask*) {
    std::string log;
    LogTask task("clicks", &log);
    task.Run();
    auto* window = new LogWindow(&task, &log);
    TbMoveWindow(window->GetMacWindow(), 200, 200, true);
    TbShowWindow(window->GetMacWindow());
    const int16_t process = task.GetProcessNumber();
    const struct {
      int16_t h, v;
      const char* log;
    } presses[] = {{250, 250, "focus;"}, {250, 250, "click;"}, {5, 5, ""}};
    for (const auto& p : presses) {
      log.clear();
      TbEventRecord press{};
      press.what = kTbMouseDown;
      press.where = TbPoint{p.v, p.h};
      PostEventToProcess(&press, process);
      for (int i = 0; i < 200; ++i) VEngine::Idle(-1);
      EXPECT_EQ(log, p.log) << p.h << "," << p.v;
    }
    Post(process, kQuitEvent);
    EXPECT_TRUE(WaitUntilEnded(task));
    delete window;
  });
}

TEST_F(TaskLoop, ATaskThatDeletesItselfIsDeletedOnceByItsLoop) {
  RunInProcess([](LanguageTask*) {
    const struct {
      bool endDeletes;
      const char* log;
    } cases[] = {{false, "start a;end a;gone;"}, {true, "start a;end a;gone;"}};
    for (const auto& c : cases) {
      std::string log;
      auto* task = new LogTask("a", &log, c.endDeletes);
      task->SetDeletesItself(true);
      uint8_t ownerWatch = 0;
      task->SetDeletionWatch(&ownerWatch);
      task->Run();
      Post(task->GetProcessNumber(), kQuitEvent);
      for (int i = 0; i < 20000 && log.find("gone") == std::string::npos; ++i) VEngine::Idle(-1);
      for (int i = 0; i < 100; ++i) VEngine::Idle(-1);
      EXPECT_EQ(log, c.log) << "deleted once, also when its end hook deleted it: " << c.endDeletes;
      EXPECT_EQ(ownerWatch, 1) << "the owner's watch hears of it: " << c.endDeletes;
    }
  });
}

TEST(VTaskOfItsOwnProcess, AStackOfZeroIsTheDefaultAndAbortWithoutAProcessReturns) {
  LogTask task("t", nullptr);
  EXPECT_EQ(task.GetTaskID(), 16000) << "0 gives the default stack";
  EXPECT_EQ(task.GetProcessNumber(), 0);
  EXPECT_NE(task.GetFlag(), 0) << "every task serves windows";
  task.Abort();
  EXPECT_EQ(task.GetState(), 5) << "without a process the abort returns at once";
}

}  // namespace
