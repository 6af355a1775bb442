/*
 * Decides whether lines get relief from the look handle, the relief flag and the mode word in the
 * graphics state, together with the current task's modal flags. The setters only store; the handle
 * is read afresh at each question, so a changed resource byte counts at once.
 */
#include "toolbox/graphics/LookSetting.h"

#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GraphicsState.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

constexpr int8_t kLookDeferred = -1;
constexpr int8_t kLookRelief = 2;
constexpr int8_t kLookReliefToo = 3;

GraphicsStartedState& Started() { return CurrentGraphicsState().started; }

bool HasLook() { return Started().lookSetting && *Started().lookSetting && TbGetHandleSize(Started().lookSetting) >= 1; }
// Needs HasLook first, as it dereferences twice; the signed cast turns the byte 0xFF into -1.
int8_t LookValue() { return int8_t(**Started().lookSetting); }

bool ProcessIsModal() {
  return gCurrentTaskUser && (gCurrentTaskUser->fModalFlags[0] || gCurrentTaskUser->fModalFlags[1]);
}

bool ReliefLook() { return !(Started().programMode != 0 && ProcessIsModal()); }

}  // namespace

void SetLookSettingHandle(TbHandle look) { Started().lookSetting = look; }

TbHandle GetLookSettingHandle() { return Started().lookSetting; }

void SetProgramReliefFlag(bool on) { Started().programRelief = on; }

void SetProgramModeWord(int16_t mode) { Started().programMode = mode; }

bool LookIsNotPlain() { return !HasLook() || LookValue() != 0; }

bool LookDrawsRelief() {
  // Without a look the flag alone answers, and modal states are not consulted.
  if (!HasLook()) return Started().programRelief;
  switch (LookValue()) {
    case kLookDeferred:
      return Started().programRelief && ReliefLook();
    case kLookRelief:
    case kLookReliefToo:
      return ReliefLook();
    default:
      return false;
  }
}
