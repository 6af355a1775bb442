/*
 * Opens drop-down lists with a simulated press and checks their placement, choice, cancelling,
 * keys, focus and clean-up. Opening runs a loop inside the delivery of the press, so control
 * returns to the test once the list has closed; whatever happens meanwhile has to be prepared as
 * steps before the press. A choice goes from the row to the control, which stores the number, has
 * it written to the command and then asks for the list to close. The control notes what it is
 * asked and the engine callback notes the loop's calls, and the tests compare these records
 * afterwards.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/porting/TbEvents.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/views/VDropDown.h"
#include "toolbox/views/VDropWindow.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/tests/ControlScreen.h"
#include "toolbox/views/tests/ScriptedInput.h"

namespace {

// Both constants are key types as the control receives them, not the virtual key codes injected on
// the display.
constexpr int16_t kEscape = 153;
constexpr int16_t kReturn = 13;

// A row of the list: a press on it chooses its number and closes the list.
class Row : public VFrame {
 public:
  // Takes the full width of the list window, which must therefore have its size before the rows
  // are made.
  Row(VFrame* parent, int32_t number, int32_t top) : VFrame(parent), fNumber(number) {
    SetPosition(0, top, kRedrawNone);
    SetSize(parent->GetWidth(), 10, kRedrawNone);
  }
  bool MouseDown(VClic&) override;
  void MouseMoved(VClic& clic, bool entered) override {
    VFrame::MouseMoved(clic, entered);
    // Entering is noted as the row's number and leaving as its negative, which works because
    // numbers start at 1. Moves within a row add nothing.
    if (entered) gMoves.push_back(fNumber);
  }
  void MouseLeft() override { gMoves.push_back(-fNumber); }
  int32_t fNumber;
  static inline std::vector<int32_t> gMoves;
};

// A drop-down of numbered rows: its choice goes into its command; Esc cancels, Return takes the
// row under the keyboard, arrows move it, the wheel is recorded.
class NumberDropDown : public VDropDown {
 public:
  using VDropDown::VDropDown;
  bool HasList() override { return true; }
  // Keeps the space offered before answering with a fixed height, so a test can check the offer
  // and also tell whether opening was tried at all.
  int32_t GetListHeight(int32_t space) override {
    spaces.push_back(space);
    return listHeight;
  }
  int32_t GetListWidth(int32_t) override { return listWidth; }
  // Called while the list is being prepared. The position, the nesting count and the open
  // drop-down are read here because they show the state before the loop starts. Five rows of 10
  // fill the default height of 50.
  void FillDropWindow(VDropWindow* window) override {
    window->GetPosition(&openedX, &openedY);
    for (int32_t i = 0; i < 5; ++i) new Row(window, i + 1, i * 10);
    nesting = GetNesting();
    openWhileFilling = GetOpenDropDown();
  }
  void EmptyDropWindow() override { ++emptied; }
  int16_t HandleKey(VKeySwitch& key) override {
    // Noted before it is acted on, so a key that closes the list is recorded too.
    keys.push_back(key.GetKeyType());
    if (key.GetKeyType() == kEscape) CloseList(true);
    if (key.GetKeyType() == kReturn) Choose(current);
    if (key.GetKeyType() == 145) ++current;
    return kKeyHandled;
  }
  void HandleWheel(VClic& clic) override { wheel.push_back(clic.GetWheelDelta()); }
  void Frame(bool framed) { SetFramed(framed); }
  void TakeCurrentChoice() override {
    // Passes itself as the sender, as the control that makes the change needs no notice of it.
    if (GetCommand()) GetCommand()->SetLong(this, chosen, kRedrawNone);
  }
  void Choose(int32_t number) {
    // The number must be set before the message, because TakeCurrentChoice reads it. The choice is
    // taken before the list closes, and closing this way does not count as cancelling.
    chosen = number;
    SendMessage(this, kMsgTakeChoice, 0);
    SendMessage(this, kMsgCloseRequest, 0);
  }

  int32_t listWidth = 60;
  int32_t listHeight = 50;
  int32_t openedX = 0, openedY = 0;
  int32_t chosen = 0;
  int32_t current = 1;
  int emptied = 0;
  // Starts at a value the count does not reach here, so that finding 0 later proves the list was
  // really filled.
  uint8_t nesting = 99;
  VDropDown* openWhileFilling = nullptr;
  std::vector<int32_t> spaces;
  std::vector<int16_t> keys;
  std::vector<int16_t> wheel;
};

// Defined after NumberDropDown because it calls it. The casts hold because rows are made only in
// that class's FillDropWindow, with the list window as their parent.
bool Row::MouseDown(VClic&) {
  auto* window = static_cast<VDropWindow*>(GetParent());
  static_cast<NumberDropDown*>(window->GetDropDown())->Choose(fNumber);
  return true;
}

// The event-routine and scheduler selectors called, in order.
std::vector<int16_t> gSelectors;
NumberDropDown* gWatched = nullptr;
std::vector<uint8_t> gNestingInPass;

void RecordSelectors(int16_t selector, EngineBlock* block) {
  // Reports success for each call, so that the loop carries on without an engine behind it.
  block->error = 0;
  // Selectors arrive negated, so the sign is turned to compare them with the constants.
  const int16_t code = int16_t(-selector);
  if (code == kSelInstallEventRoutines || code == kSelRestoreEventRoutines || code == kSelYieldIfSliceOver)
    gSelectors.push_back(code);
  // Samples the nesting count at the moment of a scheduler pass, which a check after closing could
  // not see.
  if (-selector == kSelYieldIfSliceOver && gWatched) gNestingInPass.push_back(gWatched->GetNesting());
}

class VDropDownTest : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    gSelectors.clear();
    gNestingInPass.clear();
    // The callback in place is kept and put back in TearDown, so that other tests do not end up
    // with the recorder.
    fSaved = VEngine::GetCallBack();
    VEngine::SetCallBack(RecordSelectors);
  }
  void TearDown() override {
    // Cleared first, so that a late callback does not read a control that is being torn down.
    gWatched = nullptr;
    VEngine::SetCallBack(fSaved);
    ControlScreen::TearDown();
  }
  NumberDropDown* DropDown(int32_t x, int32_t y) {
    command = host->Add(40, "Size");
    // Starts from 0, so a cancelled list can be recognised by the value still being 0.
    command->SetLong(nullptr, 0, kRedrawNone);
    auto* d = new NumberDropDown(host, 40);
    d->SetPosition(x, y, kRedrawNone);
    d->SetSize(80, 20, kRedrawNone);
    d->SetVisible(true);
    gWatched = d;
    return d;
  }
  // Presses the control at the local point and runs its list with the input that comes meanwhile.
  void Open(VDropDown& d, int32_t x, int32_t y, std::vector<std::function<void()>> steps) {
    // Must exist before the press is delivered, since Deliver returns only after the list has
    // closed. An overrun means that the steps ran out and the list was still waiting.
    ScriptedInput input(std::move(steps));
    DisplayInjectMouseDown(At(d, x, y));
    Deliver();
    EXPECT_EQ(input.Overrun(), 0u) << "the list stayed open after the input";
  }
  DisplayPoint InList(int32_t x, int32_t y) {
    // Valid only inside a step, while a list is open; otherwise there is no drop-down to ask.
    VDropDown* open = VDropDown::GetOpenDropDown();
    return At(*open->GetDropWindow(), x, y);
  }
  VCommand* command = nullptr;
  EngineCallBackProc fSaved = nullptr;
};

TEST_F(VDropDownTest, TheButtonAndTextRectanglesFollowTheFrame) {
  NumberDropDown* d = DropDown(10, 10);
  const VLookHandler* look = d->GetLookHandler();
  const int32_t m = look ? look->GetMetric(8) : 0;
  struct Case {
    bool framed;
    VRect button, text;
  };
  // Framed means an inset of 2 and so a height of 20 - 4 = 16; unframed it is 1 and 18. The button
  // ends at 78 in both cases, and the text reaches from the inset to the button's left edge at 80
  // - m.
  const Case cases[] = {
      {true, VRect(80 - m, 2, m - 2, 16), VRect(2, 2, 80 - m - 2, 16)},
      {false, VRect(80 - m, 1, m - 2, 18), VRect(1, 1, 80 - m - 1, 18)},
  };
  for (const Case& c : cases) {
    d->Frame(c.framed);
    VRect button, text;
    d->GetButtonRect(button);
    d->GetTextRect(text);
    for (const auto& [got, want] : {std::pair{button, c.button}, std::pair{text, c.text}}) {
      EXPECT_EQ(got.GetLeft(), want.GetLeft()) << "framed " << c.framed;
      EXPECT_EQ(got.GetTop(), want.GetTop()) << "framed " << c.framed;
      EXPECT_EQ(got.GetWidth(), want.GetWidth()) << "framed " << c.framed;
      EXPECT_EQ(got.GetHeight(), want.GetHeight()) << "framed " << c.framed;
    }
  }
}

TEST_F(VDropDownTest, TheListOpensBelowOrAboveAndStaysInsideTheMainWindow) {
  // The window's client area is (100, 100) 400 x 300.
  struct Case {
    int32_t x, y, listWidth, listHeight;
    int32_t left, top;  // of the list, in client coordinates
  };
  // Below, the top is 10 + 20 + 2 = 32. At 250 the list would end at 322, past 300, so it goes
  // above: 250 - 50 - 2 = 198. At x 300 it would end at 452, past 400, so the right edges meet at
  // 300 + 80 - 2 = 378 and the left is 378 - 150 = 228.
  const Case cases[] = {
      {10, 10, 60, 50, 12, 32},      // below, left edges together (2 in)
      {10, 250, 60, 50, 12, 198},    // no room below: above
      {300, 10, 150, 50, 228, 32},   // would pass the right edge: right edges together
      {300, 250, 150, 50, 228, 198},
  };
  for (const Case& c : cases) {
    NumberDropDown* d = DropDown(c.x, c.y);
    d->listWidth = c.listWidth;
    d->listHeight = c.listHeight;
    // 0x35 is the virtual key code of Esc. The position was noted during filling, so the list can
    // be closed at once.
    Open(*d, 30, 5, {[] { DisplayInjectKeyDown(0, 0x35); }});
    // The list window's position is on the screen; subtracting the client area's origin of 100
    // gives client coordinates.
    EXPECT_EQ(d->openedX - 100, c.left) << "control at " << c.x << ", " << c.y;
    EXPECT_EQ(d->openedY - 100, c.top) << "control at " << c.x << ", " << c.y;
    delete d;
  }
}

TEST_F(VDropDownTest, TheSpaceOfferedIsTheLargerSideOfTheControl) {
  // Measured in the main window's area as the system answers it.
  TbRect client{};
  gVSystem->GetMainClientBounds(&client);
  const int32_t top = 100 - client.top;
  NumberDropDown* below = DropDown(10, 10);
  Open(*below, 30, 5, {[] { DisplayInjectKeyDown(0, 0x35); }});
  ASSERT_EQ(below->spaces.size(), 1u);
  // The height of the area less the control's top, its own height of 20 and a margin of 4.
  EXPECT_EQ(below->spaces[0], client.bottom - client.top - 20 - (top + 10) - 4);
  NumberDropDown* above = DropDown(10, 260);
  Open(*above, 30, 5, {[] { DisplayInjectKeyDown(0, 0x35); }});
  ASSERT_EQ(above->spaces.size(), 1u);
  // Near the bottom the upper side is larger: from the menu bar down to the control's top, less
  // the same 4.
  EXPECT_EQ(above->spaces[0], top + 260 - VSystem::GetMenuBarHeight() - 4);
}

TEST_F(VDropDownTest, APressOnARowChoosesItAndClosesTheList) {
  NumberDropDown* d = DropDown(10, 10);
  Open(*d, 30, 5, {[this] {
                     // Rows are 10 high, so 25 falls in the third, which covers 20 to 29.
                     DisplayInjectMouseDown(InList(5, 25));
                     DisplayInjectMouseUp(InList(5, 25));
                   }});
  EXPECT_EQ(d->chosen, 3);
  EXPECT_EQ(command->GetLong(), 3);
  EXPECT_FALSE(d->IsOpen());
  EXPECT_FALSE(d->IsCancelled());
  EXPECT_EQ(d->GetDropWindow(), nullptr);
  EXPECT_EQ(d->emptied, 1);
}

TEST_F(VDropDownTest, APressOutsideCancelsAndReachesNothingElse) {
  NumberDropDown* d = DropDown(10, 10);
  // A second control under the press that closes the list.
  VCommand* other = host->Add(41, "Other");
  other->SetLong(nullptr, 0, kRedrawNone);
  auto* beside = new NumberDropDown(host, 41);
  beside->SetPosition(200, 200, kRedrawNone);
  beside->SetSize(80, 20, kRedrawNone);
  Open(*d, 30, 5, {[&] { DisplayInjectMouseUp(At(*beside, 5, 5)); },  // a release outside does nothing
                   [&] {
                     EXPECT_TRUE(d->IsOpen()) << "a release outside closed the list";
                     DisplayInjectMouseDown(At(*beside, 5, 5));
                   }});
  EXPECT_FALSE(d->IsOpen());
  EXPECT_TRUE(d->IsCancelled());
  EXPECT_EQ(command->GetLong(), 0);
  // The press that closes the list is used up by closing it. Passed on, it would open the second
  // control, whose list height would then have been asked for.
  EXPECT_EQ(beside->spaces.size(), 0u) << "the press outside opened the control under it";
  EXPECT_TRUE(beside->keys.empty());
  TbEventRecord left{};
  EXPECT_FALSE(TbGetNextEvent(kTbMouseDownMask, &left)) << "the press outside stayed in the queue";
}

TEST_F(VDropDownTest, TheRowUnderTheMouseIsToldWhenTheMouseEntersAndLeaves) {
  NumberDropDown* d = DropDown(10, 10);
  Row::gMoves.clear();
  // The first two points are both in row 1, so the second adds nothing. The third leaves row 1 and
  // enters row 3.
  Open(*d, 30, 5, {[this] { DisplayMoveMouse(InList(5, 5)); },
                   [this] { DisplayMoveMouse(InList(6, 7)); },
                   [this] { DisplayMoveMouse(InList(5, 25)); },
                   [] { DisplayInjectKeyDown(0, 0x35); }});
  EXPECT_EQ(Row::gMoves, (std::vector<int32_t>{1, -1, 3})) << "entered 1, left it for 3";
}

TEST_F(VDropDownTest, KeysAndTheWheelGoToTheControlWhileTheListIsOpen) {
  NumberDropDown* d = DropDown(10, 10);
  Open(*d, 30, 5, {[this] { DisplayInjectWheel(InList(5, 5), -2); },
                   [] { DisplayInjectKeyDown(0, 0x7D); },  // down arrow
                   [] { DisplayInjectKeyDown(13, 0x24); }});
  EXPECT_EQ(d->wheel, std::vector<int16_t>{-2});
  EXPECT_EQ(d->keys, (std::vector<int16_t>{145, kReturn}));
  EXPECT_EQ(command->GetLong(), 2) << "Return takes the row the arrow moved to";
  EXPECT_FALSE(d->IsCancelled());
}

TEST_F(VDropDownTest, ActivatingAnotherWindowClosesTheListAsEsc) {
  NumberDropDown* d = DropDown(10, 10);
  VWindow* other = Shown(600, 100, 100, 100);
  // Losing the activation reaches the control as an Esc through HandleKey, so the control's own
  // way of cancelling runs.
  Open(*d, 30, 5, {[other] { TbSelectWindow(other->GetMacWindow()); }});
  EXPECT_FALSE(d->IsOpen());
  EXPECT_TRUE(d->IsCancelled());
  ASSERT_FALSE(d->keys.empty());
  EXPECT_EQ(d->keys.back(), kEscape);
  delete other;
}

TEST_F(VDropDownTest, AQuitRequestClosesTheListAtOnce) {
  NumberDropDown* d = DropDown(10, 10);
  Open(*d, 30, 5, {[] { DisplayInjectQuitRequest(); }});
  EXPECT_FALSE(d->IsOpen());
  EXPECT_TRUE(d->IsCancelled());
  // Unlike a change of window, quitting does not go through HandleKey: the list is cancelled
  // without any key being seen.
  EXPECT_TRUE(d->keys.empty()) << "the list waited for an Esc";
}

TEST_F(VDropDownTest, TheLoopHoldsTheEngineRoutinesAndTheKeyboardOnlyWhileOpen) {
  NumberDropDown* d = DropDown(10, 10);
  const HWND focusBefore = GetFocus();
  HWND focusWhileOpen = nullptr;
  Open(*d, 30, 5, {[&] { focusWhileOpen = GetFocus(); },
                   [] { DisplayInjectKeyDown(0, 0x35); }});
  ASSERT_GE(gSelectors.size(), 4u);
  EXPECT_EQ(gSelectors.front(), kSelInstallEventRoutines);
  EXPECT_EQ(gSelectors.back(), kSelRestoreEventRoutines);
  // The routines are installed first and restored last, and the counts must match, so that none
  // stays installed after the list has gone.
  EXPECT_EQ(std::count(gSelectors.begin(), gSelectors.end(), int16_t(kSelInstallEventRoutines)),
            std::count(gSelectors.begin(), gSelectors.end(), int16_t(kSelRestoreEventRoutines)));
  ASSERT_FALSE(gNestingInPass.empty());
  // The count is 0 during filling and 1 in the loop, so each pass has to fall between its raising
  // and lowering.
  for (uint8_t n : gNestingInPass) EXPECT_EQ(n, 1) << "a scheduler pass ran outside the nesting count";
  EXPECT_EQ(d->nesting, 0);
  EXPECT_EQ(d->openWhileFilling, nullptr) << "the list counts as open only once it runs";
  EXPECT_NE(focusWhileOpen, focusBefore);
  EXPECT_EQ(GetFocus(), focusBefore);
  EXPECT_EQ(VDropDown::GetOpenDropDown(), nullptr);
  EXPECT_EQ(d->GetListPainter(), nullptr);
  // Asks for the control's painter once more to show that it is available again, and gives it back
  // straight away.
  EXPECT_NE(d->GetPainter(), nullptr) << "the list's painter was not given back";
  d->ReleasePainter();
}

TEST_F(VDropDownTest, APressTakesTheFocusBeforeTheListOpensAndTheFocusStaysAfter) {
  NumberDropDown* d = DropDown(10, 10);
  // Without this the later checks would prove nothing, as the focus could have been there from the
  // start.
  ASSERT_FALSE(d->IsFocused());
  bool focusedWhileOpen = false;
  Open(*d, 30, 5, {[&] {
                     focusedWhileOpen = d->IsFocused();
                     DisplayInjectKeyDown(0, 0x35);
                   }});
  EXPECT_TRUE(focusedWhileOpen) << "the list opened before the control held the focus";
  EXPECT_TRUE(d->IsFocused()) << "closing the list took the focus away";
  EXPECT_FALSE(d->GetDropWindow());
}

TEST_F(VDropDownTest, ADisabledOrListlessControlDoesNotOpen) {
  NumberDropDown* d = DropDown(10, 10);
  // The control itself stays enabled, so it is the command that keeps the list shut. The empty
  // record of spaces shows that no height was asked for.
  command->SetEnabled(false, kRedrawNone);
  ScriptedInput input({});
  DisplayInjectMouseDown(At(*d, 30, 5));
  Deliver();
  EXPECT_TRUE(d->spaces.empty());
  EXPECT_EQ(input.Overrun(), 0u);
}

}  // namespace
