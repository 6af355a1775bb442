// VKeyboardManager: the settings travel through the call-back with four selectors, passed negated:
// the settings block (598) and its disposal (599), the settings object read from the file (591)
// and the storing of the newer form (592). The block or object is in the block's handle field and
// the status in its error field. Without an engine every selector answers -1, so the defaults stay
// and nothing is stored.
#include "toolbox/system/VKeyboardManager.h"

#include <cstdio>
#include <cstring>

#include "platform/host/HostKeyboard.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/VEngine.h"

namespace {

EngineBlock CallEngine(int16_t selector, intptr_t handle = 0) {
  EngineBlock block;
  block.handle = handle;
  VEngine::GetCallBack()(int16_t(-selector), &block);
  return block;
}

int32_t DefaultLocale() {
  VIntlMgr* manager = GetIntlManager(0);
  if (!manager) return kIntlDefaultLocale;
  int32_t lcid = manager->GetLCID();
  manager->Release();
  return lcid;
}

}  // namespace

VKeyboardManager::~VKeyboardManager() = default;

bool VKeyboardManager::SwitchKeyboard(int32_t lcid, int16_t) {
  if (lcid == fCurrentLocale) return true;
  const int32_t layoutLocale = lcid == 0 || lcid == kIntlUserDefaultLocale ? DefaultLocale() : lcid;
  char name[16];
  std::snprintf(name, sizeof name, "%08X", uint32_t(layoutLocale));
  // The input method's native mode that Windows set next has no counterpart here.
  LoadKeyboardLayoutA(name, KLF_ACTIVATE | KLF_SUBSTITUTE_OK | KLF_REPLACELANG);
  fCurrentLocale = lcid;
  return true;
}

void VKeyboardManager::LoadSettings() {
  fSettings = std::make_unique<VKeyboardSettingsV2>();
  EngineBlock answer = CallEngine(kSelKeyboardSettingsBlock);
  auto* block = reinterpret_cast<TbHandle>(answer.handle);
  if (answer.error != 0) {
    EngineBlock found = CallEngine(kSelKeyboardSettingsObject);
    std::unique_ptr<VKeyboardSettings> settings(reinterpret_cast<VKeyboardSettings*>(found.handle));
    if (settings) {
      fSettings->LoadFromObject(*settings);
      if (fSettings->fMappings.GetCount() == 0) SaveSettings(true);
    }
    return;
  }
  if (!block) return;
  fSettings->LoadFromBlock(block);
  KeyboardSettingsBlock head{};
  if (*block && TbGetHandleSize(block) >= int32_t(sizeof head)) std::memcpy(&head, *block, sizeof head);
  if (head.version == -1) SaveSettings(true);
  fKeyboardSync = fSettings->fKeyboardSync;
  CallEngine(kSelDisposeKeyboardSettingsBlock, answer.handle);
}

void VKeyboardManager::SaveSettings(bool store) {
  if (!fSettings) fSettings = std::make_unique<VKeyboardSettingsV2>();
  if (store) CallEngine(kSelSaveKeyboardSettings, reinterpret_cast<intptr_t>(fSettings.get()));
}
