// A plug-in's area window opened from a task's process and served by that process's own loop:
// the window's update reaches the area through the scheduler and the task loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginWindows.h"
#include "language/callback/VTask.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/LanguageProcess.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/values/VEngine.h"

namespace {

using AreaEventsProc = int32_t (*)(int16_t* kinds, TbPoint* points);
using AreaRefusalsProc = void (*)(int32_t opening, int32_t closing);

constexpr int16_t kQuitEvent = 33;

// A task whose start opens the plug-in's area in a window, from the task's own process.
class AreaTask : public VTask {
 public:
  AreaTask() : VTask(nullptr, "area", 0, true) {}
  void TaskBody() override {
    EngineBlock b{};
    const int16_t bounds[4] = {100, 120, 300, 420};
    std::memcpy(&b.first, bounds, sizeof bounds);
    std::memcpy(b.secondText, "\x06%Chart", 7);
    std::memcpy(b.text, "\x05" "Chart", 6);
    VEngine::GetCallBack()(67, &b);
    fAreaData = int32_t(b.handle);
  }
  void Notify() override {}
  int32_t fAreaData = 0;
};

class PluginWindowLoop : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    library = LoadLibraryA(Q9_TEST_PLUGINS "AreaPlugin.so");
    ASSERT_NE(library, nullptr);
    events = reinterpret_cast<AreaEventsProc>(GetProcAddress(library, "AreaEvents"));
    reinterpret_cast<AreaRefusalsProc>(GetProcAddress(library, "AreaRefusals"))(0, 0);
    PluginEntry e{};
    e.resFile = -1;
    e.active = 1;
    e.number = 15001;
    e.library = LoadLibraryA(Q9_TEST_PLUGINS "AreaPlugin.so");  // released by the unloading
    e.entry = GetProcAddress(library, "Q9Pack");
    ASSERT_TRUE(AddPluginCommand(20000, AddPluginEntry(e), 1, reinterpret_cast<const unsigned char*>("\x06%Chart")));
    TbEventRecord drop;
    for (int i = 0; i < 64 && TbGetNextEvent(kTbEveryEvent, &drop); ++i) {
    }
    Take();
  }
  void TearDown() override {
    UnloadPlugins();
    ResetPluginWindows();
    FreeLibrary(library);
    LanguageProcessFixture::TearDown();
  }
  // The events the area has had since the last look, added to what was seen.
  void Take() {
    int16_t kinds[64];
    TbPoint points[64];
    const int32_t n = events(kinds, points);
    for (int32_t i = 0; i < n; ++i) seen.push_back({kinds[i], points[i]});
  }
  bool Saw(int16_t kind) const {
    return std::any_of(seen.begin(), seen.end(), [kind](const Seen& s) { return s.kind == kind; });
  }
  // Scheduler turns until the area has had an event of the kind, at most ten seconds: the task
  // sleeps between its events, so its idle passes come with time, not with turns.
  bool TurnUntil(int16_t kind) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Saw(kind) && std::chrono::steady_clock::now() < limit) {
      VEngine::Idle(-1);
      Take();
    }
    return Saw(kind);
  }
  struct Seen {
    int16_t kind;
    TbPoint where;
  };
  HMODULE library = nullptr;
  AreaEventsProc events = nullptr;
  std::vector<Seen> seen;
};

TEST_F(PluginWindowLoop, TheTaskLoopServesThePluginWindowOfItsProcess) {
  RunInProcess([this](LanguageTask*) {
    AreaTask task;
    task.Run();
    ASSERT_EQ(task.fAreaData, 4711);
    task.SetSleepTime(1);
    ASSERT_EQ(PluginWindowCount(), 1);
    TbWindowPtr window = PluginWindowAt(1)->window;
    TbShowWindow(window);
    TbSelectWindow(window);
    const TbRect all{0, 0, 100, 100};
    InvalidateWindowRect(window, &all);
    EXPECT_TRUE(TurnUntil(kAreaUpdate)) << "the window's update";
    EXPECT_TRUE(TurnUntil(kAreaIdle)) << "an idle pass";

    TbEventRecord press{};
    press.what = kTbMouseDown;
    press.where = {150, 200};
    PostEventToProcess(&press, task.GetProcessNumber());
    EXPECT_TRUE(TurnUntil(kTbMouseDown)) << "the click";
    const auto click = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.kind == kTbMouseDown; });
    ASSERT_NE(click, seen.end());
    EXPECT_EQ(click->where.v, 50) << "in the window's own coordinates";
    EXPECT_EQ(click->where.h, 80);

    TbEventRecord key{};
    key.what = kTbKeyDown;
    key.message = 'k';
    PostEventToProcess(&key, task.GetProcessNumber());
    EXPECT_TRUE(TurnUntil(kTbKeyDown)) << "a key";
    // A command key with no menu bar item of its own is the edit menu's copy.
    key.message = 'c';
    key.modifiers = kTbCmdKey;
    PostEventToProcess(&key, task.GetProcessNumber());
    EXPECT_TRUE(TurnUntil(kAreaUndo + 2)) << "the copy command";

    TbEventRecord quit{};
    quit.what = kQuitEvent;
    PostEventToProcess(&quit, task.GetProcessNumber());
    for (int i = 0; i < 20000 && task.GetProcessNumber() != 0; ++i) VEngine::Idle(-1);
    EXPECT_EQ(task.GetProcessNumber(), 0);
  });
}

}  // namespace
