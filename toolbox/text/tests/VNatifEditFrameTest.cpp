// The edit boxes' editor over its text-edit frame, driven through a real edit box on the headless
// screen: what the Edit menu can do at each state, Clear and Undo, Return in one and several lines,
// the pixels of the typed text; then a table of filters and masks with typed key sequences, their
// texts and the answers of the last key.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "toolbox/text/VCompositeInputFilter.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/text/VInputFilter.h"
#include "toolbox/text/VNatifEditFrame.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VEditBox.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

enum : uint8_t { kCodeBackspace = 51, kCodeDelete = 0x75, kCodeLeft = 0x7B, kCodeRight = 0x7C, kCodeReturn = 36 };
// Command numbers go to SendMessage, while GetEditState answers with bits: command n has the bit 1
// << (n - 1), so kCut, 3, shows as 4 and kSelectAll, 7, as 64.
enum : int32_t { kUndo = 1, kCut = 3, kCopy = 4, kPaste = 5, kClear = 6, kSelectAll = 7 };

// SetUp makes one view and one command for each test; Editor then puts a focused box over them and
// hands back the editor that the box hosts. Editor has to run before anything that uses box.
class VNatifEditFrameTest : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    const VRect place(0, 0, 400, 300);
    view = new CommandHost(host, &place);
    command = view->Add(70, "Field");
  }
  // A focused box whose command holds the value, with the filter given (owned by the box).
  VNatifEditFrame* Editor(const char* value, VInputFilter* filter = nullptr) {
    // The command gets its value before the box exists, so the box opens with it; Undo later goes
    // back to this same value.
    command->SetText(nullptr, Words(value), kRedrawNone);
    // The 970 here must match the number given to the VEditBox constructor, and the leading 70
    // matches the command added in SetUp.
    AddTemplate(TbFourCC("XEDT"), 970, TemplateBytes().Long(70).Long(20).Long(20).Long(220).Long(24).Text("", 32).Short(0).Short(0));
    box = new VEditBox(view, nullptr, Templates(), 970, 0);
    // The filter goes in before the click, so it is already in place when the box takes the focus
    // and its editor is asked for.
    box->SetInputFilter(filter);
    const DisplayPoint at = At(*box, 10, 10);
    Click(at.h, at.v);
    auto* editor = dynamic_cast<VNatifEditFrame*>(box->GetEditor());
    // A fatal ASSERT cannot be used in a function that returns a value, so a null editor is still
    // returned and each test has to check it before use.
    EXPECT_NE(editor, nullptr) << "the box hosts the text-edit frame's editor";
    return editor;
  }
  // The text as the editor holds it, with a mask's fixed characters and placeholders: a filled
  // phone mask gives "(555) 123-4567".
  static std::string Raw(VNatifEditFrame* editor) {
    VStr<255> text;
    editor->GetHolderText(text);
    return Utf8Of(text);
  }
  // The text read through the filter, without the mask's fixed characters: the same phone number
  // gives "5551234567". Places not yet filled still come out as underscores.
  static std::string Shown(VNatifEditFrame* editor) {
    VStr<255> text;
    editor->GetText(text);
    return Utf8Of(text);
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) Key(uint8_t(*p), 0);
  }
  // Counts from the screen itself, so the caller must redraw and Deliver first. A rim of two
  // pixels on each side is left out.
  int DarkPixels(const VFrame& frame) {
    int dark = 0;
    for (int y = 2; y < frame.GetHeight() - 2; ++y)
      for (int x = 2; x < frame.GetWidth() - 2; ++x) {
        const DisplayPoint at = At(frame, x, y);
        const uint32_t p = DisplayGetScreenPixel(at.h, at.v);
        // All three colour channels must be below 100: 0x636363 counts, 0x646464 and pure red do
        // not.
        if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) ++dark;
      }
    return dark;
  }
  CommandHost* view = nullptr;
  VCommand* command = nullptr;
  VEditBox* box = nullptr;
};

TEST_F(VNatifEditFrameTest, TheEditMenuStateFollowsTheTextTheSelectionAndTheChanges) {
  VNatifEditFrame* editor = Editor("");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetEditState(), 16) << "an empty frame can only paste";
  editor->SetText(Words("abc"));
  // SetText may leave the frame marked as changed; clearing the mark keeps the undo bit, 1, out of
  // the exact states compared next.
  editor->SetModified(false);
  editor->SetSelection(3, 3);
  EXPECT_EQ(editor->GetEditState(), 16 | 32 | 64) << "a caret in a text: paste, clear, select all";
  editor->SelectAll();
  EXPECT_EQ(editor->GetEditState(), 4 | 8 | 16 | 32) << "all selected: no select all";
  Key(0, kCodeRight);
  EXPECT_TRUE(editor->IsModified()) << "even a caret move marks the frame changed";
  EXPECT_EQ(editor->GetEditState() & 1, 1) << "a change makes undo possible";
}

