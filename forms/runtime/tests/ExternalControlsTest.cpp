// Controls a dialog places in a form window beside the form, each on one page, on the headless screen:
// a page change hides those of the other pages and brings back those of the page shown; a control the
// dialog deleted is passed over, and the window's array goes without taking the controls with it.
#include <gtest/gtest.h>

#include <memory>

#include "forms/runtime/ExternalControls.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/EventRecording.h"
#include "platform/display/DisplayPixels.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

class ExternalControlsTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    auto form = std::make_unique<FormRecord>();
    form->pageCount = 2;
    form->pages.resize(3);
    form->width = 300;
    form->height = 200;
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 60, 60, "Pages");
    context.OpenForm();
    first = Button("First", 20);
    second = Button("Second", 120);
  }
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  VPushButton* Button(const char* title, int32_t x) {
    VStr<63> text;
    text.FromCString(title, kCharSetAnsi);
    auto* button = new VPushButton(window, nullptr, nullptr, &text, 0);
    button->SetPosition(x, 20, kRedrawNone);
    button->SetSize(80, 24, kRedrawNone);
    button->SetVisible(true);
    return button;
  }
  // The middle of a button on the screen, after a full redraw.
  uint32_t PixelsOf(VPushButton* button) {
    window->Invalidate(kRedrawNow);
    Deliver();
    int32_t x = 0, y = 0;
    button->GetScreenPosition(&x, &y);
    uint32_t sum = 0;
    for (int16_t dx = 4; dx < 76; dx += 3)
      for (int16_t dy = 4; dy < 20; dy += 3) sum = sum * 31 + (DisplayGetScreenPixel(int16_t(x + dx), int16_t(y + dy)) & 0xFFFFFF);
    return sum;
  }

  RecordingContext context;
  VFormWindow* window = nullptr;
  VPushButton* first = nullptr;
  VPushButton* second = nullptr;
};

TEST_F(ExternalControlsTest, APageChangeHidesTheOtherPagesControlsAndBringsBackItsOwn) {
  EXPECT_EQ(window->ExternalControls(), nullptr) << "no array before the first addition";
  AExternalControlArray* controls = AddExternalControl(*window, nullptr, 0);
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->GetCount(), 0) << "without a control only the array is made";
  EXPECT_EQ(AddExternalControl(*window, first, 1), controls) << "a window has one array";
  AddExternalControl(*window, second, 2);
  EXPECT_EQ(controls->GetCount(), 2);
  EXPECT_EQ(controls->GetWindow(), window);

  // The buttons' faces as drawn, and the form's plain background where the second one stands.
  const uint32_t firstFace = PixelsOf(first);
  second->SetVisible(false);
  const uint32_t blank = PixelsOf(second);
  second->SetVisible(true);
  const uint32_t secondFace = PixelsOf(second);
  ASSERT_NE(firstFace, blank);
  ASSERT_NE(secondFace, blank);

  // Both ways a page changes: the form's own page request and the entry's step to a page.
  struct Case {
    const char* how;
    void (*go)(VFormContext&, int16_t);
  } cases[] = {
      {"shown page", [](VFormContext& c, int16_t page) { c.ShowPage(page); }},
      {"current page", [](VFormContext& c, int16_t page) { c.SetCurrentPage(page); }},
  };
  for (const Case& c : cases) {
    c.go(context, 2);
    EXPECT_FALSE(first->IsVisible()) << c.how;
    EXPECT_TRUE(second->IsVisible()) << c.how;
    EXPECT_NE(PixelsOf(first), firstFace) << c.how << ": the first page's button is gone from the screen";
    EXPECT_EQ(PixelsOf(second), secondFace) << c.how;
    c.go(context, 1);
    EXPECT_TRUE(first->IsVisible()) << c.how << ": back on page 1 its button shows again";
    EXPECT_FALSE(second->IsVisible()) << c.how;
    EXPECT_EQ(PixelsOf(first), firstFace) << c.how;
    EXPECT_NE(PixelsOf(second), secondFace) << c.how;
  }
}

TEST_F(ExternalControlsTest, AControlItsDialogHidItselfStaysHidden) {
  AddExternalControl(*window, first, 1);
  AddExternalControl(*window, second, 2);
  context.ShowPage(2);
  second->SetVisible(false);  // the dialog's own doing, not the page's
  context.ShowPage(1);
  context.ShowPage(2);
  EXPECT_FALSE(second->IsVisible()) << "only what a page change hid comes back";
  EXPECT_FALSE(first->IsVisible());
}

TEST_F(ExternalControlsTest, AControlAddedAgainMovesToItsNewPage) {
  AddExternalControl(*window, first, 1);
  AddExternalControl(*window, first, 2);
  EXPECT_EQ(window->ExternalControls()->GetCount(), 1);
  context.ShowPage(2);
  EXPECT_TRUE(first->IsVisible());
  context.ShowPage(1);
  EXPECT_FALSE(first->IsVisible());
}

TEST_F(ExternalControlsTest, ADeletedControlIsPassedOverAndDisposingLeavesTheControls) {
  AddExternalControl(*window, first, 1);
  AddExternalControl(*window, second, 2);
  delete second;  // its dialog closed
  context.ShowPage(2);
  EXPECT_FALSE(first->IsVisible());
  EXPECT_EQ(window->ExternalControls()->GetCount(), 1) << "the deleted control's entry is dropped";
  context.ShowPage(1);
  EXPECT_TRUE(first->IsVisible());

  DisposeExternalControls(*window);
  EXPECT_EQ(window->ExternalControls(), nullptr);
  context.ShowPage(2);
  EXPECT_TRUE(first->IsVisible()) << "without the array the control no longer follows the pages";
  EXPECT_EQ(first->GetParent(), window) << "the control stays the window's";
}

}  // namespace
