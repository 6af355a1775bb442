/*
 * Plays clicks, templates and drags against real controls and checks them mostly through the
 * command they are bound to. Make puts a control into the host view of ControlScreen and binds it
 * to a command number; Click scripts the mouse, injects a press and lets Deliver run it.
 * Afterwards the tests read the value the command holds and the numbers Commands() lists as sent.
 * Controls bound to one number share one value, so the value is set anew before a click. Controls
 * built from templates read records that the test adds first under a type and number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCheckRadioButton.h"
#include "toolbox/views/VIconControl.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

// Integer division leaves 16666666, a little short of a sixtieth of 1000000000; the added 1 makes
// 16666667, so sixty steps cover the whole instead of falling short of it.
constexpr uint64_t kTick = 1000000000ull / 60 + 1;

// The view that answers the grip's request to start a drag.
class DragHost : public VView {
 public:
  DragHost(VFrame* parent, const VShape* shape) : VView(parent, shape) {}
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override {
    // Other messages go on to VView; the drag request stops here, is counted and gets whatever
    // answer the test has set.
    if (code != kMsgStartDrag) return VView::SendMessage(sender, code, parameter);
    ++requests;
    return answer;
  }
  int requests = 0;
  intptr_t answer = 1;
};

class VCheckRadioButtonTest : public ControlScreen {
 protected:
  template <class Control>
  Control* Make(int32_t number) {
    // The place and size are fixed, so several controls made in one test lie exactly over one
    // another.
    auto* control = new Control(host);
    control->BindCommand(number);
    control->SetPosition(20, 20, kRedrawNone);
    control->SetSize(100, 20, kRedrawNone);
    return control;
  }
  void Click(const VFrame& control, bool releaseInside) {
    // The script has to stand before Deliver runs the press, as it supplies the move and release
    // that follow. The controls are 100 wide, so x 9 lets go inside and x 150 beyond the right
    // edge.
    ScriptedMouse mouse({At(control, 8, 8), releaseInside ? At(control, 9, 9) : At(control, 150, 9)}, kTick);
    DisplayInjectMouseDown(At(control, 5, 5));
    Deliver();
  }
};

TEST_F(VCheckRadioButtonTest, AClickMovesTheValueByTheKindOfControl) {
  struct Case {
    bool radio;
    bool triState;
    int32_t before;
    bool inside;
    int32_t after;
    bool sent;
  };
  // A plain box turns any value but 0 into 0, so 2 goes to 0. A tri-state box goes round 0, 1, 2,
  // 0. A radio button that is on stays on and sends nothing, and a release outside leaves the
  // value alone.
  const Case cases[] = {
      {false, false, 1, true, 0, true},  {false, false, 0, true, 1, true},  {false, false, 2, true, 0, true},
      {false, true, 1, true, 2, true},   {false, true, 2, true, 0, true},   {false, true, 0, true, 1, true},
      {true, false, 1, true, 1, false},  {true, false, 0, true, 1, true},   {false, false, 0, false, 0, false},
      {false, false, 1, false, 1, false},
  };
  VCommand* option = host->Add(70, "Option");
  VCheckBox* box = Make<VCheckBox>(70);
  VCheckBox* tri = Make<VCheckBox>(70);
  tri->SetTriState(true);
  VRadioButton* radio = Make<VRadioButton>(70);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.radio ? "radio" : c.triState ? "tri-state" : "box") + " from " +
                 std::to_string(c.before) + (c.inside ? " inside" : " outside"));
    VCheckRadioButton* control = c.radio ? static_cast<VCheckRadioButton*>(radio) : c.triState ? tri : box;
    host->RemoveChild(control);
    host->AddChild(control);  // on top of the others
    // Forgets what the previous case sent, so that Commands() lists this click's commands alone.
    task.codes.clear();
    option->SetLong(nullptr, c.before, kRedrawNone);
    Click(*control, c.inside);
    EXPECT_EQ(option->GetLong(), c.after);
    EXPECT_EQ(Commands(), c.sent ? std::vector<int32_t>{70} : std::vector<int32_t>{});
    // Holds for a release outside too: the press is enough to spend the tip.
    EXPECT_EQ(control->GetTipState(), kTipSpent);
  }
  EXPECT_EQ(box->GetElement(), 13);
  EXPECT_EQ(radio->GetElement(), 12);
  EXPECT_TRUE(box->IsTransparent());
}

TEST_F(VCheckRadioButtonTest, ADisabledBoxIgnoresClicks) {
  VCommand* option = host->Add(71, "Off");
  VCheckBox* box = Make<VCheckBox>(71);
  // Starting from 1, a click that got through would show both as a value of 0 and as a sent
  // command.
  option->SetLong(nullptr, 1, kRedrawNone);
  option->SetEnabled(false, kRedrawNone);
  Click(*box, true);
  EXPECT_EQ(option->GetLong(), 1);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(VCheckRadioButtonTest, BoxesComeFromTheirTemplates) {
  host->Add(72, "From template");
  // After the command number and two further longs come width and height, where 0 asks for a
  // default. The 0x80 in the closing byte makes the box tri-state, which a record ending in 0 does
  // not.
  AddTemplate(TbFourCC("XCHK"), 600,
              TemplateBytes().Long(72).Long(3).Long(4).Long(0).Long(0).Text("Remember me", 32).Short(0).Byte(0x80));
  AddTemplate(TbFourCC("XCHK"), 601, TemplateBytes().Long(72).Long(3).Long(4).Long(50).Long(30).Text("", 32).Short(0)
                                         .Byte(0));
  AddTemplate(TbFourCC("XCHK"), 603, TemplateBytes().Long(72).Long(0).Long(0).Long(0).Long(0).Text("", 32).Short(0)
                                         .Byte(0));
  // The painter is borrowed from the window for the constructors, which need it to measure a text,
  // and goes back before the checks.
  VPainter* painter = window->GetPainter();
  VCheckBox plain(host, painter, Templates(), 603, 0);
  VCheckBox tri(host, painter, Templates(), 600, 0);
  VRadioButton sized(host, painter, Templates(), 601, 0);
  // No record 602 was added; the control is built all the same, 120 wide and at x 0.
  VCheckBox missing(host, painter, Templates(), 602, 0);
  window->ReleasePainter();
  EXPECT_TRUE(tri.IsTriState());
  EXPECT_EQ(tri.GetCommandNumber(), 72);
  EXPECT_GT(tri.GetWidth(), 24) << "the text's width and 24";
  EXPECT_EQ(tri.GetHeight(), 20) << "a height of 0 becomes 20";
  EXPECT_EQ(plain.GetWidth(), 120) << "a width of 0 without a text becomes 120";
  EXPECT_EQ(Utf8Of(*tri.GetText()), "Remember me");
  EXPECT_FALSE(sized.IsTriState());
  EXPECT_EQ(sized.GetWidth(), 50);
  EXPECT_EQ(sized.GetHeight(), 30);
  EXPECT_EQ(missing.GetWidth(), 120);
  EXPECT_EQ(missing.GetX(), 0);
}

TEST_F(VCheckRadioButtonTest, AnIconControlLooksItsIconUpByValue) {
  VCommand* status = host->Add(73, "Status");
  TemplateBytes bytes;
  // The last short is the number of value and icon pairs that follow: 3 pairs, which are six
  // shorts.
  bytes.Long(73).Long(0).Long(0).Long(0).Long(0).Short(0).Text("", 30).Short(0).Short(3);
  for (int16_t pair : {1, 9016, 2, 9017, 5, 0}) bytes.Short(pair);
  AddTemplate(TbFourCC("XICO"), 700, bytes);
  // A count beyond the pairs the data holds reads only those.
  AddTemplate(TbFourCC("XICO"), 701,
              TemplateBytes().Long(73).Long(0).Long(0).Long(0).Long(0).Short(0).Text("", 30).Short(0).Short(5000)
                  .Short(3).Short(9016));
  VIconControl icons(host, nullptr, Templates(), 700, 0);
  VIconControl bounded(host, nullptr, Templates(), 701, 0);
  struct Case {
    int32_t value;
    int16_t id;
    int16_t boundedId;
  };
  // Value 5 has a pair whose icon is 0 and value 4 has no pair; both answer 0. The second table
  // claims 5000 pairs but holds one, 3 to 9016, so it finds an icon for 3 alone.
  const Case cases[] = {{1, 9016, 0}, {2, 9017, 0}, {5, 0, 0}, {4, 0, 0}, {3, 0, 9016}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    status->SetLong(nullptr, c.value, kRedrawNone);
    EXPECT_EQ(icons.GetIconIdForValue(), c.id);
    EXPECT_EQ(bounded.GetIconIdForValue(), c.boundedId);
  }
  VIconControl* clone = static_cast<VIconControl*>(icons.Clone(host, 0));
  // The loop left the value at 3, for which this table has no icon, so 2 is set to get an answer
  // that tells.
  status->SetLong(nullptr, 2, kRedrawNone);
  EXPECT_EQ(clone->GetIconIdForValue(), 9017) << "a clone shares the table";
  delete clone;
}

TEST_F(VCheckRadioButtonTest, ADragAreaAsksTheFramesAboveToDrag) {
  const VRect place(0, 0, 200, 100);
  auto* toolbar = new DragHost(host, &place);
  auto* grip = new VDragArea(toolbar);
  grip->SetSize(8, 30, kRedrawNone);
  // The point lies within the 8 by 30 grip. MouseDown hands back the host's answer, 1 as true and
  // 0 as false, and both presses count as requests.
  VClic clic(2, 2, 0, false, false, false, false, false, 1, 0);
  EXPECT_EQ(grip->GetCursorIdAt(VPoint(2, 2)), 9001);
  EXPECT_TRUE(grip->MouseDown(clic));
  toolbar->answer = 0;
  EXPECT_FALSE(grip->MouseDown(clic)) << "the answer of the frames above";
  EXPECT_EQ(toolbar->requests, 2);
}

}  // namespace
