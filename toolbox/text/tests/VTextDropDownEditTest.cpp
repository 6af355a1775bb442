// Editable text drop-downs: the editor they host while they hold the focus, typed with injected
// keys, committing on Return, refused by the command's handler, following the open list as the
// user types, and filtering what is typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/values/VArrayString.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VEditFrame.h"
#include "toolbox/views/VTextDropDown.h"
#include "toolbox/views/VTextDropDownList.h"
#include "toolbox/views/tests/ControlScreen.h"
#include "toolbox/views/tests/ScriptedInput.h"

namespace {

// Positive, because Handler passes codes of zero or less to its base class and takes positive ones
// as command numbers.
constexpr int32_t kNumber = 60;
constexpr int16_t kTemplate = 710;

// The view that answers the drop-downs' commands: true, or false for a refused text.
class Handler : public CommandHost {
 public:
  using CommandHost::CommandHost;
  // The command already holds the new text when this runs, so the handler reads it from there. The
  // text is recorded before the answer, so refused texts land in received too.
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

class VTextDropDownEditTest : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    const VRect place(0, 0, 400, 300);
    handler = new Handler(host, &place);
  }
  VTextDropDown* Make(int16_t filter = 0) {
    // The command is added before the drop-down is built from a template that carries the same
    // number.
    command = handler->Add(kNumber, "City");
    TemplateBytes bytes;
    bytes.Long(kNumber).Long(20).Long(20).Long(150).Long(22).Text("", 36).Short(filter);
    bytes.Long(int32_t(TbFourCC("TEXT"))).Byte(0).Byte(0x80).Short(4).Short(0);
    // The tests count these elements from 1: Berlin 1, Bern 2, Lima 3, Oslo 4. Berlin is also the
    // value a new drop-down shows.
    for (const char* item : {"Berlin", "Bern", "Lima", "Oslo"}) bytes.Text(item, 66);
    AddTemplate(TbFourCC("XDRP"), kTemplate, bytes);
    return new VTextDropDown(handler, nullptr, Templates(), kTemplate, 0);
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) Key(uint8_t(*p), 0);
  }
  void Return() { Key(13, 36); }
  // Selects the whole text, so that the next typed key replaces it instead of adding to it.
  void SelectAll() { Key('a', 0, kDisplayCmdKey); }
  std::string Value() const {
    VStr<255> text;
    command->GetValueText(text);
    return Utf8Of(text);
  }
  // Reads the hosted editor, so the drop-down must hold the focus. Until a commit this can differ
  // from Value(), which reads the command.
  static std::string Shown(VTextDropDown& d) {
    VStr<255> text;
    d.GetEditor()->GetText(text);
    return Utf8Of(text);
  }
  void Focus(VTextDropDown& d) {
    const DisplayPoint at = At(d, 10, 10);
    Click(at.h, at.v);
  }
  Handler* handler = nullptr;
  VCommand* command = nullptr;
};

TEST_F(VTextDropDownEditTest, TypingThenReturnCommitsTheTypedText) {
  VTextDropDown* d = Make();
  Focus(*d);
  ASSERT_TRUE(d->IsFocused());
  ASSERT_NE(d->GetEditor(), nullptr);
  EXPECT_EQ(Shown(*d), "Berlin");
  Return();
  EXPECT_TRUE(handler->received.empty()) << "Return without a change sends nothing";
  SelectAll();
  Type("Rome");
  Return();
  EXPECT_EQ(handler->received.back(), "Rome");
  EXPECT_EQ(Value(), "Rome");
  EXPECT_EQ(d->GetCursorIdAt(VPoint(10, 10)), 1) << "the I-beam over the text";
}

TEST_F(VTextDropDownEditTest, ARefusedCommitPutsTheOldValueBackAndKeepsTheTypedText) {
  VTextDropDown* d = Make();
  Focus(*d);
  handler->accept = false;
  SelectAll();
  Type("Xyz");
  // Asking to give up the focus tries to commit, so the refusal shows here without a Return: the
  // command goes back to Berlin while the editor keeps Xyz.
  EXPECT_FALSE(d->CanLoseFocus());
  EXPECT_EQ(Value(), "Berlin");
  EXPECT_EQ(Shown(*d), "Xyz");
  EXPECT_TRUE(d->IsFocused());
  EXPECT_FALSE(d->CanLoseFocus()) << "asked again, the refused text is refused again";
  handler->accept = true;
  // The text is not typed again: the one kept from the refusal is offered once more and now
  // accepted.
  EXPECT_TRUE(d->CanLoseFocus());
  EXPECT_EQ(Value(), "Xyz");
}

TEST_F(VTextDropDownEditTest, TypingInTheOpenListSelectsTheFirstElementItBegins) {
  VTextDropDown* d = Make();
  Focus(*d);
  std::vector<int32_t> current;
  auto note = [&] { current.push_back(command->GetValueArray()->GetCurrentElement()); };
  {
    // Each step first notes the element that the previous key selected, then injects the next key.
    // The script is in place before Deliver(), because its steps run while the list is open.
    ScriptedInput input({[] { DisplayInjectKeyDown('L', 0); },
                         [&] {
                           note();
                           DisplayInjectKeyDown('q', 0);
                         },
                         [&] {
                           note();
                           DisplayInjectKeyDown(0, 0x7D);  // Down: the next element into the editor
                         },
                         [&] {
                           note();
                           DisplayInjectKeyDown(13, 0x24);
                         }});
    DisplayInjectKeyDown(0, 0x7D);  // Down opens the closed list
    Deliver();
    EXPECT_EQ(input.Overrun(), 0u);
  }
  SelectAll();
  EXPECT_EQ(current, (std::vector<int32_t>{3, 0, 1})) << "\"L\" finds Lima, \"Lq\" nothing, Down element 1";
  EXPECT_EQ(Value(), "Berlin");
  // The value was Berlin from the start, so it cannot show that a commit took place; only the
  // received text does.
  ASSERT_FALSE(handler->received.empty());
  EXPECT_EQ(handler->received.back(), "Berlin") << "Return in the list commits when it closes";
}

TEST_F(VTextDropDownEditTest, TheTemplateFilterRestrictsTheTyping) {
  VTextDropDown* d = Make(-1);
  ASSERT_NE(d->GetInputFilter(), nullptr);
  Focus(*d);
  SelectAll();
  // The filter drops the letter and keeps the sign and the digits, so -1a2 arrives as -12.
  Type("-1a2");
  Return();
  EXPECT_EQ(Value(), "-12");
}

}  // namespace
