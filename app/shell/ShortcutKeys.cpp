// ShortcutKeys: the page keeps the keys it read, so a capture or a modifier changed replaces only
// that entry.
#include "app/shell/ShortcutKeys.h"

#include <cstring>

#include "app/shell/AppShellState.h"
#include "app/shell/PreferencesDialog.h"
#include "design/formeditor/ShortcutDialog.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogFormServices.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr TbTypeCode kKeysType = TbFourCC("KEYS");
constexpr int16_t kStructureKeysId = -1;
// The place in this table is the modifier's number on the forms less one: vKeyMod1 stands for 256
// and vKeyMod4 for 4096.
constexpr uint16_t kModifierBits[4] = {256, 512, 2048, 4096};

// Ties a key's page variables to its member of ShortcutKeys, so that one loop can show or save
// each key in turn.
struct PageKey {
  const char* keyVariable;
  const char* modifierPrefix;
  ShortcutKey ShortcutKeys::*key;
};
const PageKey kPageKeys[] = {{"keyaccept", "accmod", &ShortcutKeys::accept},
                             {"keycancel", "cmod", &ShortcutKeys::cancel},
                             {"keyaddsub", "addsubmod", &ShortcutKeys::addSubrecord}};
struct KeyButton {
  const char* name;
  ShortcutKey ShortcutKeys::*key;
};
const KeyButton kKeyButtons[] = {{"Btnaccept", &ShortcutKeys::accept},
                                 {"Btncancel", &ShortcutKeys::cancel},
                                 {"Btnaddsub", &ShortcutKeys::addSubrecord}};
constexpr char kGetKeysForm[] = "GetKeys";
// The sum of the four bits above, 256 + 512 + 2048 + 4096 = 6912; other modifier bits of an event
// are dropped at capture.
constexpr uint16_t kAllModifiers = 0x1B00;
constexpr uint32_t kCaptureSleepTicks = 5;

void ShowCapturedKey(DialogContext* c, const ShortcutKey& key) {
  RetainDialog(c);
  // A key with neither character nor code is shown as empty text, where ShortcutKeyText would give
  // "Key 0".
  SetDialogVariableString(c, "vKey", key.character == 0 && key.keyCode == 0 ? "" : ShortcutKeyText(key));
  for (int n = 0; n < 4; ++n)
    SetDialogVariableLong(c, ("vKeyMod" + std::to_string(n + 1)).c_str(), (key.modifiers & kModifierBits[n]) ? 1 : 0);
  ReleaseDialog(c);
}

// The last character of the object's name as a digit, 0 when it is none.
int LastDigit(const std::string& name) {
  return !name.empty() && name.back() >= '0' && name.back() <= '9' ? name.back() - '0' : 0;
}

// Counts n from 0 while the form's names count from 1: "accmod" and 0 give "accmod1".
std::string ModifierName(const char* prefix, int n) { return prefix + std::to_string(n + 1); }

}  // namespace

// The named control characters come first, then printable characters stand for themselves, and the
// rest is told by key code: character 65 gives "A", character 0 with key code 122 gives "Key 122".
std::string ShortcutKeyText(const ShortcutKey& key) {
  switch (key.character) {
    case 3: return "Enter";
    case 13: return "Return";
    case 27: return "Esc";
    case 9: return "Tab";
    case 8: return "Delete";
    case ' ': return "Space";
    default: break;
  }
  if (key.character > ' ' && key.character < 0x7F) return std::string(1, char(key.character));
  return "Key " + std::to_string(key.keyCode);
}

DialogContext* OpenGetKeysDialog() { return CurrentAppShellState().openGetKeys; }

