// Static text boxes over the shared text-edit frame: the style a painter gives, the line rule, the
// cut with "...", the single-line placement, the metrics against the painter's own text and the
// pixels a box draws in a window on the headless screen.
#include <gtest/gtest.h>

#include "platform/display/DisplayPixels.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/text/TextBoxes.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

VText Ansi(const char* text) {
  VText out;
  out.FromAnsiCString(text);
  return out;
}

// A frame that draws one text box over its whole rectangle.
class BoxFrame : public VFrame {
 public:
  BoxFrame(VFrame* parent, const VShape* shape, const char* text, int32_t justification)
      : VFrame(parent, shape), fText(Ansi(text)), fJustification(justification) {}
  void Draw(VPainter& painter) override {
    painter.SetBackColor(0);
    painter.EraseRectCoords(0, 0, GetWidth(), GetHeight());
    const VRect box(0, 0, GetWidth(), GetHeight());
    // The request only points at the painter, the text and the box, so all three have to live
    // until DrawTextBox returns.
    TextBoxDrawRequest request;
    request.painter = &painter;
    request.text = &fText;
    request.justification = fJustification;
    request.box = &box;
    request.singleLine = 1;
    DrawTextBox(request);
  }

 private:
  VText fText;
  int32_t fJustification;
};

class TextBoxesTest : public ControlScreen {
 protected:
  // The screen is set up first, and then the shared text-edit frame through which the boxes are
  // measured and drawn.
  void SetUp() override {
    ControlScreen::SetUp();
    CreateSharedTextEditFrame();
  }
  // The columns holding dark pixels in a frame's rectangle: the first and the last.
  void DarkColumns(const VFrame& frame, int* first, int* last) {
    *first = -1, *last = -1;
    // Columns are scanned from left to right, and the first dark pixel settles a column. The first
    // such column is kept and the last is overwritten as the scan goes on; both stay -1 when
    // nothing dark is found.
    for (int x = 0; x < frame.GetWidth(); ++x)
      for (int y = 0; y < frame.GetHeight(); ++y) {
        const DisplayPoint at = At(frame, x, y);
        const uint32_t p = DisplayGetScreenPixel(at.h, at.v);
        // A pixel counts as dark when its red, green and blue are each below 100, which leaves out
        // the paler edges of smoothed letters.
        if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) {
          if (*first < 0) *first = x;
          *last = x;
          break;
        }
      }
  }
};

TEST_F(TextBoxesTest, ThePaintersSizeBecomesPixelsUnlessItIsTheEnginesAlready) {
  VPainter* painter = host->GetPainter();
  ASSERT_NE(painter, nullptr);
  painter->SetFontSize(12, false);
  TextBoxStyle style;
  // The fourth argument tells whether the size is already in the engine's units. When it is false
  // the points are converted, 12 * 96 / 72 = 16; when it is true 12 is passed through.
  GetTextStyle(painter, 100, false, false, &style);
  EXPECT_EQ(style.size, 16) << "12 points at 96 dots per inch";
  GetTextStyle(painter, 100, false, true, &style);
  EXPECT_EQ(style.size, 12);
  EXPECT_TRUE(style.multiLine);
  GetTextStyle(painter, 100, true, true, &style);
  EXPECT_FALSE(style.multiLine) << "a single-line request";
  host->ReleasePainter();
}

TEST_F(TextBoxesTest, AnEightLetterTextCutToThreeLettersKeepsThemAndTheDots) {
  // The measured width of "ABC..." becomes the room given to the longer text, so the expected cut
  // does not depend on the font's actual letter widths.
  VText three = Ansi("ABC...");
  int32_t width = 0, height = 0;
  const VRect wide(0, 0, 1000, 20);
  MeasureTextBox({.text = &three, .box = &wide, .width = &width, .height = &height, .singleLine = 1});
  ASSERT_GT(width, 0);
  VText eight = Ansi("ABCDEFGH");
  FitWithEllipsis(eight, width);
  char out[32] = {};
  eight.ToCString(out, sizeof out, kCharSetAnsi);
  EXPECT_STREQ(out, "ABC...");
  VText measured = Ansi("ABCDEFGH");
  int32_t cutWidth = 0;
  const VRect narrow(0, 0, width, 20);
  MeasureTextBox({.text = &measured, .box = &narrow, .cut = 1, .width = &cutWidth, .height = &height, .singleLine = 1});
  EXPECT_EQ(cutWidth, width) << "the cut text is what is measured";
}

TEST_F(TextBoxesTest, TheMeasuredWidthMatchesThePaintersTextAndTheBoxDrawsWhereMeasured) {
  VPainter* painter = host->GetPainter();
  ASSERT_NE(painter, nullptr);
  painter->SetFontByNumber(5);
  const VText hello = Ansi("Hello, wide world");
  const int32_t painterWidth = int32_t(painter->GetTextWidth(hello));
  int32_t width = 0, height = 0;
  const VRect box(0, 0, 400, 30);
  MeasureTextBox({.style = painter, .text = &hello, .box = &box, .width = &width, .height = &height, .singleLine = 1});
  host->ReleasePainter();
  EXPECT_NEAR(width, painterWidth, 4) << "the text services and the painter measure alike";
  EXPECT_GT(height, 0);
  // Justification 0 sets the text at the left edge and 2 at the right. Columns count from the
  // frame's own left side, so in a frame 300 wide right-aligned text has to end beyond 290.
  for (int32_t justification : {0, 2}) {
    SCOPED_TRACE(justification);
    const VRect place(20, 20, 300, 30);
    auto* frame = new BoxFrame(host, &place, "Hello, wide world", justification);
    // The redraw is requested at once and the messages delivered before any pixel is read;
    // otherwise the screen could still show what was there before.
    frame->Invalidate(kRedrawNow);
    Deliver();
    int first = 0, last = 0;
    DarkColumns(*frame, &first, &last);
    ASSERT_GE(first, 0) << "the text was drawn";
    EXPECT_NEAR(last - first + 1, width, 4) << "as wide as measured";
    if (justification == 0) EXPECT_LT(first, 5) << "left";
    else EXPECT_GT(last, 290) << "right";
    delete frame;
  }
}

TEST_F(TextBoxesTest, WithoutTheSharedFrameMeasuringLeavesTheOutputs) {
  DeleteSharedTextEditFrame();
  VText text = Ansi("abc");
  // The negative values could not come from a measurement, so finding them again proves that the
  // outputs were not written.
  int32_t width = -7, height = -8;
  const VRect box(0, 0, 100, 20);
  MeasureTextBox({.text = &text, .box = &box, .width = &width, .height = &height});
  EXPECT_EQ(width, -7);
  EXPECT_EQ(height, -8);
  // The shared frame is put back so that the fixture ends in the state SetUp gave it.
  CreateSharedTextEditFrame();
}

}  // namespace
