// Toolbox tasks on language processes of their own: the start handshake through the registered
// runner, the task loop serving the task's windows until a quit event or an abort, and the end of
// the task (its end hook, its deletion by its own loop when it asks for it).
#include <gtest/gtest.h>

#include <string>

#include "language/callback/VEngineTaskRunner.h"
#include "language/callback/VFloaterTask.h"
#include "language/callback/VTask.h"
#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplayWindow.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbWindows.h"
#include "tests/LanguageProcess.h"
#include "tests/DialogTestForm.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VTip.h"
#include "toolbox/views/VWindow.h"

namespace {

// The literal is split because "A" is a hexadecimal digit: written in one piece, the escape would
// read on into the name. The first byte is the length, 5.
const unsigned char kTestForm[] = "\x05" "Alert";

constexpr int16_t kQuitEvent = 33;
// Long enough that a test's own events, idle ones too, are all the loop sees.
constexpr uint32_t kLongSleep = 6000;

// Writes its start, its end and its deletion to a string that the test owns. The string must
// outlive the task, since the destructor writes to it too; a null string will do only for a task
// that never runs, because the start and end hooks use it unchecked.
class LogTask : public VTask {
 public:
  LogTask(const char* name, std::string* log, bool endDeletes = false)
      : VTask(nullptr, name, 0, true), fLog(log), fEndDeletes(endDeletes) {}
  ~LogTask() override {
    if (fLog) *fLog += "gone;";
  }
  void TaskBody() override {
    // Name() reads this copy, so it gives an empty name until the task has started.
    GetName(fText);
    *fLog += "start " + Name() + ";";
  }
  void Notify() override {
    *fLog += "end " + Name() + ";";
    // This has to stay the last statement: after it neither the log pointer nor the name exists
    // any more.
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

// Logs what reaches the window. Keys and clicks stop here and are not passed on to VWindow, so the
// log holds one entry for each call.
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
    // Passed on to the base, because the window has to become active in earnest: the tests of
    // presses count on the next press being taken as a click.
    VWindow::TakeFocus();
  }
  bool HandleClick(VClic&) override {
    *fLog += "click;";
    return true;
  }

