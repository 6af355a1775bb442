#include "language/callback/VFloaterTask.h"

#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VFrame.h"

namespace {

constexpr int32_t kFloaterStack = 16000;
constexpr uint32_t kFloaterSleep = 10;  // ticks

// The owner's title; an owner without one gives an empty name.
VStr<255> TitleOf(const VFrame* owner) {
  VStr<255> title;
  if (owner && owner->GetText()) title.AssignString(*owner->GetText());
  return title;
}

}  // namespace

VFloaterTask::VFloaterTask(VFrame* owner) : VTask(owner, TitleOf(owner), kFloaterStack, true) {
  SetSleepTime(kFloaterSleep);
}
