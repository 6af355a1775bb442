/*
 * Lays out the shortcut row's composite editor and turns a packed shortcut value into text. The
 * editor carries one command and its button another; a resize goes through the base class first
 * and then places the button again from the new size, and enabling passes on to the button. The
 * names of modifiers and special keys come from a string list in the program's resources.
 */
#include "design/formobjects/PropertyEditors.h"

#include <algorithm>

#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/KeyCodes.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VPushButton.h"

namespace {

constexpr int16_t kKeyNames = 9000;
enum : int16_t { kCommandName = 2, kOptionName = 3, kShiftName = 4 };
constexpr uint32_t kCommandBit = 0x100, kShiftBit = 0x200, kOptionBit = 0x800;

VPushButton* MakeEllipsisButton(VFrame* parent, VPainter* painter, int32_t command) {
  VStr<8> title;
  title.FromCString("...", kCharSetMac);
  auto* button = new VPushButton(parent, painter, nullptr, &title, command);
  button->SetVisible(true);
  return button;
}

std::string KeyName(int16_t item) {
  VStr<255> name;
  // Without a program resource file the name stays empty.
  if (VResourceFile* file = ProgramResourceFile()) file->GetIndString(name, kKeyNames, item);
  char buffer[256] = {};
  name.ToCString(buffer, sizeof buffer, kCharSetMac);
  return buffer;
}

}  // namespace

KeySwitchEditor::KeySwitchEditor(VFrame* parent, VPainter* painter, int32_t command, int32_t buttonCommand)
    : VControl(parent, command) {
  fButton = MakeEllipsisButton(this, painter, buttonCommand);
  Layout();
}

void KeySwitchEditor::Layout() {
  if (fButton) {
    // The button keeps to the right edge: an editor 100 wide puts it at 84. Below 16 the position
    // stops at 0, and the height never drops under 1.
    fButton->SetPosition(std::max<int32_t>(GetWidth() - kEditorButtonWidth, 0), 0, kRedrawNone);
    fButton->SetSize(kEditorButtonWidth, std::max<int32_t>(GetHeight(), 1), kRedrawNone);
  }
}

void KeySwitchEditor::SetSize(int32_t width, int32_t height, int16_t mode) {
  VControl::SetSize(width, height, mode);
  Layout();
}

void KeySwitchEditor::SetEnabled(bool enabled) {
  VControl::SetEnabled(enabled);
  if (fButton) fButton->SetEnabled(enabled);
}

std::string ShortcutText(int32_t value) {
  if (value == 0) return {};
  const uint32_t v = uint32_t(value);
  std::string text;
  auto add = [&](const std::string& part) {
    if (!text.empty()) text += '+';
    text += part;
  };
  if (v & kCommandBit) add(KeyName(kCommandName));
  if (v & kOptionBit) add(KeyName(kOptionName));
  if (v & kShiftBit) add(KeyName(kShiftName));
  const uint8_t virtualKey = uint8_t(v >> 24), character = uint8_t(v >> 16);
  // A named key wins over its character. Virtual key code 0 counts as no key, so 0x00410300 falls
  // through to the character and reads as names 2 and 4 and then " A", joined by plus signs. A
  // character below 32 is written as a number, 13 as "\13".
  if (const int16_t item = ExtendedCharToKeyNumber(MacKeyToExtendedChar(virtualKey)); item && virtualKey) {
    add(KeyName(item));
  } else if (character != 0) {
    if (character < 32) add("\\" + std::to_string(character));
    else add(std::string(" ") + char(character));
  }
  return text;
}
