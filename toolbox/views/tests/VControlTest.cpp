/*
 * Checks how controls bind to a command by number, pass its value around, redraw and show tips,
 * and how the cursor object and key listeners read their resources. Tests add commands to the host
 * first, then create controls on it, so that the number can be looked up when the control is made.
 * Tips run through a small state machine: entering with MouseMoved arms the tip, Idle shows it, a
 * click spends it and MouseLeft lets it be armed again. The mouse, the clock and the list of shown
 * tips are simulated, and the tip and cursor objects are globals whose settings carry over from
 * one loop pass to the next.
 */
#include <gtest/gtest.h>

#include "platform/porting/TbCursor.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/KeyCodes.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VCursor.h"
#include "toolbox/views/VKeyListener.h"
#include "toolbox/views/VTip.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

// A control that counts its refreshes and what it was told of its command.
class CountingControl : public VControl {
 public:
  // Places the control at left 10, top 10, 80 wide and 20 high. The expected tip rectangle and the
  // edge cases of the mouse tests are worked out from these numbers. Nothing is redrawn here, so
  // the refresh count starts at 0.
  CountingControl(VFrame* parent, int32_t number) : VControl(parent, number) {
    const VRect place(10, 10, 80, 20);
    SetPosition(place.GetLeft(), place.GetTop(), kRedrawNone);
    SetSize(place.GetWidth(), place.GetHeight(), kRedrawNone);
  }
  void Refresh(int16_t mode) override {
    ++refreshes;
    VControl::Refresh(mode);
  }
  int refreshes = 0;
};

class VControlTest : public ControlScreen {
 protected:
  // Stamps the click with the current ticks, so a test that depends on time should build it after
  // moving the clock.
  VClic LocalClic(int32_t x, int32_t y) { return VClic(x, y, VSystem::GetTicks(), false, false, false, false, false, 1, 0); }
  // Turns sixtieths of a second into nanoseconds. The division cuts off the fraction, so one
  // nanosecond is added to be sure the tick is reached: one tick gives 16,666,666 + 1.
  static void AdvanceTicks(uint32_t ticks) { HostClockAdvance(uint64_t(ticks) * 1000000000ull / 60 + 1); }
};

TEST_F(VControlTest, BindingFollowsTheCommandByNumber) {
  VCommand* save = host->Add(5, "Save");
  auto* bound = new CountingControl(host, 5);
  auto* unbound = new CountingControl(host, 99);
  // Both controls are enabled themselves, so any difference in IsActive below comes from the
  // command alone.
  bound->SetEnabled(true);
  unbound->SetEnabled(true);
  EXPECT_EQ(bound->GetCommand(), save);
  EXPECT_EQ(bound->GetCommandNumber(), 5);
  EXPECT_EQ(unbound->GetCommand(), nullptr) << "a number nobody up the chain knows";
  EXPECT_TRUE(bound->IsActive());
  EXPECT_FALSE(unbound->IsActive()) << "a missing command counts as disabled";
  // Disables the command and leaves the control's own flag set: being active needs both.
  save->SetEnabled(false, kRedrawLater);
  EXPECT_FALSE(bound->IsActive());
  EXPECT_FALSE(bound->IsCommandEnabled());

  VClic clic = LocalClic(5, 5);
  EXPECT_TRUE(unbound->MouseDown(clic));
  EXPECT_TRUE(Commands().empty()) << "an unbound control sends nothing";
  // The command is still disabled here and 5 is sent all the same, so a direct call of MouseDown
  // does not depend on IsActive.
  EXPECT_TRUE(bound->MouseDown(clic));
  EXPECT_EQ(Commands(), std::vector<int32_t>{5});
  EXPECT_EQ(task.senders.back(), bound);

  // Binding to 0 detaches the control, and the command's listener count falls from 1 to 0.
  bound->BindCommand(0);
  EXPECT_EQ(bound->GetCommand(), nullptr);
  EXPECT_EQ(save->GetListeners().GetCount(), 0) << "binding again leaves the old command";
}

TEST_F(VControlTest, AValueChangedFromOneControlRefreshesTheOthers) {
  VCommand* size = host->Add(7, "Size");
  auto* first = new CountingControl(host, 7);
  auto* second = new CountingControl(host, 7);
  auto* third = new CountingControl(host, 7);
  // The first argument names the control that makes the change. It is left out of the
  // notification, while the other two listeners are refreshed once and marked as changed.
  size->SetLong(first, 3, kRedrawLater);
  EXPECT_EQ(first->refreshes, 0) << "not the one that made the change";
  EXPECT_EQ(second->refreshes, 1);
  EXPECT_EQ(third->refreshes, 1);
  EXPECT_TRUE(second->TakeValueChanged());
  EXPECT_FALSE(second->TakeValueChanged()) << "taking the mark clears it";

  VStr<80> text;
  second->GetValueText(text);
  EXPECT_EQ(Utf8Of(text), "3");
  delete third;
  EXPECT_EQ(size->GetListeners().GetCount(), 2) << "a control leaves its command when it goes";
}