TEST_F(VNatifEditFrameTest, ClearEmptiesTheWholeTextAndUndoPutsTheCommittedValueBack) {
  VNatifEditFrame* editor = Editor("committed");
  ASSERT_NE(editor, nullptr);
  editor->SetSelection(2, 4);
  EXPECT_EQ(box->SendMessage(nullptr, kClear, 0), 1);
  EXPECT_EQ(Raw(editor), "") << "Clear with a partial selection still empties all";
  EXPECT_TRUE(editor->IsModified());
  Type("new");
  EXPECT_EQ(Raw(editor), "new");
  EXPECT_EQ(box->SendMessage(nullptr, kUndo, 0), 1);
  EXPECT_EQ(Raw(editor), "committed") << "undo restores the command's value";
  EXPECT_FALSE(editor->IsModified());
  // Undo has put nine letters back. The cut empties the frame, so the two pastes that follow, each
  // going in at the caret, give the word twice.
  editor->SelectAll();
  box->SendMessage(nullptr, kCut, 0);
  EXPECT_EQ(Raw(editor), "");
  box->SendMessage(nullptr, kPaste, 0);
  box->SendMessage(nullptr, kPaste, 0);
  EXPECT_EQ(Raw(editor), "committedcommitted") << "cut and paste through the scrap";
  Key('a', 0, kDisplayCmdKey);
  box->SendMessage(nullptr, kCopy, 0);
  EXPECT_EQ(editor->GetEditState() & (4 | 8), 4 | 8) << "the Select All shortcut selected the text";
  // Dropping the selection first makes the last check depend on the command and not on the
  // shortcut's earlier selection.
  editor->SetSelection(0, 0);
  EXPECT_EQ(box->SendMessage(nullptr, kSelectAll, 0), 1);
  EXPECT_EQ(editor->GetEditState() & 64, 0) << "Select All selected it all again";
}

TEST_F(VNatifEditFrameTest, ReturnIsTheBoxesUnlessTheFrameTakesSeveralLines) {
  VNatifEditFrame* editor = Editor("one");
  ASSERT_NE(editor, nullptr);
  editor->SetSelection(3, 3);
  // The first argument is the character and the second a key number; keys that type nothing have
  // character 0. HandleKey is called directly so that its answer can be checked.
  VKeySwitch tab(0, 9, false, false, false), up(0, 144, false, false, false), enter(0, 152, false, false, false);
  EXPECT_EQ(editor->HandleKey(tab), kKeyNotHandled);
  EXPECT_EQ(editor->HandleKey(up), kKeyNotHandled);
  VKeySwitch ret(0, 13, false, false, false);
  EXPECT_EQ(editor->HandleKey(ret), kKeyHandled) << "consumed for the box, which commits";
  EXPECT_EQ(editor->HandleKey(enter), kKeyHandled);
  EXPECT_EQ(Raw(editor), "one") << "neither typed into a one-line frame";
  EXPECT_FALSE(editor->IsModified());
  // Return answers kKeyHandled in both modes, so only the line count below tells a typed Return
  // from one consumed for the box.
  editor->SetAcceptsReturn(true);
  EXPECT_EQ(editor->HandleKey(ret), kKeyHandled);
  VKeySwitch t(u't', 0, false, false, false);
  editor->HandleKey(t);
  EXPECT_EQ(editor->GetTextHolder()->GetLineCount(), 2) << "Return broke the line";
  VKeySwitch shortcut(u'q', 0, true, false, false);
  EXPECT_EQ(editor->HandleKey(shortcut), kKeyNotHandled) << "a command key is never typed";
}

TEST_F(VNatifEditFrameTest, TheTypedTextIsDrawnInTheBox) {
  VNatifEditFrame* editor = Editor("");
  ASSERT_NE(editor, nullptr);
  box->Invalidate(kRedrawNow);
  Deliver();
  // Whatever is already dark in the empty editor is counted first, so that only the increase is
  // credited to the letters.
  const int before = DarkPixels(*editor);
  Type("WWWW");
  box->Invalidate(kRedrawNow);
  Deliver();
  EXPECT_GT(DarkPixels(*editor), before + 20) << "the letters darken the editor";
}

