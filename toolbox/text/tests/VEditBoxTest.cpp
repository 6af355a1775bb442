/*
 * Tests a VEditBox bound to a command: focus opens an editor, and Return or losing the focus
 * offers its text to the parent. The Handler answers for that parent, notes each offered text and
 * accepts or refuses it. A test adds the command before it makes the box with the same number,
 * then clicks the box to create the editor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/text/VInputFilter.h"
#include "toolbox/text/VNatifEditFrame.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VEditBox.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

// The view that answers the edit boxes' commands: true, or false for a refused text.
class Handler : public CommandHost {
 public:
  using CommandHost::CommandHost;
  // Only positive codes are commands; the rest keep the base handling. The offered text is read
  // from the command, which already holds it at this moment, and the answer false makes the old
  // value come back.
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override {
    if (code <= 0) return CommandHost::SendMessage(sender, code, parameter);
    VStr<255> text;
    GetCommand(code)->GetValueText(text);
    received.push_back(Utf8Of(text));
    return accept;
  }
  std::vector<std::string> received;
  bool accept = true;
};

class VEditBoxTest : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    const VRect place(0, 0, 400, 300);
    handler = new Handler(host, &place);
  }
  // The number serves twice: it names the command in the template and gives the template its id,
  // so each box needs a number of its own. The box is 150 wide, and the filter goes in last.
  VEditBox* Box(int32_t number, int16_t filter = 0) {
    AddTemplate(TbFourCC("XEDT"), int16_t(900 + number),
                TemplateBytes().Long(number).Long(20).Long(20).Long(150).Long(22).Text("", 32).Short(0).Short(filter));
    return new VEditBox(handler, nullptr, Templates(), int16_t(900 + number), 0);
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) Key(uint8_t(*p), 0);
  }
  // Sends both the return character and its key code.
  void Return() { Key(13, 36); }
  void ClickOn(const VFrame& frame) {
    const DisplayPoint at = At(frame, 10, 10);
    Click(at.h, at.v);
  }
  Handler* handler = nullptr;
};

TEST_F(VEditBoxTest, TypingThenReturnCommitsTheText) {
  VCommand* name = handler->Add(90, "Name");
  name->SetText(nullptr, Words("old"), kRedrawNone);
  VEditBox* box = Box(90);
  EXPECT_EQ(box->GetWidth(), 150);
  ClickOn(*box);
  ASSERT_TRUE(box->IsFocused());
  ASSERT_NE(box->GetEditor(), nullptr) << "the editor exists while the box holds the focus";
  Return();
  EXPECT_TRUE(handler->received.empty()) << "Return without a change sends nothing";
  // Selects everything, so the typing replaces "old" and is not inserted at the caret.
  Key('a', 0, kDisplayCmdKey);
  Type("new");
  Return();
  EXPECT_EQ(handler->received, std::vector<std::string>{"new"}) << "the selected text was replaced";
  VStr<255> value;
  name->GetValueText(value);
  EXPECT_EQ(Utf8Of(value), "new");
}

TEST_F(VEditBoxTest, ARefusedTextKeepsTheFocusAndTheOldValue) {
  VCommand* age = handler->Add(91, "Age");
  age->SetText(nullptr, Words("30"), kRedrawNone);
  VEditBox* box = Box(91);
  ClickOn(*box);
  handler->accept = false;
  Key('a', 0, kDisplayCmdKey);
  Type("x");
  // The question itself offers the text to the handler, so accept has to be false before it, and
  // the same call succeeds once accept is true.
  EXPECT_FALSE(box->CanLoseFocus());
  VStr<255> value;
  age->GetValueText(value);
  EXPECT_EQ(Utf8Of(value), "30") << "the old value stays";
  VStr<255> shown;
  box->GetEditor()->GetText(shown);
  EXPECT_EQ(Utf8Of(shown), "x") << "the rejected text stays in the editor";
  handler->accept = true;
  EXPECT_TRUE(box->CanLoseFocus());
}

TEST_F(VEditBoxTest, ANumberBecomesTextAndFiltersRestrictTheTyping) {
  struct Case {
    int16_t filter;
    const char* typed;
    const char* kept;
  };
  // Filter -1 keeps digits and the minus, -2 digits alone, -3 and -4 the decimal point as well,
  // and -4 drops the minus. Refused keys are skipped singly: "-12a3" gives "-123". Filter 0
  // creates no filter object.
  const Case cases[] = {{-1, "-12a3", "-123"}, {-2, "-12a3", "123"}, {-3, "1.5x", "1.5"}, {-4, "-1.5", "1.5"},
                        {0, "ab-1", "ab-1"}};
  int32_t number = 93;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    VCommand* command = handler->Add(number, "Number");
    command->SetLong(nullptr, 7, kRedrawNone);
    VEditBox* box = Box(number, c.filter);
    EXPECT_EQ(box->GetInputFilter() != nullptr, c.filter != 0);
    ClickOn(*box);
    ASSERT_NE(box->GetEditor(), nullptr);
    VStr<255> shown;
    box->GetEditor()->GetText(shown);
    EXPECT_EQ(Utf8Of(shown), "7") << "the number shown as text";
    Key('a', 0, kDisplayCmdKey);
    Type(c.typed);
    Return();
    ASSERT_FALSE(handler->received.empty());
    // The list grows over the cases, so only its last entry belongs to this one.
    EXPECT_EQ(handler->received.back(), c.kept);
    // Closes this box's editing before the next box, with a new number, is clicked.
    box->LoseFocus(nullptr);
    ++number;
  }
}

TEST_F(VEditBoxTest, TheEditorSelectsWithTheMouseAndCopiesThroughTheScrap) {
  handler->Add(99, "Words");
  handler->GetCommand(99)->SetText(nullptr, Words("hello"), kRedrawNone);
  VEditBox* box = Box(99);
  ClickOn(*box);
  auto* editor = dynamic_cast<VNatifEditFrame*>(box->GetEditor());
  ASSERT_NE(editor, nullptr);
  int32_t start = 0, end = 0;
  editor->GetSelection(&start, &end);
  EXPECT_GT(start, 0) << "the click that gave the focus placed the caret";
  EXPECT_EQ(end, start);
  // A drag from the start of the text to its end selects it all.
  {
    // The script is set before the press is delivered, because the tracking reads it. The last
    // point, at 140, lies beyond the end of "hello", so the drag covers all five letters.
    ScriptedMouse mouse({At(*box, 60, 10), At(*box, 140, 10)});
    DisplayInjectMouseDown(At(*box, 2, 10));
    Deliver();
  }
  editor->GetSelection(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 5);
  Key('c', 8, kDisplayCmdKey);
  // Drops the selection and moves the caret to the end; otherwise the paste would replace "hello"
  // with itself and show no difference.
  Key(0, 0x77);  // End
  Key('v', 9, kDisplayCmdKey);
  VStr<255> shown;
  editor->GetText(shown);
  EXPECT_EQ(Utf8Of(shown), "hellohello");
}

TEST_F(VEditBoxTest, HidingAFocusedBoxGivesTheFocusUp) {
  handler->Add(98, "Hidden");
  VEditBox* box = Box(98);
  ClickOn(*box);
  ASSERT_TRUE(box->IsFocused());
  // No other view asks for the focus here, so the box has to give it up by itself when hidden.
  box->SetVisible(false);
  EXPECT_FALSE(box->IsFocused());
}

}  // namespace