 private:
  std::string* fLog;
};

// The event's place stays at 0,0, so a test that cares where the mouse is fills in a record of its
// own.
void Post(int16_t process, int16_t what, uint32_t message = 0) {
  TbEventRecord event{};
  event.what = what;
  event.message = message;
  PostEventToProcess(&event, process);
}

// Gives the scheduler turns until the task's process has ended (at most a bound).
bool WaitUntilEnded(const VTask& task) {
  // The task ends on its own process, which gets its turn only while this one idles. The process
  // number is read once more after the loop, so running into the bound gives false and not a hang.
  for (int i = 0; i < 20000 && task.GetProcessNumber() != 0; ++i) VEngine::Idle(-1);
  return task.GetProcessNumber() == 0;
}

class TaskLoop : public LanguageProcessFixture {};

TEST_F(TaskLoop, TasksStartInOrderAndRunUntilAQuitEvent) {
  RunInProcess([](LanguageTask*) {
    std::string log;
    // The tasks live on this process's stack, so both must have ended before the function returns;
    // the wait and the Abort below see to that.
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
    // A tick is a sixtieth of a second and the result is cut, not rounded: 1000 ms give 60 ticks,
    // while 10 ms are 0.6 of a tick and give 0.
    const struct {
      int32_t milliseconds;
      uint32_t ticks;
    } delays[] = {{1000, 60}, {10, 0}};
    for (const auto& d : delays) {
      first.DelayMilliseconds(d.milliseconds);
      EXPECT_EQ(ProcessTableEntry(first.GetProcessNumber())->delay, d.ticks) << d.milliseconds;
      // Clears the delay in the process table. Only the first row really shows it, since the delay
      // of the second is 0 already.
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
    // The window joins a task that is already running, so the loop has to find it by itself.
    auto* window = new LogWindow(&task, &log);
    TbShowWindow(window->GetMacWindow());
    const int16_t process = task.GetProcessNumber();
    const TbRect all{0, 0, 100, 100};
    InvalidateWindowRect(window->GetMacWindow(), &all);
    // The key is posted only after the paint has been logged, which fixes the order of the two in
    // the log compared below.
    for (int i = 0; i < 200 && log.find("paint") == std::string::npos; ++i) VEngine::Idle(-1);
    Post(process, kTbKeyDown, 'a');
    for (int i = 0; i < 200 && log.find("key") == std::string::npos; ++i) VEngine::Idle(-1);
    Post(process, kQuitEvent);
    EXPECT_TRUE(WaitUntilEnded(task));
    EXPECT_EQ(log, "start windows;paint;key;end windows;");
    // Deleted only now that the task's process has ended, so the loop can't still be serving the
    // window.
    delete window;
  });
}

// A key goes to the first of the task's windows the engine calls active (shown), and only to it;
// with none it is dropped.
class KeyWindow : public LogWindow {
 public:
  KeyWindow(VTask_Root* task, std::string* log, const char* name) : LogWindow(task, log), fLog(log), fName(name) {}
  int16_t HandleKey(VKeySwitch&) override {
    *fLog += fName + " key;";
    return 0;
  }

 private:
  std::string* fLog;
  std::string fName;
};

TEST_F(TaskLoop, AKeyGoesOnlyToTheWindowTheEngineCallsActive) {
  RunInProcess([](LanguageTask*) {
    std::string log;
    LogTask task("keys", &log);
    // Set before Run, so the loop has it from its first wait on and doesn't add idle events of its
    // own to those posted.
    task.SetSleepTime(kLongSleep);
    task.Run();
    auto* first = new KeyWindow(&task, &log, "first");
    auto* second = new KeyWindow(&task, &log, "second");
    // With both windows shown the key goes to the one made first; with the first hidden it goes to
    // the second, and with both hidden nothing is logged.
    const struct {
      bool firstShown, secondShown;
      const char* log;
    } cases[] = {{false, true, "second key;"}, {true, true, "first key;"}, {false, false, ""}};
    for (const auto& c : cases) {
      for (auto [window, shown] : {std::pair{first, c.firstShown}, std::pair{second, c.secondShown}}) {
        if (shown) TbShowWindow(window->GetMacWindow());
        else TbHideWindow(window->GetMacWindow());
      }
      log.clear();
      Post(task.GetProcessNumber(), kTbKeyDown, 'k');
      Post(task.GetProcessNumber(), kTbNullEvent);
      // A fixed number of turns, because the last row expects an empty log and so has no entry to
      // wait for. It also leaves time for a second window to log the key by mistake.
      for (int i = 0; i < 50; ++i) VEngine::Idle(-1);
      EXPECT_EQ(log, c.log) << c.firstShown << c.secondShown;
    }
    Post(task.GetProcessNumber(), kQuitEvent);
    EXPECT_TRUE(WaitUntilEnded(task));
    delete first;
    delete second;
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
    // Puts the window where 250,250 lies in its content and 5,5 lies outside it.
    TbMoveWindow(window->GetMacWindow(), 200, 200, true);
    TbShowWindow(window->GetMacWindow());
    const int16_t process = task.GetProcessNumber();
    // The rows build on each other: the first press leaves the window active, and that alone makes
    // the same press in the second row a click.
    const struct {
      int16_t h, v;
      const char* log;
    } presses[] = {{250, 250, "focus;"}, {250, 250, "click;"}, {5, 5, ""}};
    for (const auto& p : presses) {
      log.clear();
      TbEventRecord press{};
      press.what = kTbMouseDown;
      // The point takes the vertical coordinate first, the other way round from the rows of the
      // table.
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
    // Both rows ask the loop to delete the task. In the second the end hook has already done it,
    // and the single "gone;" shows that the loop noticed and didn't delete it again.
    const struct {
      bool endDeletes;
      const char* log;
    } cases[] = {{false, "start a;end a;gone;"}, {true, "start a;end a;gone;"}};
    for (const auto& c : cases) {
      std::string log;
      auto* task = new LogTask("a", &log, c.endDeletes);
      task->SetDeletesItself(true);
      // The byte lies outside the task, so it can still be read once the task is gone; the
      // deletion sets it to 1.
      uint8_t ownerWatch = 0;
      task->SetDeletionWatch(&ownerWatch);
      task->Run();
      Post(task->GetProcessNumber(), kQuitEvent);
      // The task may be deleted during any of these turns, so the loop watches the log and doesn't
      // touch the task, as WaitUntilEnded would.
      for (int i = 0; i < 20000 && log.find("gone") == std::string::npos; ++i) VEngine::Idle(-1);
      // More turns after the first "gone;", so that a second deletion would have time to show.
      for (int i = 0; i < 100; ++i) VEngine::Idle(-1);
      EXPECT_EQ(log, c.log) << "deleted once, also when its end hook deleted it: " << c.endDeletes;
      EXPECT_EQ(ownerWatch, 1) << "the owner's watch hears of it: " << c.endDeletes;
    }
  });
}

// A task without windows: its steps run until one answers false, the task is aborted, or its
// process is asked to abort; the end hook runs each time.
class StepTask : public VTask {
 public:
  // A last step of 0 means that the steps never end by themselves. Turning the windows off is what
  // makes the loop run SecondQuery.
  StepTask(std::string* log, int32_t lastStep) : VTask(nullptr, "steps", 0, false), fLog(log), fLastStep(lastStep) {
    SetServesWindows(false);
  }
  bool SecondQuery() override {
    ++fSteps;
    // With a last step of 3 the first two calls answer true; the third finds 3 < 3 false and ends
    // the task, so the end hook logs "end after 3;".
    return fLastStep == 0 || fSteps < fLastStep;
  }
  void Notify() override { *fLog += "end after " + std::to_string(fSteps) + ";"; }
  int32_t Steps() const { return fSteps; }

 private:
  std::string* fLog;
  int32_t fLastStep;
  int32_t fSteps = 0;
};

TEST_F(TaskLoop, ATaskWithoutWindowsRunsItsStepsUntilItStops) {
  RunInProcess([](LanguageTask*) {
    enum Stop { kLastStep, kAbort, kProcessAbort };
    const struct {
      Stop stop;
      const char* name;
    } cases[] = {{kLastStep, "the third step answers false"},
                 {kAbort, "aborted from the starting process"},
                 {kProcessAbort, "its process is asked to abort"}};
    for (const auto& c : cases) {
      std::string log;
      StepTask task(&log, c.stop == kLastStep ? 3 : 0);
      EXPECT_FALSE(task.ServesWindows());
      task.Run();
      ASSERT_GT(task.GetProcessNumber(), 0) << c.name;
      if (c.stop == kAbort) {
        // Waits for two steps, so the abort meets a loop that is really running and not one that
        // has only just started.
        for (int i = 0; i < 20 && task.Steps() < 2; ++i) VEngine::Idle(-1);
        task.Abort();
      } else if (c.stop == kProcessAbort) {
        for (int i = 0; i < 20 && task.Steps() < 2; ++i) VEngine::Idle(-1);
        // The request is made on the process record and not on the task. State 5, checked below,
        // is the same one that Abort leaves, so the loop has passed the request on to the task.
        GetProcessRecord(task.GetProcessNumber())->fAbortRequested = 1;
      }
      EXPECT_TRUE(WaitUntilEnded(task)) << c.name;
      // Searching backwards from position 0 tests only the start of the log, because the number of
      // steps before an abort isn't fixed.
      EXPECT_EQ(log.rfind("end after ", 0), 0u) << c.name << ": " << log;
      if (c.stop == kLastStep) EXPECT_EQ(log, "end after 3;");
      else EXPECT_GE(task.Steps(), 2) << c.name;
      if (c.stop == kProcessAbort) EXPECT_EQ(task.GetState(), 5) << "the loop stops the task";
    }
  });
}

// A floater task is named after its owner's title, runs as a local process ("$" in front) with
// the default stack, and waits 10 ticks at most for an event.
TEST_F(TaskLoop, AFloaterIsNamedAfterItsOwnerAndRunsLocally) {
  RunInProcess([](LanguageTask*) {
    VWindow owner(static_cast<VTask_Root*>(nullptr), kWindowDocument, false, false, true);
    owner.SetTextFromCString("Palette");
    VFloaterTask floater(&owner);
    // The value is the stack size: a task made with a stack of 0 answers the same 16000 in the
    // last test.
    EXPECT_EQ(floater.GetTaskID(), 16000);
    EXPECT_EQ(floater.GetSleepTime(), 10u);
    EXPECT_TRUE(floater.IsLocal());
    EXPECT_TRUE(floater.ServesWindows());
    EXPECT_EQ(floater.GetOwner(), &owner);
    floater.Run();
    ASSERT_GT(floater.GetProcessNumber(), 0);
    // The process name is a length byte and its characters; the "$" belongs to the process only
    // and comes on top of the owner's title.
    const unsigned char* name = GetProcessRecord(floater.GetProcessNumber())->fName;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "$Palette");
    floater.Abort();
    EXPECT_EQ(floater.GetProcessNumber(), 0);
    // Never run, so there is no process to end here. It shows that a floater may be made without
    // any owner at all.
    VFloaterTask untitled(nullptr);
    VStr<255> none;
    untitled.GetName(none);
    EXPECT_EQ(none.GetLength(), 0) << "an owner without a title gives an empty name";
  });
}

// A frame that follows the mouse after a press on it.
class TrackingFrame : public VFrame {
 public:
  TrackingFrame(VFrame* parent, std::string* log) : VFrame(parent, nullptr), fLog(log) {}
  // Answers yes at all times, so whether the frame gets the mouse depends only on the press before
  // and on the mouse being over it.
  bool IsTrackingMouse() const override { return true; }
  void TrackMouse(VClic& clic) override {
    *fLog += "track " + std::to_string(clic.GetX()) + "," + std::to_string(clic.GetY()) + ";";
  }
  void Idle(bool mouseDown) override { *fLog += mouseDown ? "idle down;" : "idle;"; }
  // No row expects either entry; they are logged so that an activation or deactivation sent along
  // with the idle calls would break the comparison.
  void Activate(bool active) override { *fLog += active ? "activate;" : "deactivate;"; }

 private:
  std::string* fLog;
};

class MoveWindow : public LogWindow {
 public:
  MoveWindow(VTask_Root* task, std::string* log) : LogWindow(task, log), fLog(log) {}
  // The clic's coordinates are logged as they arrive, which shows that the window gets them
  // relative to itself.
  void HandleMouseMoved(VClic& clic) override {
    *fLog += "moved " + std::to_string(clic.GetX()) + "," + std::to_string(clic.GetY()) + ";";
  }

 private:
  std::string* fLog;
};

// Idle events move the mouse over the task's windows: right after a press to the frame under the
// mouse that follows it, in its coordinates, else to the window; only when the mouse moved. Every
// idle event gives the views their idle call (never a deactivation).
TEST_F(TaskLoop, IdleEventsTrackTheMouseAfterAPressAndGiveIdleCalls) {
  RunInProcess([](LanguageTask*) {
    std::string log;
    LogTask task("moves", &log);
    task.SetSleepTime(kLongSleep);
    task.Run();
    auto* window = new MoveWindow(&task, &log);
    TbMoveWindow(window->GetMacWindow(), 200, 200, true);
    TbShowWindow(window->GetMacWindow());
    // The move above went to the native window. The view's own position is brought up to date
    // before GetX and GetY are read below as the origin for the mouse on the screen.
    window->UpdateGlobalPosition(false);
    // The window has to be active already, or the first press would only give it the focus. The
    // "focus;" this logs is cleared before the first row.
    window->TakeFocus();
    auto* frame = new TrackingFrame(window, &log);
    // The frame covers 20 to 60 across and 10 to 50 down in the window, so the press at 31,16
    // reaches it as 11,6.
    frame->SetPosition(20, 10, 0);
    frame->SetSize(40, 40, 0);
    const int16_t process = task.GetProcessNumber();
    const int32_t left = window->GetX();
    const int32_t top = window->GetY();
    // The order matters, since each row starts from the mouse of the one before. The second
    // repeats 30,15, so nothing moved; the fourth is over the frame but follows no press, so the
    // window gets it; the fifth follows a press outside the frame and goes to the window too.
    const struct {
      int16_t what;   // posted before the idle event, 0 for none
      int16_t h, v;   // the mouse, in the window
      const char* log;
    } cases[] = {
        {0, 30, 15, "moved 30,15;idle;"},
        {0, 30, 15, "idle;"},
        {kTbMouseDown, 31, 16, "idle down;click;track 11,6;idle;"},
        {0, 32, 17, "moved 32,17;idle;"},
        {kTbMouseDown, 5, 5, "idle down;click;moved 5,5;idle;"},
    };
    for (const auto& c : cases) {
      log.clear();
      DisplayMoveMouse(DisplayPoint{int16_t(top + c.v), int16_t(left + c.h)});
      if (c.what) {
        TbEventRecord press{};
        press.what = c.what;
        press.where = TbPoint{int16_t(top + c.v), int16_t(left + c.h)};
        PostEventToProcess(&press, process);
      }
      Post(process, kTbNullEvent);
      // Waits for the idle event posted last: "idle down;" doesn't contain "idle;", so the idle
      // call that comes with a press doesn't end the wait early.
      for (int i = 0; i < 200 && log.find("idle;") == std::string::npos; ++i) VEngine::Idle(-1);
      EXPECT_EQ(log, c.log) << c.h << "," << c.v;
    }
    Post(process, kQuitEvent);
    EXPECT_TRUE(WaitUntilEnded(task));
    delete window;
  });
}

// Presses, releases, keys and the quit event hide the help tip (the next one waits again);
// updates and idle events leave it.
TEST_F(TaskLoop, PressesKeysAndQuitHideTheTip) {
  RunInProcess([](LanguageTask*) {
    // The tip is a global that the loop reads, and the test's own one lies on the stack, so the
    // old pointer is put back before the function returns.
    VTip* savedTip = gVTip;
    VTip tip;
    gVTip = &tip;
    std::string log;
    LogTask task("tips", &log);
    task.Run();
    const int16_t process = task.GetProcessNumber();
    // The quit event has to be the last row, because no loop is left afterwards to hear another
    // event.
    const struct {
      int16_t what;
      bool hides;
    } cases[] = {{kTbNullEvent, false}, {kTbUpdateEvt, false}, {kTbMouseDown, true},
                 {kTbMouseUp, true},    {kTbKeyDown, true},    {kTbAutoKey, true},  {kQuitEvent, true}};
    for (const auto& c : cases) {
      // Each row starts with the delay off, so finding it on afterwards can only come from the
      // event just posted.
      tip.SetDelay(false);
      Post(process, c.what);
      for (int i = 0; i < 3; ++i) VEngine::Idle(-1);
      EXPECT_EQ(tip.IsDelayed(), c.hides) << "event " << c.what;
    }
    EXPECT_TRUE(WaitUntilEnded(task)) << "the quit event ends the task";
    gVTip = savedTip;
  });
}

// The loop offers every event to the engine's dialogs first: a key the dialog of the active window
// takes never reaches the task's window; one it leaves does.
bool gDialogTakes = false;
// The dialog's handler is a plain function with no room for test data, so it finds the log here.
// It is set before the handler is registered and cleared when the test's string goes.
std::string* gDialogLog = nullptr;

bool DialogHears(TbEventRecord* event, DialogContext*) {
  *gDialogLog += "dialog " + std::to_string(event->what) + ";";
  // True keeps the event from the task's windows, false lets it go on to them.
  return gDialogTakes;
}

TEST_F(TaskLoop, TheEnginesDialogsTakeTheirEventsFirst) {
  DialogTestForm forms;
  RunInProcess([](LanguageTask*) {
    std::string log;
    gDialogLog = &log;
    LogTask task("dialogs", &log);
    task.SetSleepTime(kLongSleep);
    task.Run();
    auto* window = new LogWindow(&task, &log);
    TbShowWindow(window->GetMacWindow());
    const int16_t process = task.GetProcessNumber();
    DialogContext* dialog = BuildDialog(kTestForm, kTestForm, 1, 0, nullptr, 1, 0, false,
                                        NewDialogContext(true), false);
    ASSERT_NE(dialog, nullptr);
    // The dialog's window is entered for the task's process and brought to the front, since the
    // key has to find it as the active window.
    RegisterWindow(0, DialogWindow(dialog), process, false);
    TbSelectWindow(DialogWindow(dialog));
    RegisterDialog(dialog, DialogHears);
    // The numbers are the event kinds as the handler logs them, 3 for the key and 18 for the null
    // event. A taken key gives "dialog 3;dialog 18;", one that is left gives "dialog 3;key;dialog
    // 18;".
    const struct {
      bool takes;
      const char* log;
    } cases[] = {{true, "dialog 3;"}, {false, "dialog 3;key;"}};
    for (const auto& c : cases) {
      gDialogTakes = c.takes;
      log.clear();
      Post(process, kTbKeyDown, 'a');
      // Marks the end of a row: it is queued behind the key, so once the handler has logged it the
      // key has been dealt with.
      Post(process, kTbNullEvent);
      for (int i = 0; i < 200 && log.find("dialog 18;") == std::string::npos; ++i) VEngine::Idle(-1);
      EXPECT_EQ(log, std::string(c.log) + "dialog 18;") << "taken: " << c.takes;
    }
    CloseDialog(dialog, false);
    Post(process, kQuitEvent);
    EXPECT_TRUE(WaitUntilEnded(task));
    delete window;
    gDialogLog = nullptr;
  });
}

// The native bar of a frame: one title, "File", with "Open" (1). Its loop, each time it idles,
// clicks "Open"; the frame logs what it hears.
std::string* gBarLog = nullptr;

intptr_t BarFrameProc(HWND, uint16_t message, uintptr_t, intptr_t) {
  if (message == kTbMsgEnterMenuLoop) *gBarLog += "bar opened;";
  if (message == kTbMsgExitMenuLoop) *gBarLog += "bar closed;";
  // No row expects this entry. It would appear if the choice of "Open" were carried out instead of
  // dropped.
  if (message == kTbMsgCommand) *gBarLog += "command;";
  if (message == kTbMsgEnterIdle) {
    TbRect title{};
    TbGetMenuBarTitleRect(1, &title);
    // Just below the bar and 5 to the right of the title's left edge, which is on the first item
    // of the opened menu. The vertical coordinate comes first.
    const DisplayPoint open{int16_t(DisplayMenuBarHeight() + 5), int16_t(title.left + 5)};
    DisplayInjectMouseDown(open);
    DisplayInjectMouseUp(open);
  }
  return 0;
}

// A press on the menu bar while one of the task's windows is in front tracks the bar and drops
// its choice; with another window in front the task leaves the press alone.
TEST_F(TaskLoop, APressOnTheMenuBarChangesNothing) {
  RunInProcess([](LanguageTask*) {
    std::string log;
    gBarLog = &log;
    HWND frame = DisplayCreateWindow(nullptr, DisplayGetScreen(0));
    TbNativeMenu file = TbCreatePopupMenu();
    TbNativeMenuItem open;
    open.identifier = 1;
    open.text = "Open";
    TbAppendNativeMenuItem(file, open);
    TbNativeMenu bar = TbCreateBarMenu();
    TbNativeMenuItem title;
    title.text = "File";
    title.submenu = file;
    TbAppendNativeMenuItem(bar, title);
    TbSetMenuMessageProc(frame, BarFrameProc);
    ASSERT_TRUE(TbSetMenu(frame, bar));
    LogTask task("bar", &log);
    task.SetSleepTime(kLongSleep);
    task.Run();
    auto* window = new LogWindow(&task, &log);
    TbShowWindow(window->GetMacWindow());
    window->TakeFocus();
    // A window that belongs to no task; bringing it to the front makes the second row.
    VWindow other(static_cast<VTask_Root*>(nullptr), kWindowDocument, false, false, true);
    TbShowWindow(other.GetMacWindow());
    TbRect place{};
    ASSERT_TRUE(TbGetMenuBarTitleRect(1, &place));
    const struct {
      bool taskInFront;
      const char* log;
    } cases[] = {{true, "bar opened;bar closed;"}, {false, ""}};
    for (const auto& c : cases) {
      TbSelectWindow(c.taskInFront ? window->GetMacWindow() : other.GetMacWindow());
      log.clear();
      TbEventRecord press{};
      press.what = kTbMouseDown;
      press.where = TbPoint{int16_t((place.top + place.bottom) / 2), int16_t(place.left + 5)};
      PostEventToProcess(&press, task.GetProcessNumber());
      Post(task.GetProcessNumber(), kTbMouseUp);
      // The second row never logs "closed" and so uses all 200 turns, which gives a wrong reaction
      // time to show. The few turns after it do the same for a late command in the first row.
      for (int i = 0; i < 200 && log.find("closed") == std::string::npos; ++i) VEngine::Idle(-1);
      for (int i = 0; i < 5; ++i) VEngine::Idle(-1);
      EXPECT_EQ(log, c.log) << "a task window in front: " << c.taskInFront;
      EXPECT_EQ(TbHilitedMenuBarTitle(), 0);
    }
    Post(task.GetProcessNumber(), kQuitEvent);
    EXPECT_TRUE(WaitUntilEnded(task));
    delete window;
    // The bar and the message procedure are taken off the frame before the menus and the frame are
    // destroyed, so the frame never refers to a menu that is gone.
    TbSetMenu(frame, nullptr);
    TbSetMenuMessageProc(frame, nullptr);
    TbDestroyNativeMenu(bar);
    TbDestroyNativeMenu(file);
    DisplayDestroyWindow(frame);
    // The procedure clicks every time the menu idles, so clicks may be left over; they are dropped
    // here and don't reach a later test.
    DisplayClearInput();
    gBarLog = nullptr;
  });
}

TEST(VTaskOfItsOwnProcess, AStackOfZeroIsTheDefaultAndAbortWithoutAProcessReturns) {
  // The null log will do because this task never runs: of the three places that write to it only
  // the destructor is reached, and that one checks.
  LogTask task("t", nullptr);
  EXPECT_EQ(task.GetTaskID(), 16000) << "0 gives the default stack";
  EXPECT_EQ(task.GetProcessNumber(), 0);
  EXPECT_NE(task.GetFlag(), 0) << "every task serves windows";
  task.Abort();
  EXPECT_EQ(task.GetState(), 5) << "without a process the abort returns at once";
}

}  // namespace
