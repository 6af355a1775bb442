/*
 * Follows copy and paste from injected keystrokes to the clipboard and back. Events go from the
 * queue through the editing task to the window and on to the field with the focus, which matches
 * them against the shortcuts. A match looks up the command and, when it is enabled, sends its
 * number up to the task, which works on the sending field and the clipboard. The fixture holds the
 * shortcuts and the task, so the window must be deleted before the fixture is taken down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbScrap.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VClipScrap.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VShortcut.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// The same number names the shortcut's target, the command that is looked up and the message that
// is sent, so all three must agree.
constexpr int32_t kCopy = 4;
constexpr int32_t kPaste = 5;

std::string Ansi(const VString* text) {
  if (!text) return "";
  char buffer[256] = {};
  text->ToCString(buffer, sizeof buffer, kCharSetAnsi);
  return buffer;
}

// A field of text: a press gives it the focus, typed characters are appended, and a keystroke that
// matches one of the shortcuts sends its command up the chain when the command is enabled.
class TextField : public VFrame {
 public:
  // The shortcuts are borrowed from the fixture. The text starts out empty but set, because
  // HandleKey and the copy command use it without a null check.
  TextField(VFrame* parent, const VShape* shape, const std::vector<VShortcut*>* shortcuts)
      : VFrame(parent, shape), fShortcuts(shortcuts) {
    SetEnabled(true);
    VStr<1> empty;
    SetText(empty);
  }
  bool MouseDown(VClic&) override { return RequestFocus(); }
  // Shortcuts come before typing, and a match uses up the key even when its command is disabled;
  // otherwise Command-V with paste disabled would type a "v". Keys without a character are passed
  // on.
  int16_t HandleKey(VKeySwitch& key) override {
    for (VShortcut* shortcut : *fShortcuts) {
      if (!shortcut->Matches(key)) continue;
      VCommand* command = GetCommand(shortcut->GetCommand());
      if (command && command->IsEnabled()) SendMessage(this, shortcut->GetCommand(), 0);
      return kKeyHandled;
    }
    if (key.GetCharacter() == 0) return kKeyNotHandled;
    GetText()->AppendUniChar(key.GetCharacter());
    return kKeyHandled;
  }

 private:
  const std::vector<VShortcut*>* fShortcuts;
};

// The task that owns the window runs copy and paste on the focus frame and the clipboard.
class EditingTask : public RecordingTask {
 public:
  EditingTask() : fCopy(kCopy), fPaste(kPaste) {}
  VCommand* GetCommand(int32_t number) override {
    if (number == kCopy) return &fCopy;
    if (number == kPaste) return &fPaste;
    return nullptr;
  }
  // The sender is treated as a frame, which holds for copy and paste because a TextField sends
  // them in its own name. Other codes are recorded and leave the pointer unused.
  intptr_t HandleMessage(VObject* sender, int32_t code, intptr_t parameter) override {
    RecordingTask::HandleMessage(sender, code, parameter);
    auto* field = static_cast<VFrame*>(sender);
    if (code == kCopy) {
      clipboard.Clear();
      clipboard.PutText(*field->GetText());
    } else if (code == kPaste) {
      VText pasted;
      // Paste replaces the whole text of the field. When the clipboard yields no text, the field
      // keeps what it has.
      if (clipboard.GetTextInto(pasted)) field->SetText(pasted);
    }
    return 1;
  }
  VCommand& Paste() { return fPaste; }
  VClipScrap clipboard;

 private:
  VCommand fCopy;
  VCommand fPaste;
};

class WindowCommands : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    // The scrap is shared beyond this fixture, so it is emptied before and after: no text comes in
    // from another test or stays behind.
    TbZeroScrap();
    shortcuts.push_back(new VShortcut(kCopy, 'C', true, false, false, 0));
    shortcuts.push_back(new VShortcut(kPaste, 'V', true, false, false, 0));
    // Adds the flag to the modifiers that the constructor set instead of replacing them.
    for (VShortcut* s : shortcuts) s->SetModifiers(uint8_t(s->GetModifiers() | kKeyCommandMatters));
  }
  void TearDown() override {
    for (VShortcut* s : shortcuts) delete s;
    TbZeroScrap();
    WindowScreen::TearDown();
  }
  std::vector<VShortcut*> shortcuts;
  EditingTask editing;
};

TEST_F(WindowCommands, TypedTextIsCopiedAndPastedThroughTheShortcutsAndTheClipboard) {
  // Owned by the editing task and not by the fixture's own, so commands sent up from the fields
  // end there.
  auto* window = new VWindow(&editing, kWindowDocument, true, true, true);
  window->SetPosition(50, 60, kRedrawLater);
  window->SetSize(300, 200, kRedrawLater);
  window->SetVisible(true);
  const VRect topPlace(10, 10, 200, 24);
  const VRect bottomPlace(10, 60, 200, 24);
  auto* top = new TextField(window, &topPlace, &shortcuts);
  auto* bottom = new TextField(window, &bottomPlace, &shortcuts);
  auto deliver = [this] {
    TbEventRecord event{};
    // Ends when the queue is empty; the limit of 100 events keeps a queue that never runs dry from
    // hanging the test.
    for (int guard = 0; guard < 100 && TbGetNextEvent(kTbEveryEvent, &event); ++guard) DeliverTaskEvent(&editing, event);
  };
  auto click = [&](int16_t x, int16_t y) {
    DisplayInjectMouseDown({.v = y, .h = x});
    DisplayInjectMouseUp({.v = y, .h = x});
    deliver();
  };
  auto type = [&](uint8_t c, uint8_t keyCode, uint16_t modifiers = 0) {
    DisplayInjectKeyDown(c, keyCode, modifiers);
    deliver();
  };
  // In the window this is 20,20, inside the top field, which spans 10 to 210 across and 10 to 34
  // down.
  click(50 + 20, 60 + 20);
  EXPECT_EQ(window->GetFocusFrame(), top) << "the press gave the field the focus";
  type('h', 4);
  type('i', 34);
  EXPECT_EQ(Ansi(top->GetText()), "hi");
  type('c', 8, kTbCmdKey);
  ASSERT_EQ(editing.codes.size(), 1u);
  EXPECT_EQ(editing.codes[0], kCopy) << "the command climbed from the field through the window to its task";
  // GetText hands over a string that the caller must delete.
  const std::unique_ptr<VString> copied(editing.clipboard.GetText());
  EXPECT_EQ(Ansi(copied.get()), "hi");
  type('\t', 48);
  EXPECT_EQ(window->GetFocusFrame(), bottom) << "Tab moved the focus";
  type('v', 9, kTbCmdKey);
  EXPECT_EQ(Ansi(bottom->GetText()), "hi");
  editing.Paste().SetEnabled(false, kRedrawLater);
  click(50 + 20, 60 + 70);
  // The extra character makes the next check tell: a paste that still ran would set the text back
  // to "hi".
  type('!', 18, kTbShiftKey);
  type('v', 9, kTbCmdKey);
  EXPECT_EQ(Ansi(bottom->GetText()), "hi!") << "a disabled command does nothing";
  // Still the copy and the first paste; the disabled one sent no message.
  EXPECT_EQ(editing.codes.size(), 2u);
  delete window;
}

}  // namespace
