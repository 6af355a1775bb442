// Events reach the registered dialog that owns the window they concern: presses by the window under
// the point, updates by the window in the message (always taken then); idle events give every
// visible dialog of the process an idle call and are not taken; a freed dialog leaves the chain.
#include <gtest/gtest.h>

#include <string>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogTestForm.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"

namespace {

const unsigned char kForm[] = "\x05" "Alert";

// What the call-backs heard, as "dialog:kind;", and what they answer.
std::string gHeard;
bool gAnswer = false;
DialogContext* gFirst = nullptr;
bool gFirstLeavesOnIdle = false;

bool Heard(TbEventRecord* event, DialogContext* context) {
  gHeard += std::string(context == gFirst ? "first" : "second") + ":" + std::to_string(event->what) + ";";
  if (gFirstLeavesOnIdle && context == gFirst && event->what == kDialogIdleEvent) UnregisterDialog(context);
  return gAnswer;
}

class DialogRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    gHeard.clear();
    gAnswer = false;
    gFirstLeavesOnIdle = false;
    fFirst = BuildDialog(kForm, kForm, 1, 0, nullptr, 1, 0, false, NewDialogContext(true), false);
    fSecond = BuildDialog(kForm, kForm, 1, 0, nullptr, 1, 0, false, NewDialogContext(true), false);
    ASSERT_NE(fFirst, nullptr);
    ASSERT_NE(fSecond, nullptr);
    gFirst = fFirst;
    TbMoveWindow(DialogWindow(fFirst), 20, 60, false);
    TbMoveWindow(DialogWindow(fSecond), 420, 60, false);
    RegisterDialog(fFirst, Heard);
    RegisterDialog(fSecond, Heard);
  }
  void TearDown() override {
    CloseDialog(fFirst, false);
    if (fSecond) CloseDialog(fSecond, false);
    TbFlushEvents(kTbEveryEvent, 0);
  }
  static TbPoint Inside(DialogContext* context) {
    TbRect content{};
    TbGetWindowContentRect(DialogWindow(context), &content);
    return TbPoint{int16_t(content.top + 10), int16_t(content.left + 10)};
  }

  DialogTestForm fForms;
  DialogContext* fFirst = nullptr;
  DialogContext* fSecond = nullptr;
};

TEST_F(DialogRouting, AnEventGoesToTheDialogThatOwnsItsWindow) {
  const uint32_t firstWindow = TbWindowToMessage(DialogWindow(fFirst));
  ASSERT_EQ(GetFrontModalWindow(), nullptr) << "no modal window takes the presses outside the dialogs";
  const struct {
    int16_t what;
    bool inFirst;     // a press inside the first dialog, else at a point outside both
    uint32_t message;
    bool answer;      // what the call-back answers
    bool taken;
    const char* heard;
  } cases[] = {
      {kTbMouseDown, true, 0, true, true, "first:1;"},
      {kTbMouseDown, true, 0, false, false, "first:1;"},
      {kTbMouseDown, false, 0, true, false, ""},
      {kTbUpdateEvt, false, firstWindow, false, true, "first:6;"},
      {kTbActivateEvt, false, firstWindow, false, true, "first:8;"},
      {kTbUpdateEvt, false, 0, true, false, ""},
      {38, false, firstWindow, false, true, "first:38;"},  // routed as an update
      {39, true, 0, true, true, "first:39;"},              // routed by its point
      {39, false, 0, true, false, ""},
      {kTbMouseUp, true, 0, true, false, ""},
  };
  for (const auto& c : cases) {
    gHeard.clear();
    gAnswer = c.answer;
    TbEventRecord event{};
    event.what = c.what;
    event.message = c.message;
    event.where = c.inFirst ? Inside(fFirst) : TbPoint{470, 790};
    EXPECT_EQ(RouteEventToDialog(&event), c.taken) << "kind " << c.what << " answer " << c.answer;
    EXPECT_EQ(gHeard, c.heard) << "kind " << c.what;
  }
  EXPECT_EQ(FindDialogByWindow(DialogWindow(fSecond)), fSecond);
  EXPECT_EQ(FindDialogByWindow(nullptr), nullptr);
}

