#include "toolbox/graphics/LookSetting.h"

#include "platform/porting/TbMemory.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

constexpr int8_t kLookDeferred = -1;
constexpr int8_t kLookRelief = 2;
constexpr int8_t kLookReliefToo = 3;

TbHandle gLookSetting = nullptr;
bool gProgramRelief = false;
int16_t gProgramMode = 0;

bool HasLook() { return gLookSetting && *gLookSetting && TbGetHandleSize(gLookSetting) >= 1; }
int8_t LookValue() { return int8_t(**gLookSetting); }

bool ProcessIsModal() {
  return gCurrentTaskUser && (gCurrentTaskUser->fModalFlags[0] || gCurrentTaskUser->fModalFlags[1]);
}

bool ReliefLook() { return !(gProgramMode != 0 && ProcessIsModal()); }

}  // namespace

void SetLookSettingHandle(TbHandle look) { gLookSetting = look; }

TbHandle GetLookSettingHandle() { return gLookSetting; }

void SetProgramReliefFlag(bool on) { gProgramRelief = on; }

void SetProgramModeWord(int16_t mode) { gProgramMode = mode; }

bool LookIsNotPlain() { return !HasLook() || LookValue() != 0; }

bool LookDrawsRelief() {
  if (!HasLook()) return gProgramRelief;
  switch (LookValue()) {
    case kLookDeferred:
      return gProgramRelief && ReliefLook();
    case kLookRelief:
    case kLookReliefToo:
      return ReliefLook();
    default:
      return false;
  }
}
