// Entry areas on the headless screen: one being typed in, redrawn at once by its editor alone (a
// click placing the caret, a refused value put back), shows the form under its text as the whole
// window's update draws it; a disabled one shows its text in the look's grey.
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr ObjectRect kArea{10, 10, 30, 160};

class EntryAreaDrawingTest : public WindowScreen {
 protected:
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  void Open() {
    unsigned char name[32] = "\x05vCity";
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
  std::vector<COLORREF> AreaPixels() const {
    HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
    std::vector<COLORREF> out;
    for (int16_t y = kArea.top; y < kArea.bottom; ++y)
      for (int16_t x = kArea.left; x < kArea.right; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
  }
  static int32_t Count(const std::vector<COLORREF>& pixels, COLORREF colour) {
    int32_t n = 0;
    for (COLORREF c : pixels) n += c == colour;
    return n;
  }
  static int32_t Black(const std::vector<COLORREF>& pixels) { return Count(pixels, RGB(0, 0, 0)); }
  // The darkest channel of the darkest pixel: the text's own colour where its strokes are solid.
  static int32_t Darkest(const std::vector<COLORREF>& pixels) {
    int32_t darkest = 255;
    for (COLORREF c : pixels) darkest = std::min<int32_t>(darkest, std::max({GetRValue(c), GetGValue(c), GetBValue(c)}));
    return darkest;
  }
  // The pixels inside the area's frame, where its text is drawn.
  std::vector<COLORREF> TextPixels() const {
    HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
    std::vector<COLORREF> out;
    for (int16_t y = kArea.top + 3; y < kArea.bottom - 3; ++y)
      for (int16_t x = kArea.left + 3; x < kArea.right - 3; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
  }

  EntryTestContext context;
  VFormWindow* window = nullptr;
  VFormObject_Control* city = nullptr;
};

TEST_F(EntryAreaDrawingTest, TheEditorRedrawnAloneShowsTheAreaAsTheWindowDrawsIt) {
  Open();
  window->GetView()->Invalidate(kRedrawNow);
  const std::vector<COLORREF> whole = AreaPixels();
  ASSERT_LT(Black(whole), 300) << "the area's frame and its text, on white";
  city->GetTextEditor()->Invalidate(kRedrawNow);
  const std::vector<COLORREF> alone = AreaPixels();
  EXPECT_EQ(Black(alone), Black(whole)) << "black pixels after the editor's own redraw, against the window's";
  EXPECT_EQ(alone, whole);
}

TEST_F(EntryAreaDrawingTest, ADisabledAreaShowsItsTextInGrey) {
  Open();
  ASSERT_TRUE(context.SetFocusObject(nullptr, kFocusByCode));
  window->GetView()->Invalidate(kRedrawNow);
  ASSERT_LT(Darkest(TextPixels()), 64) << "the enabled area's text is black";
  city->SetDisabledByCode(true);
  window->GetView()->Invalidate(kRedrawNow);
  const std::vector<COLORREF> disabled = TextPixels();
  EXPECT_GE(Darkest(disabled), 120) << "the disabled area's text is grey, nothing darker";
  EXPECT_LT(Darkest(disabled), 200) << "and shows";
}

// The area draws its text by its alignment, and its editor types there too: left by default,
// centred, right; a method's change of alignment shows at the next drawing.
TEST_F(EntryAreaDrawingTest, TheTextIsPlacedByTheAreasAlignmentDrawnAndTyped) {
  Open();
  // The middle of the text's dark columns, from the area's left edge.
  auto textMiddle = [&] {
    HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
    int32_t first = -1, last = -1;
    for (int16_t x = kArea.left + 3; x < kArea.right - 3; ++x)
      for (int16_t y = kArea.top + 3; y < kArea.bottom - 3; ++y)
        if (COLORREF c = GetPixel(dc, x, y); std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < 100) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return first < 0 ? -1 : (first + last) / 2 - kArea.left;
  };
  const int32_t width = kArea.right - kArea.left;
  struct Case {
    const char* what;
    int16_t alignment;
    int32_t from, to;  // where the text's middle lies
  };
  const Case kCases[] = {
      {"default", 0, 0, width / 3}, {"centred", 11, width / 3, 2 * width / 3}, {"right", 9, 2 * width / 3, width},
      {"left", 8, 0, width / 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(context.SetFocusObject(nullptr, kFocusByCode));
    city->SetAlignment(c.alignment);
    window->GetView()->Invalidate(kRedrawNow);
    int32_t middle = textMiddle();
    EXPECT_GE(middle, c.from) << "drawn";
    EXPECT_LT(middle, c.to) << "drawn";
    ASSERT_TRUE(context.SetFocusObject(city, kFocusByCode));
    ASSERT_NE(city->GetTextEditor(), nullptr);
    window->GetView()->Invalidate(kRedrawNow);
    middle = textMiddle();
    EXPECT_GE(middle, c.from) << "typed in";
    EXPECT_LT(middle, c.to) << "typed in";
  }
}

}  // namespace