TEST_F(VControlTest, TheDefaultValueIsALongZeroAndCommandsThatGoAreForgotten) {
  host->Add(8, "Plain");
  // No value was ever set on command 8, so the text is that of a long 0. This differs from the
  // empty text that a control without a command gives further down.
  auto* control = new CountingControl(host, 8);
  VStr<80> text;
  control->GetValueText(text);
  EXPECT_EQ(Utf8Of(text), "0");
  // The command goes before the control that listens to it. The control must drop its pointer at
  // that moment, since both calls below would otherwise use freed memory.
  host->commands.erase(8);
  EXPECT_EQ(control->GetCommand(), nullptr) << "a command deleted first is forgotten, not left dangling";
  control->GetValueText(text);
  EXPECT_EQ(Utf8Of(text), "");
}

TEST_F(VControlTest, VisibleAndEnabledChangesRedrawOnlyWhenTheyChange) {
  host->Add(9, "Show");
  auto* control = new CountingControl(host, 9);
  // A control starts out visible, so this call changes nothing and must not cost a refresh.
  control->SetVisible(true);
  EXPECT_EQ(control->refreshes, 0) << "the current value does nothing";
  control->SetVisible(false);
  EXPECT_EQ(control->refreshes, 1);
  control->SetVisible(true);
  EXPECT_EQ(control->refreshes, 2);

  window->Paint(*window->GetPainter());
  window->ReleasePainter();
  control->SetCommandEnabled(true, kRedrawLater);
  EXPECT_TRUE(control->IsCommandEnabled());
  // Hiding comes before the change of state, to show that the state is stored even when there is
  // nothing on the screen to redraw.
  control->SetHidden(true);
  control->SetCommandEnabled(false, kRedrawLater);
  EXPECT_FALSE(control->IsCommandEnabled()) << "a hidden control stores the state";
}

