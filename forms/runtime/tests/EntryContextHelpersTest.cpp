// The go-to-page action on a form of three pages on the headless screen: the number the object's
// variable holds (a real rounded, a long integer, an array's current element) is the page shown
// after the event; 0 or a page the form lacks shows nothing new; a pop-up shows the page it chose.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/EntryContextHelpers.h"
#include "forms/runtime/PictureTrailers.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/core/VQ9Variables.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr ObjectRect kButton{10, 10, 30, 90};

// The "go" button sits on page 0 with the go-to-page action, and pages 1 to 3 each hold one button
// of their own. A test stores a value in vPage, calls GoToPageByValue to ask for the page, and
// then ShowPendingPage to carry the request out. The current page is checked only after that
// second call.
class GoToPageTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    auto form = EmptyForm(3, 300, 120);
    auto button = ActiveRecord(kActiveButton, kButton, "vPage", "go", "Go");
    button->action = kActionGoToPage;
    // The action is set before the move, since the local pointer is empty afterwards.
    form->pages[0].push_back(std::move(button));
    for (int16_t p = 1; p <= 3; ++p)
      form->pages[size_t(p)].push_back(ActiveRecord(kActiveButton, ObjectRect{50, 10, 70, 90}, "bPage" + std::to_string(p),
                                                    "page" + std::to_string(p), "Page " + std::to_string(p)));
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 20, 20, "Pages");
    window->GetView()->GetScreenPosition(&sx, &sy);
  }
  void TearDown() override {
    // The window was given the address of context, so it is deleted here, before the fixture's
    // members are destroyed. A test that replaces the window must store the new one in the same
    // field.
    delete window;
    WindowScreen::TearDown();
  }
  void SetPage(const LangValue& value) {
    unsigned char name[] = "\x05vPage";
    context.variables.SetVariableConverting(name, value, true, true);
  }

  EntryTestContext context;
  VFormWindow* window = nullptr;
  int32_t sx = 0, sy = 0;
};

// Each case stores its value in vPage, asks for the page and shows it. For example 2.6 rounds to
// 3, so page 3 shows, while 7 exceeds the form's three pages and page 1 stays.
TEST_F(GoToPageTest, TheNumberTheObjectHoldsIsThePageShownAfterTheEvent) {
  struct Case {
    const char* what;
    LangValue value;
    int16_t page;
  };
  LangValue real, number, zero, beyond;
  real.tag = kLangReal, real.real = 2.6;
  number.tag = kLangLong, number.longValue = 2;
  zero.tag = kLangLong, zero.longValue = 0;
  beyond.tag = kLangLong, beyond.longValue = 7;
  // The 3 is the array's current element, and that index is the page number; the texts play no
  // part in it.
  LangValue texts = TextArray({"One", "Two", "Three"}, 3);
  const Case kCases[] = {{"a real, rounded", real, 3}, {"a long integer", number, 2}, {"0 names no page", zero, 1},
                         {"a page the form lacks", beyond, 1}, {"an array's current element", texts, 3}};
  VFormObject* go = context.FindFormObjectByName("go");
  ASSERT_NE(go, nullptr);
  for (const Case& c : kCases) {
    // Starting again from page 1 keeps a case from passing on its predecessor's page: a result of
    // 1 means that nothing moved, and the cases that do move expect 2 or 3.
    context.ShowPage(1);
    SetPage(c.value);
    GoToPageByValue(*go);
    context.ShowPendingPage();
    EXPECT_EQ(context.GetCurrentPage(), c.page) << c.what;
  }
  // Disposed only after the loop, because the last case was built from this array.
  DisposeValue(texts);
}

// Here the test never calls GoToPageByValue: the pop-up's own handling of the wheel has to leave
// the request that ShowPendingPage carries out.
TEST_F(GoToPageTest, APopUpThatGoesToAPageShowsThePageOfTheItemChosen) {
  auto form = EmptyForm(3, 300, 120);
  auto popUp = ActiveRecord(kActivePopUpList, kButton, "aPages", "pages");
  popUp->action = kActionGoToPage;
  form->pages[0].push_back(std::move(popUp));
  form->LinkChains();
  // The fixture's window was opened on the old form, so it goes before SetForm replaces that form.
  // A new window is assigned below, which TearDown then deletes.
  delete window;
  context.SetForm(std::move(form), 1);
  LangValue texts = TextArray({"One", "Two", "Three"}, 1);
  // The literal is split because a hex escape takes in every hex digit that follows: joined, the
  // "a" of aPages would become part of the length byte.
  unsigned char name[] = "\x06" "aPages";
  context.variables.SetVariableConverting(name, texts, true, true);
  DisposeValue(texts);
  window = new VFormWindow(&task, &context, 20, 20, "Pages");
  auto* pages = dynamic_cast<VFormObject_ChoiceList*>(context.FindFormObjectByName("pages"));
  ASSERT_NE(pages, nullptr);
  // The array starts at element 1, and a wheel step of -1 moves forward: 1 to 2 here, then 2 to 3
  // below.
  ASSERT_TRUE(pages->HandleWheel(-1));
  context.ShowPendingPage();
  EXPECT_EQ(context.GetCurrentPage(), 2) << "the next item, chosen by the wheel as by a click, is page 2";
  ASSERT_TRUE(pages->HandleWheel(-1));
  context.ShowPendingPage();
  EXPECT_EQ(context.GetCurrentPage(), 3);
}

