// The kinds table the programs build and the dialogs' kind: a dialog's window is registered under it
// and its updates reach the dialog through the kind's hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/ApplicationWindowKinds.h"
#include "design/structure/TableChooser.h"
#include "toolbox/views/ClipboardWindow.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/system/WindowKinds.h"

namespace {

// Spells each code from its highest byte down, in table order and with a space after each, so a
// comparison checks the order as well as the members, and the expected texts end in a space.
std::string Codes() {
  std::string codes;
  for (int16_t i = 0; i < WindowKindTableCount(); ++i) {
    const TbTypeCode c = WindowKindTable(i)->code;
    codes += std::string{char(c >> 24), char(c >> 16), char(c >> 8), char(c)} + " ";
  }
  return codes;
}

TEST(ApplicationWindowKinds, TheClientHoldsEveryKindAndTheServerItsFive) {
  BuildWindowKindTable(false);
  EXPECT_EQ(Codes(), "PROC ORGA MENU ENUM FORM STRU EXPL PIC# SRCH CmpW Objl TlKt RtEx TBQ9 DLQ9 USER TABL CLIP TCHS ");
  EXPECT_TRUE(WindowKindTable(0)->idleEvents) << "process windows ask for idle events";
  // Positions count from 0 in the list above, so CLIP is 17 and TCHS is 18; a kind inserted
  // earlier shifts both.
  EXPECT_EQ(WindowKindTable(17)->hook, ClipboardWindowHandler) << "the clipboard window answers its events";
  EXPECT_EQ(WindowKindTable(18)->hook, TableChooserWindowKindHook) << "the table chooser answers its events";
  // Building again replaces the client's table instead of adding to it, which is why only five
  // codes remain and DLQ9 moves from 14 to 2.
  BuildWindowKindTable(true);
  EXPECT_EQ(Codes(), "RtEx TBQ9 DLQ9 USER TABL ");
  EXPECT_EQ(WindowKindTable(2)->hook, DialogWindowKindHook);
  EXPECT_EQ(WindowKindTable(3)->hook, nullptr) << "the user window's kind has no hook";
  ClearWindowKindTable();
}

// Lives outside the dialog because the handler that counts captures nothing. It is not reset, so
// the test's expected 1 counts from the program's start.
int gUpdates = 0;

// Makes its checks from a timer while the dialog is open, and keeps the results in fields for the
// test to read once Open has returned.
class RegisteredDialog : public VDialQ9 {
 public:
  RegisteredDialog() : VDialQ9(nullptr, "List Box Demo", true) {}
  bool AfterOpen() override {
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    found = FindWindowOfKind(kDialogWindowKind) == GetNativeWindow();
    code = WindowKindCode(GetNativeWindow());
    // A dialog in the router's chain, as a dialog left open while its process goes on is.
    RegisterDialog(GetContext(), [](TbEventRecord* event, DialogContext*) {
      if (event->what == kTbUpdateEvt) ++gUpdates;
      return true;
    });
    // The update has to be sent between registering and unregistering, while the handler is in the
    // chain to count it.
    updateTaken = SendUpdateToKindWindow(GetNativeWindow());
    UnregisterDialog(GetContext());
    // Ends the dialog, so that Open returns to the test.
    Cancel();
  }
  bool found = false;
  bool updateTaken = false;
  TbTypeCode code = 0;
};

class DialogWindowKind : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    BuildWindowKindTable(false);
  }
  void TearDown() override {
    // Undoes the set-up in reverse, clearing the table before the base fixture is torn down.
    ClearWindowKindTable();
    DialogProcessFixture::TearDown();
  }
};

TEST_F(DialogWindowKind, ADialogsWindowIsFoundByItsKindAndTakesUpdatesThroughItsHook) {
  RunWithEvents([&] {
    RegisteredDialog dialog;
    ASSERT_NE(dialog.GetContext(), nullptr);
    dialog.Open(0, 1);
    EXPECT_TRUE(dialog.found) << "the dialog's window is the front one of its kind";
    EXPECT_EQ(dialog.code, kDialogWindowKind);
    EXPECT_TRUE(dialog.updateTaken) << "the dialog router took the update";
    EXPECT_EQ(gUpdates, 1) << "the dialog was offered the update record";
  });
}

}  // namespace