TEST_F(VControlTest, TipsShowTheCommandAndItsShortcutOnceTheMouseRests) {
  struct Case {
    const char* name;
    bool shortcut;
    bool delayed;
    const char* expected;  // null: no tip
  };
  // The text is the name followed by the shortcut in brackets. An empty name with a shortcut still
  // gives a tip, leading space included; without both there is no text and so no tip.
  const Case cases[] = {
      {"Save", false, false, "Save"},
      {"Save", true, false, "Save (Ctrl+S)"},
      {"", true, false, " (Ctrl+S)"},
      {"", false, false, nullptr},
      {"Open", false, true, "Open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.shortcut ? " with shortcut" : "") + (c.delayed ? " delayed" : ""));
    gShownTips.clear();
    // The same number is added again with this row's name, and the control is created afterwards
    // so that it binds to the new command.
    host->Add(11, c.name);
    // The shortcut is erased when the row has none, because the one from an earlier row would
    // still be there: row three sets it and row four must not see it.
    if (c.shortcut) host->shortcuts[11] = std::make_unique<VShortcut>(11, 'S', true, false, false, 0);
    else host->shortcuts.erase(11);
    auto* control = new CountingControl(host, 11);
    gVTip->SetDelay(c.delayed);
    VClic clic = LocalClic(5, 5);
    // The mouse is moved on the display as well as reported through MouseMoved, because Idle goes
    // by the display's position when it decides about the tip.
    DisplayMoveMouse(At(*control, 5, 5));
    control->MouseMoved(clic, true);
    EXPECT_EQ(control->GetTipState(), kTipWaiting);
    // With the delay on, the first Idle must show nothing. After 30 ticks, half a second, the next
    // one may.
    if (c.delayed) {
      control->Idle(false);
      EXPECT_TRUE(gShownTips.empty()) << "the tip waits for the mouse to rest";
      AdvanceTicks(30);
    }
    control->Idle(false);
    if (!c.expected) {
      EXPECT_TRUE(gShownTips.empty());
      EXPECT_EQ(control->GetTipState(), kTipWaiting) << "no text: the control stays waiting";
    } else {
      ASSERT_EQ(gShownTips.size(), 1u);
      EXPECT_EQ(gShownTips[0].text, c.expected);
      // The order is top, left, bottom, right: the control's 10, 10 and then 10 + 20 = 30 and 10 +
      // 80 = 90.
      EXPECT_EQ(gShownTips[0].rect[0], 10);
      EXPECT_EQ(gShownTips[0].rect[1], 10);
      EXPECT_EQ(gShownTips[0].rect[2], 30);
      EXPECT_EQ(gShownTips[0].rect[3], 90);
      EXPECT_FALSE(gShownTips[0].withPoint);
      EXPECT_EQ(control->GetTipState(), kTipShown);
    }
    delete control;
  }
}

TEST_F(VControlTest, NoTipWhileTheButtonIsDownOrTheWindowIsInactiveOrAfterAClick) {
  host->Add(12, "Print");
  auto* control = new CountingControl(host, 12);
  gVTip->SetDelay(false);
  VClic clic = LocalClic(5, 5);
  DisplayMoveMouse(At(*control, 5, 5));
  control->MouseMoved(clic, true);
  // The argument says that the button is down, which holds the tip back although it is armed and
  // has no delay.
  control->Idle(true);
  EXPECT_TRUE(gShownTips.empty()) << "the button is down";
  window->SendMessage(window, kMsgDeactivateWindow, 0);
  control->Idle(false);
  EXPECT_TRUE(gShownTips.empty()) << "the window is not the active one";
  // The window is made active again first, so that the spent state is the one thing left that can
  // hold the tip back.
  window->SendMessage(window, kMsgActivateWindow, 0);
  control->MouseDown(clic);
  EXPECT_EQ(control->GetTipState(), kTipSpent);
  control->MouseMoved(clic, false);
  control->Idle(false);
  EXPECT_TRUE(gShownTips.empty()) << "spent until the mouse leaves";
  // Leaving resets the spent state, and the entry reported next arms the tip again.
  control->MouseLeft();
  control->MouseMoved(clic, true);
  control->Idle(false);
  EXPECT_EQ(gShownTips.size(), 1u) << "back after leaving and entering";

  // Off is a value of the same state that a click sets to spent. The click must not overwrite it,
  // or leaving and entering would bring the tips back.
  control->SetTipsEnabled(false);
  control->MouseDown(clic);
  EXPECT_EQ(control->GetTipState(), kTipsOff) << "a click leaves tips switched off";
  EXPECT_FALSE(control->AreTipsEnabled());
}

TEST_F(VControlTest, AShownTipLastsWhileTheMouseIsOnTheControlAndAtMostFiveSeconds) {
  struct Case {
    int32_t x, y;
    // Ticks since the mouse entered when above 30; a smaller value counts from the moment the tip
    // is shown.
    uint32_t after;
    uint8_t state;
  };
  const Case cases[] = {
      {80, 20, 1, kTipShown},   // the right and bottom edges count as inside
      {81, 10, 1, kTipIdle},    // outside
      {10, -1, 1, kTipIdle},
      {40, 10, 299, kTipShown},
      {40, 10, 301, kTipSpent},  // more than 300 ticks after the entry
  };
  host->Add(13, "Find");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " after " + std::to_string(c.after));
    auto* control = new CountingControl(host, 13);
    // Set again in each pass, because hiding the tip in an earlier row cleared the delay.
    gVTip->SetDelay(true);
    VClic clic = LocalClic(5, 5);
    DisplayMoveMouse(At(*control, 5, 5));
    control->MouseMoved(clic, true);
    AdvanceTicks(30);
    control->Idle(false);
    ASSERT_EQ(control->GetTipState(), kTipShown);
    // Thirty ticks have already passed since the entry, so 299 advances 269 and 301 advances 271.
    // For 1 the subtraction wraps below zero and adding 30 brings it back to 1.
    AdvanceTicks(c.after - 30 + (c.after > 30 ? 0 : 30));
    DisplayMoveMouse(At(*control, c.x, c.y));
    control->Idle(false);
    EXPECT_EQ(control->GetTipState(), c.state);
    if (c.state != kTipShown) EXPECT_FALSE(gVTip->IsDelayed()) << "hiding the tip clears the delay";
    delete control;
  }
}

