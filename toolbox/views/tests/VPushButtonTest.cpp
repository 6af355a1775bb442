/*
 * Drives push buttons with injected mouse events and checks three results: the command codes that
 * reach the task, the values left in the commands, and the faces drawn. A test adds commands to
 * the host, binds buttons to their numbers and plays a click, mostly through Press. Press returns
 * only when the tracking is over, so the checks see the settled state. The task's list of codes
 * grows from press to press, so tests that compare it case by case clear it before pressing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolbox/values/VLong.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/tests/ControlScreen.h"
#include "toolbox/views/tests/RecordingLook.h"

namespace {

// One sixtieth of a second in nanoseconds, rounded up to 16666667. Three pauses of 10 ticks then
// last 500000010, just past half a second; with the plain quotient 16666666 they would end 20
// short of it.
constexpr uint64_t kTick = 1000000000ull / 60 + 1;

class VPushButtonTest : public ControlScreen {
 protected:
  // The button is 40 by 20, so in its own coordinates x from 0 to 39 and y from 0 to 19 are
  // inside. The paths in the tests are chosen against these limits.
  VPushButton* Button(int32_t number, int32_t x, int32_t y) {
    auto* button = new VPushButton(host);
    button->BindCommand(number);
    button->SetPosition(x, y, kRedrawNone);
    button->SetSize(40, 20, kRedrawNone);
    return button;
  }
  // A press on the button at (5, 5), the mouse following the path of local points, the release
  // after the last; the events go through the window as the event loop hands them over.
  void Press(const VFrame& button, const std::vector<std::pair<int32_t, int32_t>>& path, uint64_t pause = kTick) {
    std::vector<DisplayPoint> points;
    for (const auto& [x, y] : path) points.push_back(At(button, x, y));
    // The scripted mouse must exist before the press is delivered, because the tracking runs
    // inside Deliver and follows it there. As a local object it lasts until that tracking has
    // ended.
    ScriptedMouse mouse(points, pause);
    DisplayInjectMouseDown(At(button, 5, 5));
    Deliver();
  }
  static int32_t ValueOf(VCommand* command) { return command->GetLong(); }
};

TEST_F(VPushButtonTest, AMomentaryButtonSendsWhenReleasedInside) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> path;
    bool sent;
  };
  const Case cases[] = {
      {{{6, 6}, {10, 10}}, true},
      {{{6, 6}, {60, 10}}, false},             // released outside
      {{{60, 6}, {-3, 10}, {39, 19}}, true},   // out and back in
  };
  VCommand* ok = host->Add(31, "OK");
  VPushButton* button = Button(31, 20, 20);
  // 2 is neither 0 nor 1, so a tracking that wrote one of those and did not restore the old value
  // would be noticed.
  ok->SetLong(nullptr, 2, kRedrawNone);
  for (const Case& c : cases) {
    task.codes.clear();
    Press(*button, c.path);
    EXPECT_EQ(Commands(), c.sent ? std::vector<int32_t>{31} : std::vector<int32_t>{});
    EXPECT_EQ(ValueOf(ok), 2) << "the value comes back after the tracking";
    EXPECT_FALSE(button->IsHot());
    EXPECT_EQ(button->GetTipState(), kTipSpent);
  }
}

TEST_F(VPushButtonTest, AnAutoRepeatButtonSendsAtOnceThenAfterTheDoubleClickTime) {
  host->Add(32, "Up");
  VPushButton* button = Button(32, 20, 20);
  button->SetAutoRepeat(true);
  // A pass every 10 ticks: at once, nothing until the 30 ticks of the double-click time have gone,
  // then every pass while inside; outside nothing, back inside at once.
  Press(*button, {{6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {50, 5}, {50, 6}, {6, 6}, {7, 7}}, 10 * kTick);
  // The passes come at 0, 10, 20 and so on up to 90 ticks. Those at 0, 30, 40 and 50 send, the two
  // outside at 60 and 70 do not, and those at 80 and 90 send again: 4 + 2 = 6. The release adds
  // nothing.
  EXPECT_EQ(Commands().size(), 6u);
}

TEST_F(VPushButtonTest, AToggleButtonSwitchesItsValue) {
  struct Case {
    int32_t before;
    bool inside;
    int32_t after;
  };
  // Only 1 counts as on: 1 becomes 0, while 0 and 2 both become 1. A release outside keeps the old
  // value and sends no command.
  const Case cases[] = {{1, true, 0}, {0, true, 1}, {2, true, 1}, {1, false, 1}, {0, false, 0}};
  VCommand* bold = host->Add(33, "Bold");
  VPushButton* button = Button(33, 20, 20);
  button->SetToggle(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + (c.inside ? " inside" : " outside"));
    task.codes.clear();
    bold->SetLong(nullptr, c.before, kRedrawNone);
    Press(*button, {{6, 6}, c.inside ? std::pair{8, 8} : std::pair{80, 8}});
    EXPECT_EQ(ValueOf(bold), c.after);
    EXPECT_EQ(Commands(), c.inside ? std::vector<int32_t>{33} : std::vector<int32_t>{});
  }
}

// The face drawn last is the one that stays on the screen: pressed while the mouse is held inside,
// then the button's new value without the hot mark of the tracking.
TEST_F(VPushButtonTest, TheFaceAfterAClickShowsTheNewValueAndWhileHeldThePress) {
  // The looks are exchanged before the button is made, so that its drawing is recorded from the
  // start.
  RemakeLooks(MakeRecordingLook);
  struct Case {
    bool toggle;
    int32_t before, held, after;
  };
  const Case cases[] = {{true, 0, kElementPushed, kElementOn},
                        {true, 1, kElementPushedChecked, kElementNormal},
                        {false, 0, kElementPushed, kElementNormal}};
  host->Add(33, "Bold");
  VPushButton* button = Button(33, 20, 20);
  button->SetText(Words("Bold"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.toggle ? "toggle from " : "push from ") + std::to_string(c.before));
    button->SetToggle(c.toggle);
    host->GetCommand(33)->SetLong(nullptr, c.before, kRedrawNone);
    // Cleared after the value is set and just before the press, so that the list holds the drawing
    // of this click alone.
    gDrawnElements.clear();
    Press(*button, {{6, 6}, {8, 8}});
    std::vector<int32_t> faces;
    for (const DrawnElement& e : gDrawnElements)
      if (e.element == kElementPushButton) faces.push_back(e.state);
    // Stops the test on an empty list, since back() below needs at least one face.
    ASSERT_FALSE(faces.empty());
    EXPECT_NE(std::find(faces.begin(), faces.end(), c.held), faces.end()) << "pressed while held";
    EXPECT_EQ(faces.back(), c.after) << "the face that stays";
  }
}

TEST_F(VPushButtonTest, AGroupSelectsOneButtonAndSendsTheGroupCommand) {
  VCommand* group = host->Add(40, "Align");
  VCommand* left = host->Add(41, "Left");
  VCommand* centre = host->Add(42, "Centre");
  VCommand* right = host->Add(43, "Right");
  // The buttons start 50 apart, so in the first one's coordinates the second covers x 50 to 89 and
  // the third 100 to 139. An x of 55 or 105 is thus 5 pixels into its neighbour.
  VPushButton* buttons[3] = {Button(41, 10, 10), Button(42, 60, 10), Button(43, 110, 10)};
  buttons[0]->SetNextInGroup(buttons[1]);
  buttons[1]->SetPreviousInGroup(buttons[0]);
  buttons[1]->SetNextInGroup(buttons[2]);
  buttons[2]->SetPreviousInGroup(buttons[1]);
  for (VPushButton* b : buttons) b->SetGroupCommand(40);
  // The group command's value is the command number of the selected button, while the buttons' own
  // commands hold 1 for the selected one and 0 for the others.
  EXPECT_EQ(ValueOf(group), 41) << "the first to join starts selected";
  EXPECT_EQ(ValueOf(left), 1);
  EXPECT_EQ(buttons[2]->GetGroupCommandNumber(), 40);

  Press(*buttons[0], {{8, 8}});
  EXPECT_TRUE(Commands().empty()) << "the selected button changes nothing";

  right->SetEnabled(false, kRedrawNone);
  // The mouse crosses the enabled centre button and is released over the disabled right one. The
  // selection shown on the way must not stick: the group ends at 41 again, with nothing sent.
  Press(*buttons[0], {{8, 8}, {55, 8}, {105, 8}});
  EXPECT_TRUE(Commands().empty()) << "a disabled button is passed over; outside every button nothing goes";
  EXPECT_EQ(ValueOf(group), 41);
  EXPECT_EQ(ValueOf(left), 1);
  EXPECT_EQ(ValueOf(centre), 0);

  Press(*buttons[0], {{55, 8}});
  // The codes are not cleared in this test, so exactly one 40 also proves that the earlier presses
  // sent nothing. The assertion guards back() on the next line against an empty list.
  ASSERT_EQ(Commands(), std::vector<int32_t>{40});
  EXPECT_EQ(task.parameters.back(), 42) << "the new button's command number";
  EXPECT_EQ(ValueOf(group), 42);
  EXPECT_EQ(ValueOf(centre), 1);
  EXPECT_EQ(ValueOf(left), 0);
}

TEST_F(VPushButtonTest, ButtonsComeFromTheirTemplates) {
  struct Case {
    int16_t id;
    uint8_t flags;
    const char* text;
    int32_t minWidth;
    bool autoRepeat, toggle, isDefault, borderless;
  };
  const Case cases[] = {
      {500, 0x80, "Go", 0, true, false, false, false},
      {501, 0x40, "", 0, false, true, false, false},
      {502, 0x20 | 0x10, "Default", 300, false, false, true, true},
  };
  host->Add(50, "Template");
  host->Add(51, "Given");
  // The four numbers after the command number 50 are x, y, width and height. Width and height may
  // be 0, which leaves the size to the button's text.
  for (const Case& c : cases)
    AddTemplate(TbFourCC("XBUT"), c.id,
                TemplateBytes().Long(50).Long(7).Long(9).Long(c.minWidth).Long(0).Text(c.text, 32).Short(0).Short(0)
                    .Byte(c.flags));
  VPainter* painter = window->GetPainter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A last argument of 0 takes the command number from the template; any other number replaces
    // it, so 502 is bound to 51 although its template says 50.
    VPushButton button(host, painter, Templates(), c.id, c.id == 502 ? 51 : 0);
    EXPECT_EQ(button.GetCommandNumber(), c.id == 502 ? 51 : 50);
    EXPECT_EQ(button.IsAutoRepeat(), c.autoRepeat);
    EXPECT_EQ(button.IsToggle(), c.toggle);
    EXPECT_EQ(button.IsDefault(), c.isDefault);
    EXPECT_EQ(button.IsBorderless(), c.borderless);
    EXPECT_EQ(button.GetX(), 7);
    EXPECT_EQ(button.GetY(), 9);
    if (c.minWidth) EXPECT_EQ(button.GetWidth(), c.minWidth);
    else if (*c.text) EXPECT_GT(button.GetWidth(), 16) << "the text and 16";
    else EXPECT_EQ(button.GetWidth(), 16);
    EXPECT_GE(button.GetHeight(), 16);
  }
  // No template 599 was added, so the button falls back to 60 by 20. The painter is released only
  // after this last constructor has been given it.
  VPushButton missing(host, painter, Templates(), 599, 50);
  window->ReleasePainter();
  EXPECT_EQ(missing.GetWidth(), 60);
  EXPECT_EQ(missing.GetHeight(), 20);
}

TEST_F(VPushButtonTest, ClonesShareTheLookAndLinkTheirGroup) {
  host->Add(60, "Group");
  host->Add(61, "A");
  host->Add(62, "B");
  VPushButton* a = Button(61, 10, 10);
  VPushButton* b = Button(62, 60, 10);
  a->SetNextInGroup(b);
  b->SetPreviousInGroup(a);
  a->SetGroupCommand(60);
  b->SetGroupCommand(60);
  a->SetDefault(true);
  const VRect place(0, 0, 200, 40);
  auto* copies = new VView(host, &place);
  // The first copy is made while the second does not exist yet, so the link between the two can be
  // complete only after b has been cloned as well.
  auto* ca = static_cast<VPushButton*>(a->Clone(copies, 0));
  auto* cb = static_cast<VPushButton*>(b->Clone(copies, 0));
  EXPECT_TRUE(ca->IsDefault());
  EXPECT_EQ(ca->GetCommandNumber(), 61);
  EXPECT_EQ(cb->GetGroupCommandNumber(), 60);
  // The copies keep the places 10 and 60, so x 55 in the first lies 5 pixels inside the second,
  // and the group command carries 62.
  Press(*ca, {{55, 8}});
  EXPECT_EQ(Commands(), std::vector<int32_t>{60}) << "the clones track as one group";
  EXPECT_EQ(task.parameters.back(), 62);
}

}  // namespace

namespace {

// A click whose release is in the queue before its press is delivered, as a quick hand on a real
// screen makes it: the tracking's first pass still sees it where it was made.
TEST_F(VPushButtonTest, AQuickClickCountsWhereItWasMade) {
  VCommand* ok = host->Add(34, "Quick");
  VPushButton* button = Button(34, 20, 20);
  VPushButton* toggle = Button(35, 80, 20);
  VCommand* bold = host->Add(35, "Bold");
  // Button bound the number 35 before that command was added, so the button is bound again now
  // that the command exists.
  toggle->BindCommand(35);
  toggle->SetToggle(true);
  for (VPushButton* b : {button, toggle}) {
    DisplayInjectMouseDown(At(*b, 5, 5));
    DisplayInjectMouseUp(At(*b, 5, 5));
    Deliver();
  }
  // The parentheses keep the comma of the braced list from splitting the macro's arguments.
  EXPECT_EQ(Commands(), (std::vector<int32_t>{34, 35}));
  EXPECT_EQ(ok->GetLong(), 0);
  EXPECT_EQ(bold->GetLong(), 1);
}

}  // namespace
