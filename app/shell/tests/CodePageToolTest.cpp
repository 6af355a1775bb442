// The toolkit command with Alt and Ctrl held runs the code-page diagnostics tool in place of the
// toolkit: the user builds the tables and saves them in the folder the folder dialog offers first
// (the language-support folder), and the saved file is the one the international managers then
// convert with. With Shift held too the tool runs to its end; otherwise it stays open as a window.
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
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/dialogs/UnicodeDebugDial.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/IntlTableSets.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/tests/IntlTestSupport.h"

namespace {

// The folder dialog chooses the folder it opens on.
TbOSErr ChooseInitialFolder(const FileDialogRequest& request, FileDialogAnswer* answer) {
  answer->path = request.initialFolder;
  return request.initialFolder.empty() ? kFileDialogCancelled : 0;
}

class CodePageTool : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    InstallToolkitHooks();
    fDialogs = Installed<FileDialogServices>();
    FileDialogServices choosing = fDialogs;
    choosing.runFolderDialog = ChooseInitialFolder;
    InstallHook<FileDialogServices>(choosing);
  }
  void TearDown() override {
    DisplaySetModifiers(0);
    InstallHook<FileDialogServices>(fDialogs);
    DialogProcessFixture::TearDown();
  }
  FileDialogServices fDialogs{};
};

TEST_F(CodePageTool, AltAndCtrlHeldOpenTheToolWhoseSavedTablesTheManagersMap) {
  FreshIntlManagers managers(0x0409);
  const std::filesystem::path folder = managers.LanguageSupport();
  DisplaySetModifiers(kDisplayOptionKey | kDisplayControlKey | kDisplayShiftKey);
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
  DisplaySetModifiers(kDisplayOptionKey | kDisplayControlKey | kDisplayShiftKey);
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

// Without Shift the tool opens as a window and the command returns at once; the command run again
// finds it open and opens no other.
TEST_F(CodePageTool, WithoutShiftTheToolStaysOpenBesideTheDesignWindows) {
  FreshIntlManagers managers(0x0409);
  DisplaySetModifiers(kDisplayOptionKey | kDisplayControlKey);
  RunWithEvents([&] {
    EXPECT_EQ(Installed<ToolkitCommandServices>().openToolkit(kToolkitUsersPage), kToolkitClosed);
    auto* tool = static_cast<UnicodeDebugDial*>(CurrentDialogsState().unicodeDebugDial);
    ASSERT_NE(tool, nullptr) << "the tool is open";
    const TbWindowPtr window = tool->GetNativeWindow();
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(Installed<ToolkitCommandServices>().openToolkit(kToolkitUsersPage), kToolkitClosed);
    EXPECT_EQ(CurrentDialogsState().unicodeDebugDial, tool) << "no second tool";
    EXPECT_EQ(tool->GetNativeWindow(), window);
    tool->Cancel();
    EXPECT_EQ(CurrentDialogsState().unicodeDebugDial, nullptr);
    EXPECT_EQ(TbGetWindowList(), nullptr) << "its window closed with it";
  });
}

}  // namespace
