/*
 * Checks text boxes, edit boxes and the drawing mode of several controls, partly by reading pixels
 * back from the window. Templates supply place, size and command number, and a missing one leaves
 * a default size. The pixel tests call PaintNow first, since values and outlines show only after
 * the window has been painted.
 */
#include <gtest/gtest.h>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/VCheckRadioButton.h"
#include "toolbox/views/VEditBox.h"
#include "toolbox/views/VIconControl.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/VTextBox.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

class VTextBoxTest : public ControlScreen {
 protected:
  // The leftmost column of the box, from x on, where a pixel differs from the box's background.
  int32_t FirstInk(const VFrame& box, int32_t from) {
    HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
    const COLORREF background = GetPixel(dc, box.GetWindowX() + 2, box.GetWindowY() + 2);
    for (int32_t x = from; x < box.GetWidth() - 2; ++x)
      for (int32_t y = 3; y < box.GetHeight() - 3; ++y)
        if (GetPixel(dc, box.GetWindowX() + x, box.GetWindowY() + y) != background) return x;
    return -1;
  }
  void PaintNow() {
    VPainter* painter = window->GetPainter();
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(painter, nullptr);
    window->Paint(*painter);
    window->ReleasePainter();
  }
};

TEST_F(VTextBoxTest, TheTemplateGivesThePlaceAndTheColumns) {
  host->Add(80, "Status");
  AddTemplate(TbFourCC("XTXT"), 800, TemplateBytes().Long(80).Long(10).Long(40).Long(300).Long(24).Short(0).Short(100));
  // The last argument is 0, so the command number 80 comes from the template.
  auto* box = new VTextBox(host, nullptr, Templates(), 800, 0);
  EXPECT_EQ(box->GetColumnWidth(), 100);
  EXPECT_EQ(box->GetX(), 10);
  EXPECT_EQ(box->GetY(), 40);
  EXPECT_EQ(box->GetWidth(), 300);
  EXPECT_EQ(box->GetHeight(), 24);
  EXPECT_EQ(box->GetCommandNumber(), 80);
  EXPECT_EQ(box->GetTemplateId(), 800);
}

TEST_F(VTextBoxTest, AMissingTemplateOrValueDrawsOnlyTheBox) {
  host->Add(81, "Empty");
  // No template 801 was added, so the size is the default 60 by 20 and the command is the 81
  // passed in.
  auto* box = new VTextBox(host, nullptr, Templates(), 801, 81);
  EXPECT_EQ(box->GetWidth(), 60);
  EXPECT_EQ(box->GetHeight(), 20);
  EXPECT_EQ(box->GetCommandNumber(), 81);
  PaintNow();
  EXPECT_EQ(FirstInk(*box, 3), -1) << "no value, no text";
}

}  // namespace

namespace {

// Without the text editors an edit box has no editor: it shows its command's value as text.
TEST_F(VTextBoxTest, WithoutTheTextEditorsAnEditBoxOnlyShowsItsValue) {
  VCommand* count = host->Add(82, "Count");
  count->SetLong(nullptr, 12, kRedrawNone);
  AddTemplate(TbFourCC("XEDT"), 820,
              TemplateBytes().Long(82).Long(5).Long(6).Long(100).Long(22).Text("", 32).Short(0).Short(-1));
  auto* box = new VEditBox(host, nullptr, Templates(), 820, 0);
  EXPECT_EQ(box->GetInputFilter(), nullptr) << "no filter is made";
  EXPECT_EQ(box->GetCursorId(), 1) << "the text beam while it takes the focus";
  PaintNow();
  // Has to follow PaintNow, because it is the drawing that replaces the number 12 by a text.
  EXPECT_EQ(count->GetValue()->GetValueKind(), 8) << "the number became a text when drawn";
  const DisplayPoint at = At(*box, 10, 10);
  Click(at.h, at.v);
  EXPECT_EQ(box->GetEditor(), nullptr);
  EXPECT_TRUE(box->Commit()) << "nothing to commit";
}

}  // namespace

namespace {

// Without the looks every element is the painter's outlined box: a control that draws shows its
// outline at its left edge, one in a drawing mode above neutral leaves what was behind it.
TEST_F(VTextBoxTest, AControlInADrawingModeAboveNeutralDrawsNothing) {
  host->Add(83, "Drawn");
  std::vector<VControl*> controls = {new VPushButton(host), new VCheckBox(host), new VIconControl(host),
                                     new VTextBox(host, nullptr, nullptr, 0, 83),
                                     new VEditBox(host, nullptr, nullptr, 0, 83)};
  HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
  // The mode that draws nothing goes first, while the window is still white. After a pass with
  // mode 0 its outlines could still be there and be taken for new ones.
  for (uint8_t mode : {uint8_t(2), uint8_t(0)}) {
    int32_t y = 10;
    for (VControl* control : controls) {
      control->BindCommand(83);
      control->SetPosition(20, y, kRedrawNone);
      control->SetSize(100, 20, kRedrawNone);
      control->SetDrawMode(mode);
      // Steps of 30 for controls 20 high leave gaps of 10, so the pixel read at half height on the
      // left edge belongs to one control only.
      y += 30;
    }
    PaintNow();
    for (VControl* control : controls) {
      const COLORREF edge = GetPixel(dc, control->GetWindowX(), control->GetWindowY() + 10);
      // The mode is streamed as an int, since a uint8_t would be printed as a character.
      EXPECT_EQ(edge != RGB(255, 255, 255), mode == 0) << "mode " << int(mode) << " at y " << control->GetY();
    }
  }
}

}  // namespace
