// The dialogs the interpreter asks the shell for, on the headless screen: a method's runtime error
// shows the error dialog, whose Continue goes on with the next line; the record-in-use dialog shows
// the holder until it is closed; a plug-in's object-in-use alert is the program's dialog too. The forms
// are the program's own: without them nothing would show.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "app/shell/LanguageDialogs.h"
#include "app/shell/tests/ShellCommandFixture.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/VEngine.h"

namespace {

std::string Title(TbWindowPtr window) {
  unsigned char title[256];
  TbGetWTitle(window, title);
  return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

class LanguageDialogs : public ShellCommandFixture {
 protected:
  void SetUp() override {
    ShellCommandFixture::SetUp();
    SetProgramIsServer(false);
    SetAlertsAllowed(true);  // the dialogs show only where alerts may
  }
  void TearDown() override {
    SetAlertsAllowed(false);
    ShellCommandFixture::TearDown();
  }
  // Runs the lines in a process with an interface; once a window shows, its title is kept and the
  // key is typed into it.
  Outcome RunAnswering(const std::vector<std::string>& lines, char key, std::string* shown) {
    Method("test", lines);
    Outcome outcome;
    const int16_t n = Spawn([&outcome](LanguageTask* task) {
      task->interfaceFlag = 1;
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x04test"), &started);
      outcome.error = PendingRuntimeError();
      outcome.values["got"] = Read("got");
    });
    EXPECT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool typed = false;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      if (!typed && TbFrontWindow()) {
        *shown = Title(TbFrontWindow());
        TbPostEvent(kTbKeyDown, uint8_t(key));
        typed = true;
      }
    }
    EXPECT_FALSE(ProcessIsAlive(n)) << "the method did not end";
    return outcome;
  }
};

TEST_F(LanguageDialogs, ARuntimeErrorIsShownAndContinueGoesOnWithTheNextLine) {
  std::string shown;
  const Outcome o = RunAnswering({"got:=1", "$t:=\"a\"+1", "got:=2"}, '\r', &shown);
  EXPECT_EQ(shown, "Method Error") << "the error dialog showed";
  EXPECT_EQ(o.error, 0) << "Continue clears the error";
  EXPECT_EQ(o.values.at("got"), "2") << "and the method went on";
}

TEST_F(LanguageDialogs, TheRecordInUseDialogShowsTheHolderUntilClosed) {
  const int16_t n = Spawn([](LanguageTask*) {
    RunRecordInUseDialog(reinterpret_cast<const unsigned char*>("\x0e" "Record in use."),
                         reinterpret_cast<const unsigned char*>("\x05" "Alice"),
                         reinterpret_cast<const unsigned char*>("\x06" "desk-7"),
                         reinterpret_cast<const unsigned char*>("\x07" "Invoice"));
  });
  ASSERT_GT(n, 0);
  std::string shown;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    if (shown.empty() && TbFrontWindow()) {
      shown = Title(TbFrontWindow());
      TbPostEvent(kTbKeyDown, '\r');
    }
  }
  EXPECT_EQ(shown, "Record in Use");
  EXPECT_FALSE(ProcessIsAlive(n)) << "closed by Return";
  EXPECT_EQ(TbFrontWindow(), nullptr);
}

TEST_F(LanguageDialogs, APluginsObjectInUseAlertIsTheProgramsDialog) {
  const int16_t n = Spawn([](LanguageTask*) {
    EngineBlock block;
    std::memcpy(block.text, "\x0a" "The styles", 11);
    block.first = intptr_t(TbFourCC("Styl"));
    block.second = 1;
    VEngine::GetCallBack()(415, &block);
  });
  ASSERT_GT(n, 0);
  std::string shown;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    if (shown.empty() && TbFrontWindow()) {
      shown = Title(TbFrontWindow());
      TbPostEvent(kTbKeyDown, '\r');
    }
  }
  EXPECT_EQ(shown, "Object in Use");
  EXPECT_FALSE(ProcessIsAlive(n)) << "accepted by Return";
}

TEST_F(LanguageDialogs, WithoutAlertsAnErrorStaysPendingAndNothingShows) {
  SetAlertsAllowed(false);
  std::string shown;
  const Outcome o = RunAnswering({"got:=1", "$t:=\"a\"+1", "got:=2"}, '\r', &shown);
  EXPECT_EQ(shown, "");
  EXPECT_NE(o.error, 0);
  EXPECT_EQ(o.values.at("got"), "1") << "the method stopped at the error";
}

}  // namespace
