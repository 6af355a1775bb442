// The event method in a client: its process runs the method after each key and click it is given,
// with the event in the process variables, until the method is uninstalled; the server has none.
#include "language/commands/EventMethodCommands.h"
#include "language/commands/tests/CommandFixture.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/Scheduler.h"

namespace {

class EventMethodCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    SetProgramIsServer(false);
  }
  void TearDown() override {
    RunLines({"%SET EVENT METHOD%(\"\")"}, {});
    const int16_t n = CurrentEventMethod().process;
    if (n != 0) PassFor([n] { return !ProcessIsAlive(n); });
    SetProgramIsServer(true);
    CommandFixture::TearDown();
  }
  std::string Interprocess(const std::string& name) { return RunLines({"v:=" + name}, {"v"}).values["v"]; }
  // Passes until the condition holds or three seconds went by (the process waits a second at most).
  bool PassFor(const std::function<bool()>& done) {
    const uint32_t start = TbTickCount();
    while (!done()) {
      if (TbTickCount() - start > 180) return false;
      RunSchedulerPass(true);
    }
    return true;
  }
};

TEST_F(EventMethodCommandsTest, TheMethodRunsForEachKeyWithTheEventInItsVariables) {
  Method("onEvent", {"<>calls:=<>calls+1", "<>key:=Keycode", "<>mods:=Modifiers", "<>down:=Mousedown"}, 2);
  Outcome o = RunLines({"<>calls:=0", "%SET EVENT METHOD%(\"onEvent\";\"Events\")", "name:=%EVENT METHOD NAME%"},
                       {"name"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["name"], "onEvent");
  const int16_t process = CurrentEventMethod().process;
  ASSERT_GT(process, 0);
  struct Case {
    uint32_t message;
    uint16_t modifiers;
    const char* key;
  } cases[] = {
      {'A' | (0x20u << 8), 256, "65"},
      {16 | (0x7Au << 8), 512, "-122"},  // a function key: minus its key code
  };
  int calls = 0;
  for (const Case& c : cases) {
    TbEventRecord e{};
    e.what = kTbKeyDown;
    e.message = c.message;
    e.modifiers = c.modifiers;
    PostEventToProcess(&e, process);
    ++calls;
    EXPECT_TRUE(Pass([&] { return Interprocess("<>calls") == std::to_string(calls); }, 5000)) << c.key;
    EXPECT_EQ(Interprocess("<>key"), c.key);
    EXPECT_EQ(Interprocess("<>mods"), std::to_string(c.modifiers));
    EXPECT_EQ(Interprocess("<>down"), "0");
  }
  // Installing again while it runs renames the process and keeps its number.
  RunLines({"%SET EVENT METHOD%(\"onEvent\";\"Renamed\")"}, {});
  EXPECT_EQ(CurrentEventMethod().process, process);
  Outcome off = RunLines({"%SET EVENT METHOD%(\"\")", "name:=%EVENT METHOD NAME%"}, {"name"});
  EXPECT_EQ(off.values["name"], "");
  EXPECT_TRUE(PassFor([process] { return !ProcessIsAlive(process); })) << "the process ends after its wait";
  EXPECT_EQ(CurrentEventMethod().process, 0);
}

TEST_F(EventMethodCommandsTest, TheServerRefusesTheEventMethod) {
  SetProgramIsServer(true);
  for (const char* line : {"%SET EVENT METHOD%(\"onEvent\")", "n:=%EVENT METHOD NAME%"}) {
    Outcome o = RunLines({line}, {});
    EXPECT_EQ(o.error, 67) << line;
  }
  EXPECT_EQ(CurrentEventMethod().process, 0);
  SetProgramIsServer(false);
}

}  // namespace