// Each case types keys into a focused box with its filter; "<" is Left, ">" Right, "\b" Back
// Space, "\x7f" Del. The editor's raw text, the text read through the filter and the last answer.
struct FilterCase {
  const char* name;
  // A function and not a filter, because the box owns its filter: each case needs a new one, made
  // just before its box.
  std::function<VInputFilter*()> make;
  const char* start;
  const char* keys;
  const char* raw;
  const char* read;
  int16_t lastAnswer;
};

TEST_F(VNatifEditFrameTest, FiltersAndMasksJudgeEachTypedKey) {
  // Refused keys leave the text alone and typing goes on: "-12a-3" loses the letter and the second
  // minus and ends as "-123". In "bad gag" the space and both g's fall outside a to f, which
  // leaves "bada" and a refusal as the last answer.
  const FilterCase cases[] = {
      {"integer", [] { return new VIntegerInputFilter; }, "", "-12a-3", "-123", "-123", kKeyHandled},
      {"integer refuses", [] { return new VIntegerInputFilter; }, "", "5x", "5", "5", kKeyNotHandled},
      {"positive", [] { return new VPositiveIntegerInputFilter; }, "", "-42", "42", "42", kKeyHandled},
      {"real", [] { return new VRealInputFilter; }, "", ".0.5.", "0.5.", "0.5.", kKeyHandled},
      {"positive real", [] { return new VPositiveRealInputFilter; }, "", "-7.25", "7.25", "7.25", kKeyHandled},
      {"range", [] { return new VRangeInputFilter(u'a', u'f'); }, "", "bad gag", "bada", "bada", kKeyNotHandled},
      {"range arrows", [] { return new VRangeInputFilter(u'0', u'1'); }, "", "10<<0", "010", "010", kKeyHandled},
      {"phone", [] { return new VCompositeInputFilter(u"(###) ###-####"); }, "", "5551234567",
       "(555) 123-4567", "5551234567", kKeyFocusNext},
      {"phone digits only", [] { return new VCompositeInputFilter(u"&9(###) ###"); }, "", "5x5", "(55_) ___", "55____",
       kKeyHandled},
      {"mask left at start", [] { return new VCompositeInputFilter(u"(##)"); }, "12", "<", "(12)", "12",
       kKeyFocusPrevious},
      {"mask right then back space", [] { return new VCompositeInputFilter(u"##-##"); }, "1234", ">>\b", "12-_4", "12_4",
       kKeyHandled},
      {"mask del", [] { return new VCompositeInputFilter(u"###"); }, "abc", "\x7f", "a_c", "a_c", kKeyHandled},
      {"mask del at end", [] { return new VCompositeInputFilter(u"##"); }, "ab", ">\x7f", "ab", "ab", kKeyNotHandled},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    VNatifEditFrame* editor = Editor(c.start, c.make());
    ASSERT_NE(editor, nullptr);
    editor->SetText(Words(c.start));  // a mask selects its first typed position
    if (!dynamic_cast<VCompositeInputFilter*>(box->GetInputFilter()))
      editor->SetSelection(int32_t(strlen(c.start)), int32_t(strlen(c.start)));
    int16_t last = kKeyHandled;
    for (const char* p = c.keys; *p; ++p) {
      const char k = *p;
      // The four marker characters become character 0 with a key number, so "<" is sent as (0,
      // 142); other characters go as themselves with key number 0.
      VKeySwitch key(k == '<' || k == '>' || k == '\b' || k == '\x7f' ? 0 : char16_t(k),
                     k == '<' ? 142 : k == '>' ? 143 : k == '\b' ? 149 : k == '\x7f' ? 150 : 0, false, false, false);
      // Only the answer to the final key survives the loop, so refusals earlier in the sequence
      // show in the text alone.
      last = editor->HandleKey(key);
    }
    EXPECT_EQ(Raw(editor), c.raw);
    EXPECT_EQ(Shown(editor), c.read);
    EXPECT_EQ(last, c.lastAnswer);
    // The box gives up the focus before it is deleted, so the focus does not stay on a destroyed
    // box when the next case builds its own in the same view.
    box->LoseFocus(nullptr);
    delete box;
    box = nullptr;
  }
}

}  // namespace
