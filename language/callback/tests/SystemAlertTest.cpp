#include <cstring>
#include <string>

#include "toolbox/system/SystemState.h"
#include "toolbox/system/tests/SchedulerFixture.h"

#include "tests/AlertWatch.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VText.h"

namespace {

using SystemAlert = SchedulerFixture;

VText Text(const std::string& s) {
  VText t;
  t.FromCString(s.c_str(), kCharSetMac);
  return t;
}

TEST_F(SystemAlert, OutsideAProcessTheToolboxAlertShowsTheFirst255Characters) {
  AlertWatch watch;
  DisplayInjectKeyDown(13, 0x24);
  VSystem::ShowAlert(Text(std::string(250, 'a') + std::string(50, 'b')));
  EXPECT_EQ(AlertWatch::Calls(), 1);
  EXPECT_EQ(AlertWatch::Message(), std::string(250, 'a') + "bbbbb");
  EXPECT_EQ(TbGetWindowList(), nullptr);
}

TEST_F(SystemAlert, ALanguageProcessOfAnOpenDatabaseWaitsForTheUserInItsOwnQueue) {
  AlertWatch watch;
  DatabaseOpenFlag = 1;
  bool returned = false;
  SpawnLanguage([&] {
    VSystem::ShowAlert(Text("Record locked"));
    returned = true;
  });
  Passes(3);
  EXPECT_FALSE(returned) << "no key yet";
  EXPECT_EQ(AlertWatch::Message(), "Record locked");
  DisplayInjectKeyDown(13, 0x24);
  EXPECT_TRUE(PassUntil([&] { return returned; }, 50));
  ResetSystemState();
}

TEST_F(SystemAlert, AProcessBeingEndedLeavesTheAlert) {
  AlertWatch watch;
  bool returned = false;
  int16_t n = SpawnLanguage([&] {
    VSystem::ShowAlert(Text("Wait"));
    returned = true;
  });
  Passes(3);
  ASSERT_FALSE(returned);
  GetProcessRecord(n)->fAbortRequested = 1;
  EXPECT_TRUE(PassUntil([&] { return returned; }, 50)) << "the scheduler's Escape does not hit item 1";
}

TEST_F(SystemAlert, TheConfirmationSelectorAnswersWhetherTheMessageWasAccepted) {
  struct Case {
    uint8_t key;
    intptr_t accepted;
  };
  for (const Case c : {Case{13, 1}, Case{27, 0}}) {
    EngineBlock block;
    const unsigned char message[] = "\x0b" "Delete all?";
    std::memcpy(block.text, message, sizeof message);
    block.second = 7;
    DisplayInjectKeyDown(c.key, 0);
    VEngine::GetCallBack()(int16_t(-kSelConfirm), &block);
    EXPECT_EQ(block.second, c.accepted) << "key " << int(c.key);
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
  }
}

}  // namespace