TEST_F(DialogRouting, IdleEventsGiveTheOpenDialogsTheirIdleCallAndAreNotTaken) {
  gAnswer = true;
  TbEventRecord idle{};
  EXPECT_FALSE(RouteEventToDialog(&idle));
  EXPECT_EQ(gHeard, "second:18;first:18;") << "the newest first";
  gHeard.clear();
  TbHideWindow(DialogWindow(fSecond));
  idle.what = kDialogIdleEvent;
  EXPECT_FALSE(RouteEventToDialog(&idle));
  EXPECT_EQ(gHeard, "first:18;") << "a hidden dialog has no idle call";
  TbShowWindow(DialogWindow(fSecond));
  RegisterDialog(fFirst, Heard);
  gFirstLeavesOnIdle = true;
  gHeard.clear();
  const uint32_t changes = DialogChainChanges();
  IdleOpenDialogs();
  EXPECT_EQ(gHeard, "first:18;") << "the pass stops once a call-back changed the chain";
  EXPECT_NE(DialogChainChanges(), changes);
  EXPECT_EQ(FindDialogByWindow(DialogWindow(fFirst)), nullptr);
}

TEST_F(DialogRouting, AFreedDialogLeavesTheChain) {
  TbWindowPtr window = DialogWindow(fSecond);
  const TbPoint inside = Inside(fSecond);
  CloseDialog(fSecond, true);  // freed, its window kept on screen
  fSecond = nullptr;
  EXPECT_EQ(FindDialogByWindow(window), nullptr);
  TbEventRecord press{};
  press.what = kTbMouseDown;
  press.where = inside;
  gAnswer = true;
  EXPECT_FALSE(RouteEventToDialog(&press));
  EXPECT_EQ(gHeard, "");
  TbDisposeWindow(window);
}

// A palette in front is not the document a dialog takes a menu-bar press for; with every window
// hidden the list's first one is answered.
TEST_F(DialogRouting, TheFrontDocumentWindowPassesOverAPaletteInFront) {
  const TbRect bounds{100, 100, 160, 220};
  TbWindowPtr palette = TbNewWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  ASSERT_NE(palette, nullptr);
  TbSetWindowKind(palette, kWindowKindPalette);
  ASSERT_EQ(TbGetWindowList(), palette);
  EXPECT_EQ(GetWindowKindOf(palette), kWindowKindPalette);
  EXPECT_EQ(GetWindowKindOf(nullptr), 0);
  TbWindowPtr front = FindFrontDocumentWindow();
  EXPECT_TRUE(front == DialogWindow(fFirst) || front == DialogWindow(fSecond)) << "the palette was answered";
  TbHideWindow(palette);
  ShowDialogWindow(fFirst->form, false);
  ShowDialogWindow(fSecond->form, false);
  EXPECT_FALSE(TbIsWindowVisible(DialogWindow(fFirst)));
  EXPECT_EQ(FindFrontDocumentWindow(), TbGetWindowList()) << "every window hidden";
  TbDisposeWindow(palette);
}

// Showing a dialog's window brings it before the other dialog's and shows it again.
TEST_F(DialogRouting, ShowingADialogsWindowBringsItToTheFront) {
  ShowDialogWindow(fSecond->form, true);
  ASSERT_EQ(TbGetWindowList(), DialogWindow(fSecond));
  ShowDialogWindow(fFirst->form, false);
  EXPECT_FALSE(TbIsWindowVisible(DialogWindow(fFirst)));
  ShowDialogWindow(fFirst->form, true);
  EXPECT_TRUE(TbIsWindowVisible(DialogWindow(fFirst)));
  EXPECT_EQ(TbGetWindowList(), DialogWindow(fFirst));
  ShowDialogWindow(nullptr, true);  // no form: nothing to show
}

}  // namespace