TEST_F(VControlTest, TheCursorObjectShowsItsCursorsById) {
  ASSERT_NE(gVCursor, nullptr);
  // The resource holds sixteen words of image, sixteen of mask and the hot spot, vertical before
  // horizontal: 32 + 32 + 4 = 68 bytes. Numbering the rows lets the first and last word prove the
  // order of reading.
  const uint16_t rows[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  TemplateBytes cursor;
  for (uint16_t row : rows) cursor.BigEndianShort(int16_t(row));
  for (int i = 0; i < 16; ++i) cursor.BigEndianShort(-1);
  cursor.BigEndianShort(3).BigEndianShort(5);
  AddTemplate(TbFourCC("CURS"), 9777, cursor);
  // Two bytes are far less than the 68 of a cursor, so this resource exists but cannot be used.
  AddTemplate(TbFourCC("CURS"), 9778, TemplateBytes().Short(1));
  UseTemplates();

  struct Case {
    int32_t id;
    // The id kept afterwards. It stays 9999 or 9778 even when the arrow is shown in place of an
    // unusable resource, while -2 is stored as 4.
    int32_t stored;
    const TbCursor* shown;  // null: the one read from the resource
  };
  const Case cases[] = {
      {0, 0, TbArrowCursor()},   {-2, 4, TbGetCursor(4)},   {1, 1, TbGetCursor(1)},
      {9999, 9999, TbArrowCursor()},  // no such resource
      {9778, 9778, TbArrowCursor()},  // too short to be a cursor
      {9777, 9777, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Starts from another id, so that the call being tested is a real change: 3 before the row for
    // 0, and 0 before the others.
    gVCursor->SetCursorId(0 == c.id ? 3 : 0);
    gVCursor->SetCursorId(c.id);
    EXPECT_EQ(gVCursor->GetCursorId(), c.stored);
    const TbCursor* shown = TbGetCurrentCursor();
    ASSERT_NE(shown, nullptr);
    if (c.shown) {
      EXPECT_EQ(shown, c.shown);
    } else {
      // Read in the wrong byte order, this first word would be 256 instead of 1.
      EXPECT_EQ(shown->data[0], 1);
      EXPECT_EQ(shown->data[15], 16) << "the words read big-endian";
      EXPECT_EQ(shown->hotSpot.v, 3);
      EXPECT_EQ(shown->hotSpot.h, 5);
    }
  }
  gVCursor->SetCursorId(-1);
  gVCursor->SetCursorId(-1);
  EXPECT_EQ(gVCursor->GetCursorId(), -1) << "-1 is stored and keeps the shape";
  // Leaves the arrow behind, as the cursor object outlives this loop.
  gVCursor->SetCursorId(0);
  EXPECT_EQ(TbGetCurrentCursor(), TbArrowCursor());
}

TEST_F(VControlTest, AKeyListenerComesFromItsTemplateAndShowsTheKey) {
  AddTemplate(TbFourCC("XKLI"), 300,
              TemplateBytes().Long(kKeyCapsLock).Long(12).Long(14).Long(200).Long(2).Short(0).Text("CAPS"));
  // No command is added for key -5, so this listener shows that a key is kept as read even if no
  // command matches it.
  AddTemplate(TbFourCC("XKLI"), 301, TemplateBytes().Long(-5).Long(0).Long(0).Long(0).Long(0).Short(0).Text("none"));
  host->Add(kKeyCapsLock, "Caps");
  // One painter serves all three constructors and is released after the last of them.
  VPainter* painter = window->GetPainter();
  auto* caps = new VKeyListener(host, painter, Templates(), 300, 0);
  auto* other = new VKeyListener(host, painter, Templates(), 301, 0);
  // No template 302 exists, so the listener falls back to a size of 60 by 20.
  auto* missing = new VKeyListener(host, painter, Templates(), 302, 0);
  window->ReleasePainter();
  EXPECT_EQ(caps->GetKey(), kKeyCapsLock);
  EXPECT_EQ(caps->GetCommandNumber(), kKeyCapsLock) << "the key code binds when no number is given";
  EXPECT_EQ(caps->GetX(), 12);
  EXPECT_EQ(caps->GetY(), 14);
  EXPECT_EQ(caps->GetWidth(), 200);
  // The template asks for a height of 2, which is too low for a line of text and is raised.
  EXPECT_GT(caps->GetHeight(), 2) << "at least the line height";
  EXPECT_EQ(Utf8Of(*caps->GetText()), "CAPS");
  EXPECT_EQ(caps->GetTemplateId(), 300);
  EXPECT_EQ(missing->GetWidth(), 60);
  EXPECT_EQ(missing->GetHeight(), 20);
  EXPECT_EQ(other->GetKey(), -5);
}
}  // namespace

namespace {

TEST_F(VControlTest, ATipAtAPointGivesThePointInWindowCoordinates) {
  host->Add(14, "Here");
  auto* control = new CountingControl(host, 14);
  const VPoint point(3, 4);
  // Calls the tip object directly, without the control's states. The point is local to the control
  // and gets the control's place in the window added: 3 to x and 4 to y.
  gVTip->Show(Words("at the point"), *control, &point);
  ASSERT_EQ(gShownTips.size(), 1u);
  EXPECT_TRUE(gShownTips[0].withPoint);
  EXPECT_EQ(gShownTips[0].x, 3 + control->GetWindowX());
  EXPECT_EQ(gShownTips[0].y, 4 + control->GetWindowY());
  EXPECT_EQ(gShownTips[0].text, "at the point");
}

}  // namespace
