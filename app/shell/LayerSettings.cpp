/*
 * Carries the start-up switches from the settings files into the shell's shared state. The public
 * names are references into that state, so writing through them changes what every reader of the
 * state sees. Each reader function gives every key its own default, so missing files or keys still
 * leave a complete set of values.
 */
#include "app/shell/LayerSettings.h"

#include "app/shell/AppShellState.h"
#include "platform/host/HostIniFile.h"
#include "platform/host/HostStationSettings.h"
#include "platform/porting/TbOptions.h"

// These references are bound once, during static initialisation, to the state that is current
// then.
uint32_t& LayerOptions = CurrentAppShellState().started.LayerOptions;
int16_t& PrintMethod = CurrentAppShellState().started.PrintMethod;
int16_t& PrintClipping = CurrentAppShellState().started.PrintClipping;
DebugSettings& gDebugSettings = CurrentAppShellState().started.debugSettings;
AllSectionFlags& gAllSectionFlags = CurrentAppShellState().started.allSectionFlags;

namespace {

constexpr int16_t kDefaultClipping = 3;
constexpr int16_t kDefaultMethod = 0;
constexpr int16_t kMethodWithoutClipping = 1;

DrawOptions& RememberedOptions() { return CurrentAppShellState().started.drawOptions; }

int32_t DebugSetting(const char* section, const char* key, int32_t defaultValue) {
  return int32_t(GetPrivateProfileIntA(section, key, defaultValue, kDebugSettingsFile));
}

// Changes one bit and keeps the rest, since the layer gives the other bits their own meaning.
void SetBit(uint32_t bit, bool on) { LayerOptions = on ? LayerOptions | bit : LayerOptions & ~bit; }

}  // namespace

void ReadDebugSettings() {
  SetBit(kLayerOptionButtonFaceDialogs, true);
  gDebugSettings.handleExceptions = DebugSetting("TESTING", "HANDLE_EXCEPTIONS", 1) != 0;
  PrintClipping = int16_t(DebugSetting("PRINTING", "Clipping", kDefaultClipping));
  PrintMethod = int16_t(DebugSetting("PRINTING", "Method", kDefaultMethod));
  // Must follow both reads, as it overrides the file's clipping: Clipping=3 with Method=1 ends as
  // clipping 1.
  if (PrintMethod == kMethodWithoutClipping) PrintClipping = 1;
  gDebugSettings.checkHeaps = DebugSetting("TESTING", "CheckHeaps", 0) != 0;
  SetBit(kLayerOptionMdi, DebugSetting("TESTING", "MDI", 1) != 0);
  // The bit is the inverse of the key: DEBUGSTR=0, or no key, sets it.
  SetBit(kLayerOptionNoDebugStrings, DebugSetting("TESTING", "DEBUGSTR", 0) == 0);
  SetBit(kLayerOptionCheckLeaks, DebugSetting("TESTING", "CHECK_LEAKS", 0) != 0);
}

DrawOptions RememberedDrawOptions() { return RememberedOptions(); }

void SetDrawOptionsRemembered(uint32_t mask, uint32_t value) { RememberedOptions() = DrawOptions{mask, value}; }

void ReadAllSectionSettings() {
  struct DibKey {
    const char* key;
    uint32_t value;
  };
  static const DibKey kDibKeys[] = {{"DIB", 0x1400}, {"DIB16", 0x1000}, {"DIB8", 0x400}};
  SetDrawOptionsRemembered(kDrawOptionsDefault, kDrawOptionsDefault);
  // Later keys replace earlier ones: with DIB=1 and DIB8=1 the value kept is 0x400, under the mask
  // 0x1400.
  for (const DibKey& k : kDibKeys)
    if (ReadAllSetting(k.key, 0) != 0) SetDrawOptionsRemembered(kDrawOptionsDibMask, k.value);
  gAllSectionFlags.clipPrintLayout = ReadAllSetting("ClipPrintLayout", 1) != 0;
  gAllSectionFlags.printEps = ReadAllSetting("PrintEPS", 1) != 0;
  TbLayerOption(kLayerOptionPostScriptDontErase, ReadAllSetting("PostScriptDontErase", 0));
}
