// VShortcut: the names of keys and modifiers come from the toolbox's string list 9000.
#include "toolbox/views/VShortcut.h"

#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/KeyCodes.h"
#include "toolbox/values/VStrInMem.h"

namespace {

enum : int16_t {
  kCtrlName = 2,
  kAltName = 3,
  kShiftName = 4,
};

constexpr int16_t kFirstPadDigit = 128;
constexpr int16_t kLastPadDigit = 137;

// The buffer takes the longest Pascal string, a length byte and 255 characters.
void AppendName(VString& text, int16_t item) {
  unsigned char name[256];
  GetIndexedString(name, kKeyNamesList, item);
  text.AppendPString(name, kCharSetMac);
}

}  // namespace

VShortcut::VShortcut(int32_t command, int16_t keyType, bool commandKey, bool option, bool shift, int32_t value)
    : VKeySwitch(0, keyType, commandKey, option, shift), fCommand(command), fValue(value) {}

// Named keys are looked up first, then the pad digits: key 130 gives "2", as 130 - 128 = 2. What
// is left is taken as one character in the Mac character set.
void VShortcut::GetKeyText(VString& text) const {
  text.Empty();
  text.SetNull(false);
  const int16_t keyType = GetKeyType();
  if (const int16_t item = ExtendedCharToKeyNumber(keyType)) {
    AppendName(text, item);
  } else if (keyType >= kFirstPadDigit && keyType <= kLastPadDigit) {
    text.AppendUniChar(char16_t(u'0' + keyType - kFirstPadDigit));
  } else {
    text.AppendChar(char(keyType), kCharSetMac);
  }
}

void VShortcut::GetShortcutText(VString& text) const {
  text.Empty();
  text.SetNull(false);
  // A modifier that is not set yields 0, which the loop skips, so the order here is the order in
  // the text.
  const int16_t names[] = {int16_t(IsCommand() ? kCtrlName : 0), int16_t(IsOption() ? kAltName : 0),
                           int16_t(IsShift() ? kShiftName : 0)};
  for (int16_t item : names) {
    if (!item) continue;
    AppendName(text, item);
    text.AppendUniChar(u'+');
  }
  // GetKeyText empties the string it is given, so the key needs a string of its own or the
  // modifiers would be lost.
  VStr<80> key;
  GetKeyText(key);
  text.AppendString(key);
}
