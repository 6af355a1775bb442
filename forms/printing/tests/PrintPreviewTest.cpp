// A job printed to the preview on the headless screen: the pages are shown one at a time in the
// preview dialog, fitted to its area, the next page is made when it is asked for, the shown page
// prints as a document of its own, and Stop ends the job with OK at 0.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "forms/printing/PrintPreview.h"
#include "forms/printing/tests/PrintFixture.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "tests/DialogClicks.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/values/PStrings.h"
#include "tests/PassesWhile.h"

namespace {

class PrintPreviewTest : public PrintFixture {
 protected:
  static ObjectRect ObjectOf(const char* variable) {
    VFormObject* o = PrintPreviewDialog()->form->FindFormObjectByVariable(variable);
    return o ? o->GetRecord()->rect : ObjectRect{};
  }
  // Disabled for the code and drawn so.
  static bool Disabled(const char* variable) {
    unsigned char name[32];
    CopyCStringToPascal(variable, name);
    VFormObject* o = PrintPreviewDialog()->form->FindFormObjectByVariable(variable);
    const bool drawn = o && o->IsDisabled();
    EXPECT_EQ(drawn, !IsDialogObjectEnabled(PrintPreviewDialog(), name)) << variable;
    return drawn;
  }
  static TbPoint Global(int16_t v, int16_t h) { return DialogPointToGlobal(PrintPreviewDialog(), v, h); }
  // A user's click on the button, taken by the dialog's step, which has done its work once `done` holds.
  void Click(const char* button, const std::function<bool()>& done) {
    const ObjectRect r = ObjectOf(button);
    ASSERT_GT(r.bottom, r.top) << button;
    const TbPoint at = Global(int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
    DisplayInjectMouseDown(DisplayPoint{.v = at.v, .h = at.h});
    DisplayInjectMouseUp(DisplayPoint{.v = at.v, .h = at.h});
    RunPassesWhile([&] { return !(DisplayPendingInputCount() == 0 && done()); });
    EXPECT_TRUE(done()) << "after " << button;
  }
  // The first row of the page area on the screen holding red, from the area's top; -1 none.
  static int FirstRedRow() {
    const ObjectRect a = ObjectOf("variable1");
    const TbPoint corner = Global(a.top, a.left);
    for (int v = 0; v < a.bottom - a.top; ++v)
      for (int h = 0; h < a.right - a.left; ++h) {
        const uint32_t c = DisplayGetScreenPixel(corner.h + h, corner.v + v);
        if (int((c >> 16) & 0xFF) > 200 && int((c >> 8) & 0xFF) < 80) return v;
      }
    return -1;
  }
  // Red pixels of the page area on the screen.
  static int RedInArea() {
    const ObjectRect a = ObjectOf("variable1");
    const TbPoint corner = Global(a.top, a.left);
    int red = 0;
    for (int v = 0; v < a.bottom - a.top; ++v)
      for (int h = 0; h < a.right - a.left; ++h) {
        const uint32_t c = DisplayGetScreenPixel(corner.h + h, corner.v + v);
        // Fitted, the squares are smoothed into the paper around them: red above the other two.
        red += int((c >> 16) & 0xFF) > int((c >> 8) & 0xFF) + 60 && int((c >> 16) & 0xFF) > int(c & 0xFF) + 60;
      }
    return red;
  }
};

TEST_F(PrintPreviewTest, PagesAreShownTurnedPrintedAndTheJobStopped) {
  std::vector<std::pair<std::string, int>> people;
  for (int i = 0; i < 60; ++i) people.push_back({"P" + std::to_string(100 + i), i});
  ASSERT_EQ(RunLines(People(people, std::vector<std::string>(60, "Oslo")), {}).error, 0);
  Method("print", {"%PRINT SELECTION%([1];>)", "printed:=OK"}, 2);
  Outcome outcome;
  const int16_t printer = Spawn([&outcome](LanguageTask*) {
    SetPrintPreview(true);  // the process's own flag
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x05print"), &started);
    outcome.values["printed"] = Read("printed");
  });
  ASSERT_TRUE(Pass([] { return PrintPreviewDialog() != nullptr; })) << "the preview opens on the first page";
  // The page is the form's own drawing: it shows once the dialog has taken its update, and stays.
  RunPassesWhile([] { return RedInArea() == 0; }, true, std::chrono::seconds(10));
  EXPECT_GT(RedInArea(), 0) << "the fitted page shows its squares";
  EXPECT_EQ(ShownPreviewPage(), 1);
  EXPECT_TRUE(Disabled("b3")) << "no page before the first";
  // The page at its own size, still the first: the page alone holds before the click is taken.
  Click("b5", [] { return GetDialogVariableLong(PrintPreviewDialog(), "b5") == 1 && ShownPreviewPage() == 1; });
  EXPECT_EQ(GetDialogVariableLong(PrintPreviewDialog(), "b5"), 1) << "the size button tells the full size";
  // At its own size the page is dragged up by the mouse: what showed moves up with it.
  RunPassesWhile([] { return FirstRedRow() < 0; }, true, std::chrono::seconds(10));
  const int before = FirstRedRow();
  ASSERT_GE(before, 40);
  const ObjectRect a = ObjectOf("variable1");
  const TbPoint from = Global(int16_t((a.top + a.bottom) / 2), int16_t((a.left + a.right) / 2));
  DisplayInjectMouseDown(DisplayPoint{.v = from.v, .h = from.h});
  DisplayInjectMouseUp(DisplayPoint{.v = int16_t(from.v - 30), .h = from.h});
  RunPassesWhile([before] { return FirstRedRow() == before; }, true, std::chrono::seconds(10));
  EXPECT_EQ(FirstRedRow(), before - 30) << "the page followed the mouse";
  Click("b4", [] { return ShownPreviewPage() == 2; });  // the next page is made and shown
  EXPECT_FALSE(Disabled("b3")) << "back to the first page";
  Click("b3", [] { return ShownPreviewPage() == 1; });  // and back
  RunPassesWhile([] { return RedInArea() == 0; }, true, std::chrono::seconds(10));
  EXPECT_GT(RedInArea(), 0) << "the page stays shown over the dialog's redrawing";
  Click("b1", [this] { return PageCount() == 1; });     // the shown page printed as a document of one page
  Click("b2", [printer] { return !ProcessIsAlive(printer); });
  EXPECT_EQ(outcome.values["printed"], "0");
  EXPECT_EQ(PrintPreviewDialog(), nullptr) << "the preview is closed";
}

}  // namespace