TEST_F(GoToPageTest, AnObjectWithAnotherActionAsksForNoPage) {
  VFormObject* go = context.FindFormObjectByName("go");
  ASSERT_NE(go, nullptr);
  LangValue number;
  // Page 2 exists, so the refusal below can come only from the button's action. The same value is
  // accepted once the action is put back.
  number.tag = kLangLong, number.longValue = 2;
  SetPage(number);
  go->GetRecord()->action = kActionAccept;
  EXPECT_FALSE(GoToPageByValue(*go));
  go->GetRecord()->action = kActionGoToPage;
  EXPECT_TRUE(GoToPageByValue(*go));
}

}  // namespace

namespace {

// A dialog's OK and Cancel buttons side by side, 80 pixels wide, in a window of the headless screen.
class FitButtonsTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    auto form = EmptyForm(1, 400, 100);
    form->pages[1].push_back(ActiveRecord(kActiveButton, kCancel, "bCancel", "cancel", "Cancel"));
    form->pages[1].push_back(ActiveRecord(kActiveDefaultButton, kOk, "bOK", "ok", "OK"));
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 20, 20, "Buttons");
  }
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  // Returns a copy of the rectangle, so a place taken before a later FitDialogButtons call can
  // still be compared after it. The name must belong to an object of the form, as the lookup's
  // result is used at once.
  ObjectRect Place(const char* name) { return context.FindFormObjectByName(name)->GetRecord()->rect; }
  void Title(const char* name, const char* title) { context.FindFormObjectByName(name)->GetRecord()->format = title; }

  // Top, left, bottom, right: Cancel spans 180 to 260 and OK 280 to 360, leaving a gap of 20
  // between them.
  static constexpr ObjectRect kCancel{60, 180, 80, 260}, kOk{60, 280, 80, 360};
  EntryTestContext context;
  VFormWindow* window = nullptr;
};

// Three calls in a row: short titles, a long OK title, then the same title again. If OK grew by
// 30, it would span 250 to 360 and Cancel 150 to 230, with the gap still 20.
TEST_F(FitButtonsTest, AnOKTitleWiderThanItsButtonWidensItLeftAndMovesCancelAlong) {
  FitDialogButtons(context);
  EXPECT_EQ(Place("ok").left, kOk.left) << "short titles change nothing";
  EXPECT_EQ(Place("cancel").left, kCancel.left);

  Title("ok", "Save the changes and close");
  FitDialogButtons(context);
  const ObjectRect ok = Place("ok"), cancel = Place("cancel");
  EXPECT_EQ(ok.right, kOk.right) << "the button grows to the left";
  const int16_t grown = int16_t(kOk.left - ok.left);
  EXPECT_GT(grown, 0);
  EXPECT_EQ(cancel.left, kCancel.left - grown) << "Cancel moves by what OK grew";
  EXPECT_EQ(cancel.right, kCancel.right - grown);
  EXPECT_EQ(cancel.right - cancel.left, kCancel.right - kCancel.left) << "and keeps its width";

  // The second call must find the widened button wide enough; otherwise every further call would
  // push both buttons more to the left.
  FitDialogButtons(context);
  EXPECT_EQ(Place("ok").left, ok.left) << "a button that holds its title stays";
}

}  // namespace

namespace {

// A pasted picture ends with the trailer of a picture value (offsets 0, mode 1); its size counts the
// trailer, and one above 32767 bytes answers -1. Without picture data the value becomes empty.
TEST(PastePicture, TheClipboardsPictureGetsAValuesTrailer) {
  struct Case {
    int32_t length;
    int16_t size;
  };
  // The trailer adds 6 bytes: 40 gives 46, and 32761 gives 32767, the largest 16-bit signed size.
  // 32762 would give 32768, hence -1.
  const Case kCases[] = {{40, 46}, {32761, 32767}, {32762, -1}};
  for (const Case& c : kCases) {
    std::vector<uint8_t> pict(size_t(c.length), 0x11);
    // The clipboard outlives a case, so it is emptied before each picture is put there.
    TbZeroScrap();
    ASSERT_EQ(TbPutScrap(c.length, TbFourCC("PICT"), pict.data()), 0);
    TbHandle picture = nullptr;
    EXPECT_EQ(PastePicture(false, PictureCompression{}, &picture), c.size) << c.length;
    ASSERT_NE(picture, nullptr);
    // This holds for the -1 case too: only the answer changes, and the handle still carries the
    // whole picture and its trailer.
    EXPECT_EQ(TbGetHandleSize(picture), c.length + kPictureTrailerSize);
    EXPECT_EQ(uint8_t((*picture)[0]), 0x11) << "the clipboard's data first";
    PictureTrailer trailer;
    ASSERT_TRUE(ReadPictureTrailer(picture, &trailer));
    EXPECT_EQ(trailer.vertical, 0);
    EXPECT_EQ(trailer.horizontal, 0);
    EXPECT_EQ(trailer.mode, 1);
    TbDisposeHandle(picture);
  }
  TbZeroScrap();
  // A real handle is passed in so that the null afterwards shows a change. PastePicture disposes
  // of it, so the test must not.
  TbHandle old = TbNewHandle(10);
  EXPECT_EQ(PastePicture(false, PictureCompression{}, &old), 0);
  EXPECT_EQ(old, nullptr) << "no picture on the clipboard: the value's data freed";
}

// The picture layer's compression dialog is not in this program: asking answers -9955 with the
// default settings, and the picture is pasted uncompressed.
TEST(PastePicture, AskingForCompressionIsRefusedWithTheDefaults) {
  PictureCompression settings;
  // A value unlike the default, which shows that the settings are overwritten even though the
  // answer is a refusal.
  settings.quality = 7;
  EXPECT_EQ(AskPictureCompression(&settings), kPictureCompressionRefused);
  EXPECT_EQ(settings.codec, TbFourCC("jpeg"));
  EXPECT_EQ(settings.quality, 512);
  EXPECT_EQ(settings.depth, 0);
}

}  // namespace
