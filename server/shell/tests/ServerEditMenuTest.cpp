// The server's edit menu on the headless screen: its items follow the text being edited in the
// dialog in front and act on it through the bar's own messages; with the server window in front
// they are disabled.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/tests/FormBytes.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/ServerMenus.h"
#include "tests/DialogProcess.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"

namespace {

// Drives the server's edit menu through window messages, as a user's clicks would, and reads the
// outcome from the dialog's text. SetUp stores a small form with one entry field and an OK button
// in a temporary resource file, from which the test opens its dialog by name. The menu messages go
// to the server window even while the dialog is in front. EnabledItems refreshes and reads the
// item states, Choose sends a choice, and CurrentText shows what the choice did.
class ServerEditMenu : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    fFile = CreateOpenResFile(fFolder / "dialogs.rsrc");
    ASSERT_NE(fFile, -1);
    FormBytes form(true);
    form.Head(1)
        .Active(0, 10, 90, 30, 230, "vName", "")
        .Active(2, 80, 90, 100, 150, "bOK", "OK", 0, 0, 0x30, kActionAccept)
        .End();
    TbHandle data = TbNewHandle(int32_t(form.bytes.size()));
    std::memcpy(*data, form.bytes.data(), form.bytes.size());
    TbUseResFile(fFile);
    TbAddResource(data, TbFourCC("FOQ9"), 1200, reinterpret_cast<const unsigned char*>("\x04Name"));
  }
  void TearDown() override {
    DisposeServerMenuBar();
    TbCloseResFile(fFile);
    DialogProcessFixture::TearDown();
  }

  // Opens the edit menu as the bar's loop does, then answers whether each item is enabled.
  static std::string EnabledItems(HWND window) {
    TbSendMenuMessage(window, kTbMsgInitMenu, reinterpret_cast<uintptr_t>(TbGetMenu(window)), 0);
    std::string enabled;
    // Enabled items are joined in the order of this list, each followed by a semicolon, so a menu
    // with one live item gives exactly "Show Clipboard;".
    for (int16_t item : {kEditUndoItem, kEditCutItem, kEditCopyItem, kEditPasteItem, kEditClearItem,
                         kEditSelectAllItem, kEditShowClipboardItem})
      if (ServerMenuItemEnabled(ServerMenuItem(kServerEditMenu, item))) enabled += ServerMenuItemText(ServerMenuItem(kServerEditMenu, item)) + ";";
    return enabled;
  }
  // Chooses the item as the bar's loop hands a choice to the window.
  static void Choose(HWND window, int16_t item) {
    TbNativeMenu bar = TbGetMenu(window);
    TbNativeMenu edit = nullptr;
    // The list of menu numbers runs parallel to the bar, counted from 0 where the bar's items are
    // counted from 1.
    for (int16_t n = 1; n <= TbCountNativeMenuItems(bar); ++n)
      if (ServerMenuNumbers()[size_t(n - 1)] == kServerEditMenu) edit = TbGetNativeMenuItem(bar, n)->submenu;
    ASSERT_NE(edit, nullptr);
    // An item's number need not be its place in the native menu, so the place is looked up, and
    // the identifier found there is what the command message carries. The enabled state is not
    // looked at, so a disabled item's command is sent too.
    const int16_t position = ServerMenuPosition(ServerMenuItem(kServerEditMenu, item));
    ASSERT_GT(position, 0);
    TbSendMenuMessage(window, kTbMsgCommand, TbGetNativeMenuItem(edit, position)->identifier, 0);
  }

  TempFolder fFolder;
  int16_t fFile = -1;
};

// The text is copied before its handle is disposed of, which is this function's duty. No handle
// and an empty text both come back as the empty string.
std::string CurrentText(DialogContext* context) {
  TbHandle text = GetDialogCurrentText(context);
  std::string s = text ? std::string(*text, size_t(TbGetHandleSize(text))) : std::string();
  if (text) TbDisposeHandle(text);
  return s;
}

TEST_F(ServerEditMenu, TheItemsFollowTheTextInFrontAndActOnIt) {
  RunWithEvents([&] {
    const TbRect bounds{60, 40, 200, 400};
    TbWindowPtr server = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x06Server"), true, 0,
                                      kTbInFrontOfAll, true, 0);
    ASSERT_NE(server, nullptr);
    HWND window = TbGetWindowHWND(server);
    SetUpServerMenuBar(window);
    EXPECT_EQ(EnabledItems(window), "Show Clipboard;") << "the server window holds no text";

    DialogContext* context = NewDialogContext(true);
    // The variable is set before the dialog opens, so the field starts with "Ann". The literal is
    // split because "A" is a hexadecimal digit: written in one piece, the escape would swallow it.
    SetDialogVariableText(context, "vName", reinterpret_cast<const unsigned char*>("\x03" "Ann"));
    DialogContext* dialog = OpenDialog("Name", nullptr, kDialogModal, 5, false, context, false);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(GetWindowDialogContext(TbFrontWindow()), dialog) << "the dialog is in front";
    // Characters 0 to 3 are the whole of "Ann", so the cut below empties the field.
    SetDialogTextSelection(dialog, 0, 3);
    const std::string selected = EnabledItems(window);
    for (const char* item : {"Cut;", "Copy;", "Paste;", "Clear;"})
      EXPECT_NE(selected.find(item), std::string::npos) << item << " with a selection: " << selected;
    EXPECT_NE(selected.find("Show Clipboard"), std::string::npos) << "the clipboard window, whatever is in front";
    Choose(window, kEditCutItem);
    EXPECT_EQ(CurrentText(dialog), "");
    EXPECT_EQ(EnabledItems(window).find("Copy;"), std::string::npos) << "nothing left to copy";
    // Each paste goes in after the one before, so the "Ann" that was cut comes back twice.
    Choose(window, kEditPasteItem);
    Choose(window, kEditPasteItem);
    EXPECT_EQ(CurrentText(dialog), "AnnAnn");
    Choose(window, kEditSelectAllItem);
    Choose(window, kEditClearItem);
    EXPECT_EQ(CurrentText(dialog), "");
    // The dialog is closed before the server window is selected, so the items must fall back to
    // their state from before it opened.
    CloseDialog(dialog, false);

    TbSelectWindow(server);
    EXPECT_EQ(EnabledItems(window), "Show Clipboard;") << "the server window in front again";
    Choose(window, kEditPasteItem);  // disabled: does nothing
    TbDisposeWindow(server);
  });
}

}  // namespace
