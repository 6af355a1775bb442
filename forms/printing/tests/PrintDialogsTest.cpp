// The page set-up and print dialogs on the headless screen, worked by injected clicks and keys in a
// process of their own: what is confirmed becomes the print record the next jobs print with (a
// landscape page in the PDF), what is cancelled changes nothing, and a scale or page range that
// cannot be taken keeps the dialog up.
#include <gtest/gtest.h>

#include <functional>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintDialogs.h"
#include "forms/printing/PrintJobs.h"
#include "forms/printing/tests/PrintFixture.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbPrintOptions.h"
#include "tests/DialogClicks.h"
#include "tests/PassesWhile.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/ProgramKind.h"

namespace {

class PrintDialogsTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    SetAlertsAllowed(false);
  }

  // The dialogs as a client's user meets them: the engine of these tests otherwise counts as the
  // server, which shows none.
  void RunDialogs(bool* setup, bool* job) {
    const int16_t n = Spawn([setup, job](LanguageTask*) {
      SetProgramIsServer(false);
      OpenPrintJob();
      *setup = RunPrintSettingsDialog();
      *job = *setup && RunPrintJobDialog(true);
      ClosePrintJob();
      SetProgramIsServer(true);
    });
    ASSERT_GT(n, 0);
    fRunner = n;
  }
  bool Running() const { return ProcessIsAlive(fRunner); }

  // Waits for the dialog holding that object (vScale: the page set-up, vCopies: the print dialog)
  // to be up with its input taken.
  static bool Up(const char* own) {
    RunPassesWhile([own] {
      DialogContext* d = ShownPrintDialog();
      return !(d && d->form && static_cast<VFormContext*>(d->form)->FindFormObjectByVariable(own) &&
               DisplayPendingInputCount() == 0);
    });
    DialogContext* d = ShownPrintDialog();
    return d && d->form && static_cast<VFormContext*>(d->form)->FindFormObjectByVariable(own);
  }
  static void Click(const char* variable) {
    DialogContext* d = ShownPrintDialog();
    ASSERT_NE(d, nullptr) << variable;
    VFormObject* o = static_cast<VFormContext*>(d->form)->FindFormObjectByVariable(variable);
    ASSERT_NE(o, nullptr) << variable;
    const ObjectRect r = o->GetRecord()->rect;
    const TbPoint at = DialogPointToGlobal(d, int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
    DisplayInjectMouseDown(DisplayPoint{.v = at.v, .h = at.h});
    DisplayInjectMouseUp(DisplayPoint{.v = at.v, .h = at.h});
    RunPassesWhile([] { return DisplayPendingInputCount() > 0 || TbEventAvail(kTbEveryEvent, nullptr); });
  }
  // The field clicked (its caret after its short text), what it holds rubbed out and the keys typed.
  static void Type(const char* variable, const std::string& keys) {
    Click(variable);
    for (int i = 0; i < 8; ++i) DisplayInjectKeyDown(8, 0x33);     // backspace
    for (char c : keys) DisplayInjectKeyDown(uint8_t(c), 0);
    RunPassesWhile([] { return DisplayPendingInputCount() > 0 || TbEventAvail(kTbEveryEvent, nullptr); });
  }
  bool Ended() {
    RunPassesWhile([this] { return Running(); });
    return !Running();
  }

  int16_t fRunner = 0;
};

TEST_F(PrintDialogsTest, WhatIsConfirmedIsWhatTheNextJobsPrintWith) {
  bool setup = false, job = false;
  RunDialogs(&setup, &job);
  ASSERT_TRUE(Up("vScale")) << "the page set-up opens first";
  EXPECT_EQ(GetDialogVariableLong(ShownPrintDialog(), "oPortrait"), 1);
  EXPECT_GT(GetDialogArraySize(ShownPrintDialog(), "a_Paper"), 1) << "the printer's papers";
  Click("oLandscape");
  Type("vScale", "80");
  Click("bOk");
  ASSERT_TRUE(Up("vCopies")) << "then the print dialog";
  EXPECT_GE(GetDialogArraySize(ShownPrintDialog(), "a_Printer"), 1) << "at least the PDF printer";
  Type("vCopies", "2");
  Click("rRange");
  Type("vFrom", "2");
  Type("vTo", "3");
  Click("bOk");
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(setup);
  EXPECT_TRUE(job);
  const FormsPrintingState& s = CurrentFormsPrintingState();
  ASSERT_TRUE(s.printRecord);
  EXPECT_EQ(s.printRecord->mode.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(s.printRecord->mode.dmScale, 80);
  EXPECT_EQ(s.printRecord->mode.dmCopies, 2);

  // The next job, without dialogs, prints on a landscape page.
  std::vector<std::string> lines = People({{"Ann", 30}}, {"Oslo"});
  lines.push_back("%PRINT SELECTION%([1];>)");
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  EXPECT_GT(page.width, page.height) << "landscape";
}

TEST_F(PrintDialogsTest, ACancelChangesNothingAndWhatCannotBeTakenKeepsTheDialogUp) {
  bool setup = true, job = true;
  RunDialogs(&setup, &job);
  ASSERT_TRUE(Up("vScale"));
  Click("oLandscape");
  Type("vScale", "0");
  Click("bOk");
  EXPECT_TRUE(Up("vScale")) << "a scale of 0 is refused: the dialog stays";
  Click("bCancel");
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(setup);
  EXPECT_FALSE(job) << "a cancelled page set-up asks nothing more";
  const FormsPrintingState& s = CurrentFormsPrintingState();
  EXPECT_TRUE(!s.printRecord || s.printRecord->mode.dmOrientation != DMORIENT_LANDSCAPE);

  RunDialogs(&setup, &job);
  ASSERT_TRUE(Up("vScale"));
  Click("bOk");
  ASSERT_TRUE(Up("vCopies"));
  Click("rRange");
  Type("vFrom", "5");
  Type("vTo", "2");
  Click("bOk");
  EXPECT_TRUE(Up("vCopies")) << "a range that ends before it begins is refused";
  Click("bCancel");
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(setup);
  EXPECT_FALSE(job);
}

}  // namespace