// Works on a copy of the key and writes it back only after bOK. A form that does not open,
// bCancel, a closed dialog and an abort request all return false with the caller's key unchanged.
bool RunGetKeysDialog(ShortcutKey* key) {
  TbPort* savedPort = nullptr;
  DialogContext* c = OpenPreferencesPageForm(kGetKeysForm, &savedPort);
  if (!c) return false;
  ShortcutKey captured = *key;
  bool accepted = false;
  if (!c->closed) {
    ShowCapturedKey(c, captured);
    // Set only while the loop runs and cleared right after it, so OpenGetKeysDialog does not hand
    // out a dialog that is being closed.
    CurrentAppShellState().openGetKeys = c;
    // The keys are the dialog's to take, so it is stepped here event by event.
    for (bool ended = false; !ended && !c->closed && !gCurrentTaskUser->fAbortRequested;) {
      TbEventRecord event{};
      // When no event comes within the 5 ticks, an idle event is made up, so the dialog is still
      // served while the user does nothing.
      if (!WaitNextProcessEvent(kTbEveryEvent, &event, kCaptureSleepTicks)) event.what = kFormEventIdle;
      if (RouteEventToDialog(&event)) continue;
      // A key event ends here and does not reach DispatchDialogEvent, so Return or Esc is captured
      // as a shortcut instead of working a button.
      if (event.what == kTbKeyDown || event.what == kTbAutoKey) {
        // The low byte of the message is the character and the next one the key code: 0x2441 gives
        // character 0x41 and key code 0x24.
        captured.character = uint8_t(event.message & 0xFF);
        captured.keyCode = uint8_t((event.message >> 8) & 0xFF);
        captured.modifiers = event.modifiers & kAllModifiers;
        ShowCapturedKey(c, captured);
        continue;
      }
      unsigned char object[32] = {0};
      bool done = false;
      DispatchDialogEvent(c, &event, object, &done, nullptr);
      if (!done) continue;
      // The object name is length-prefixed: its first byte is the length, the text follows.
      const std::string name(reinterpret_cast<const char*>(object + 1), object[0]);
      // The digit that ends the name picks the action: 1 to 4 are the modifier boxes, so vKeyMod3
      // sets or clears 2048, and 5 empties the key.
      const int digit = LastDigit(name);
      if (name == "bOK" || name == "bCancel") {
        accepted = name == "bOK";
        ended = true;
      } else if (digit >= 1 && digit <= 4) {
        const uint16_t bit = kModifierBits[digit - 1];
        captured.modifiers = GetDialogVariableLong(c, name.c_str()) != 0 ? (captured.modifiers | bit) : (captured.modifiers & ~bit);
      } else if (digit == 5) {
        // The emptied key can be accepted like any other, which is how a shortcut is removed.
        captured = ShortcutKey{};
        ShowCapturedKey(c, captured);
      }
    }
    CurrentAppShellState().openGetKeys = nullptr;
  }
  ClosePreferencesPageForm(c, savedPort);
  if (accepted) *key = captured;
  return accepted;
}

// The result tells whether the object was one of the key buttons, not whether a key changed: it is
// also true after a cancelled capture, which leaves the keys alone.
bool ShortcutKeyButton(DialogContext* c, ShortcutKeys* keys, const std::string& object) {
  for (const KeyButton& b : kKeyButtons) {
    if (object != b.name) continue;
    ShortcutKey key = keys->*b.key;
    if (RunGetKeysDialog(&key)) {
      key.modifiers &= kShortcutModifierMask;
      keys->*b.key = key;
      RetainDialog(c);
      ShowShortcutKeys(c, *keys);
      ReleaseDialog(c);
    }
    return true;
  }
  return false;
}

void LoadShortcutKeys(DialogContext* c, ShortcutKeys* keys) {
  *keys = ReadShortcutKeys();
  ShowShortcutKeys(c, *keys);
}

void ShowShortcutKeys(DialogContext* c, const ShortcutKeys& shown) {
  const ShortcutKeys* keys = &shown;
  for (const PageKey& p : kPageKeys) {
    const ShortcutKey& key = keys->*p.key;
    unsigned char text[256];
    CopyCStringToPascal(ShortcutKeyText(key).c_str(), text);
    SetDialogVariableText(c, p.keyVariable, text);
    unsigned char name[64];
    CopyCStringToPascal(p.keyVariable, name);
    // The key's text cannot be typed in; a character changes only through the capture dialog,
    // which also supplies the key code.
    SetDialogObjectEnterable(c, name, false);
    for (int n = 0; n < 4; ++n)
      SetDialogVariableLong(c, ModifierName(p.modifierPrefix, n).c_str(), (key.modifiers & kModifierBits[n]) ? 1 : 0);
  }
}

// Only the modifiers are read back from the page; character and key code are already in the keys
// from loading or capture. The caller's keys take the page's modifiers even when the write fails.
int16_t SaveShortcutKeys(DialogContext* c, ShortcutKeys* keys) {
  for (const PageKey& p : kPageKeys) {
    ShortcutKey& key = keys->*p.key;
    // Starting from zero drops a bit whose box was cleared, as well as bits outside the four of
    // the page.
    key.modifiers = 0;
    for (int n = 0; n < 4; ++n)
      if (GetDialogVariableLong(c, ModifierName(p.modifierPrefix, n).c_str()) != 0) key.modifiers |= kModifierBits[n];
  }
  uint16_t w[kShortcutKeyWords];
  ShortcutKeysToWords(*keys, w);
  const int16_t error = WriteResourceData(kKeysType, kStructureKeysId, w, int32_t(sizeof w), true);
  // Data entry takes the new keys only once they are stored, so a failed write leaves the running
  // shortcuts as they were.
  if (error == 0) SetEntryShortcutKeys(*keys);
  return error;
}

void InstallShortcutKeysHooks() {
  InstallHook<ShortcutDialogServices>({.captureShortcut = [](uint8_t* character, uint8_t* keyCode,
                                                             uint16_t* modifiers) {
    // The three values go in as well as out: the dialog opens showing the current shortcut, and
    // they are written only when it is accepted.
    ShortcutKey key{*character, *keyCode, *modifiers};
    if (!RunGetKeysDialog(&key)) return false;
    *character = key.character;
    *keyCode = key.keyCode;
    *modifiers = key.modifiers;
    return true;
  }});
}
