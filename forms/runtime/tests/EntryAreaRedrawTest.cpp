// An entry area being typed in, redrawn at once by its editor alone (a click placing the caret, a
// refused value put back) on the headless screen: the form under the text shows as the whole
// window's update draws it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// As the loops below read it, the rectangle runs top, left, bottom, right, with bottom and right
// exclusive: 20 rows of 150 columns, 3000 pixels.
constexpr ObjectRect kArea{10, 10, 30, 160};

// Open builds the form, the window and a focused area with a live editor, and AreaPixels then
// reads back what a redraw left in the window's port. The window holds the address of context, so
// TearDown deletes it while context still exists and before the base fixture closes.
class EntryAreaRedrawTest : public WindowScreen {
 protected:
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  void Open() {
    unsigned char name[32] = "\x06vCity";
    LangValue value;
    value.tag = kLangShortString;
    std::memcpy(value.string, "\x04Lyon", 5);
    context.variables.SetVariableConverting(name, value, true, true);
    auto form = EmptyForm(1, 220, 80);
    auto record = ActiveRecord(kActiveEnterable, kArea, "vCity", "city");
    record->flags = kRecordFlagFocusable | kRecordFlagTab;
    form->pages[1].push_back(std::move(record));
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 40, 40, "City");
    city = dynamic_cast<VFormObject_Control*>(context.FindFormObjectByName("city"));
    ASSERT_NE(city, nullptr);
    ASSERT_TRUE(context.SetFocusObject(city, kFocusByClick));
    ASSERT_NE(city->GetTextEditor(), nullptr) << "the area is typed in through its editor";
  }
  // Pixels come row by row from the top left, so two results can be compared index by index.
  std::vector<COLORREF> AreaPixels() const {
    HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
    std::vector<COLORREF> out;
    for (int16_t y = kArea.top; y < kArea.bottom; ++y)
      for (int16_t x = kArea.left; x < kArea.right; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
  }
  static int32_t Black(const std::vector<COLORREF>& pixels) {
    int32_t n = 0;
    for (COLORREF c : pixels) n += c == RGB(0, 0, 0);
    return n;
  }

  EntryTestContext context;
  VFormWindow* window = nullptr;
  VFormObject_Control* city = nullptr;
};

TEST_F(EntryAreaRedrawTest, TheEditorRedrawnAloneShowsTheAreaAsTheWindowDrawsIt) {
  Open();
  window->GetView()->Invalidate(kRedrawNow);
  const std::vector<COLORREF> whole = AreaPixels();
  // A tenth of the 3000 pixels: a drawing that came out mostly black would fail here instead of
  // serving as the reference.
  ASSERT_LT(Black(whole), 300) << "the area's frame and its text, on white";
  // Nothing is cleared between the two redraws, so a pixel that differs afterwards was changed by
  // the editor's own drawing.
  city->GetTextEditor()->Invalidate(kRedrawNow);
  const std::vector<COLORREF> alone = AreaPixels();
  // The counts are compared first because two numbers say more in a failure than two long pixel
  // lists.
  EXPECT_EQ(Black(alone), Black(whole)) << "black pixels after the editor's own redraw, against the window's";
  EXPECT_EQ(alone, whole);
}

}  // namespace
