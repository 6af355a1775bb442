// The toolkit command with Alt and Ctrl held runs the code-page diagnostics tool in place of the
// toolkit: the user builds the tables and saves them, and the saved file is the one the
// international managers then convert with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "design/structure/DesignToolbarMessages.h"
#include "design/toolkit/ToolkitHooks.h"
#include "language/commands/ToolkitCommandServices.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogProcess.h"
#include "toolbox/system/IntlTableSets.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/tests/IntlTestSupport.h"

namespace {

class CodePageTool : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    InstallToolkitHooks();
  }
  void TearDown() override {
    DisplaySetModifiers(0);
    DialogProcessFixture::TearDown();
  }
};

TEST_F(CodePageTool, AltAndCtrlHeldOpenTheToolWhoseSavedTablesTheManagersMap) {
  FreshIntlManagers managers(0x0409);
  const std::filesystem::path folder = managers.LanguageSupport();
  DisplaySetModifiers(kDisplayOptionKey | kDisplayControlKey);
  ASSERT_TRUE(VSystem::IsAltKeyDown() && VSystem::IsControlKeyDown());
  int16_t answer = 0;
  RunWithEvents([&] {
    // Build, Save, Close: keys typed once Alt and Ctrl are let go.
    for (char c : std::string(" \t \x1B")) {
      TbEventRecord key{};
      key.what = kTbKeyDown;
      key.message = uint8_t(c);
      TbPostEventRecord(&key);
    }
    answer = Installed<ToolkitCommandServices>().openToolkit(kToolkitUsersPage);
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the tool closed";
  });
  EXPECT_EQ(answer, kToolkitClosed);
  unsigned char name[256] = {};
  int32_t mac = 0, windows = 0;
  ASSERT_TRUE(GetTableSetInfo(0x0409, &mac, &windows, name));
  const std::string western(reinterpret_cast<const char*>(name + 1), name[0]);
  ASSERT_TRUE(std::filesystem::exists(folder / (western + ".uni"))) << "the tool saved the Western tables";
  managers.Start();
  ASSERT_TRUE(gCurrentIntlMgr->GetConverterData()->IsLoaded());
  EXPECT_EQ(gCurrentIntlMgr->MacCharToUni(0x8A), u'\u00E4');
  EXPECT_EQ(gCurrentIntlMgr->AnsiCharToUni(0xE4), u'\u00E4');
}

// The design toolbar's Tools button posts 'TOOL' to the design process, which runs the toolkit
// command: with Alt and Ctrl held, the tool again (before, nothing served the message).
TEST_F(CodePageTool, TheToolbarsToolsMessageRunsTheToolkitCommand) {
  FreshIntlManagers managers(0x0409);
  DisplaySetModifiers(kDisplayOptionKey | kDisplayControlKey);
  bool served = false;
  RunWithEvents([&] {
    for (char c : std::string(" \t \x1B")) {
      TbEventRecord key{};
      key.what = kTbKeyDown;
      key.message = uint8_t(c);
      TbPostEventRecord(&key);
    }
    served = CarryOutDesignMessage(TbFourCC("TOOL"), 0);
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the tool closed";
  });
  EXPECT_TRUE(served);
}

}  // namespace
