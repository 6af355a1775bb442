// VKeyboardManager: switches the keyboard to the layout of a locale when the international manager
// root makes that locale's manager current (form objects and the language switch to the locale of
// what is typed into, and back to the default one with LCID 0), and holds the user's keyboard
// settings, which the engine side of the call-back reads and writes.
#pragma once

#include <cstdint>
#include <memory>

#include "toolbox/system/KeyboardSettings.h"
#include "toolbox/values/VObject.h"

class VKeyboardManager : public VObject {
 public:
  VKeyboardManager() = default;
  ~VKeyboardManager() override;
  VKeyboardManager(const VKeyboardManager&) = delete;
  VKeyboardManager& operator=(const VKeyboardManager&) = delete;

  // Loads the locale's keyboard layout (the default manager's for 0 and -2) unless that locale was
  // the last one switched to; the flag is not used. Always true: a layout that cannot be loaded
  // leaves the keyboard as it was, and the locale still counts as the last one.
  bool SwitchKeyboard(int32_t lcid, int16_t flag);
  // Reads the settings from the engine: its block form first, else its settings object; settings
  // found without a mapping, or in a block marked -1, are stored back in the newer form.
  void LoadSettings();
  // Makes default settings when there are none; with the flag, hands them to the engine to store.
  void SaveSettings(bool store);

  VKeyboardSettingsV2* GetSettings() const { return fSettings.get(); }
  int32_t GetKeyboardSync() const { return fKeyboardSync; }
  int32_t GetCurrentKeyboardLocale() const { return fCurrentLocale; }

 private:
  static constexpr int32_t kNoLocaleYet = -3;  // no switch has happened: the first one loads

  int32_t fKeyboardSync = -1;
  int32_t fCurrentLocale = kNoLocaleYet;
  std::unique_ptr<VKeyboardSettingsV2> fSettings;
};
