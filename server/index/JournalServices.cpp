/*
 * Keeps one table of journal routines, filled with do-nothing defaults from the start; installing
 * sets every slot, a null routine putting its default back, so callers of GetJournalServices can
 * call a slot without testing it for null.
 */
#include "server/index/JournalServices.h"

#include "server/index/ServiceSlots.h"

namespace {

bool No() { return false; }
int16_t NotWritten(int16_t, int16_t, int32_t, const void*, int32_t) { return 0; }
void NoActions(bool) {}
void NoMark() {}

JournalServices gServices{No, No, No, NotWritten, NoActions, NoMark};

}  // namespace

void InstallJournalServices(const JournalServices& services) {
  TakeService(gServices.isOn, services.isOn, No);
  TakeService(gServices.isBusy, services.isBusy, No);
  TakeService(gServices.isSwitching, services.isSwitching, No);
  TakeService(gServices.writeOperation, services.writeOperation, NotWritten);
  TakeService(gServices.flushProcessActions, services.flushProcessActions, NoActions);
  TakeService(gServices.releaseDataChangeMark, services.releaseDataChangeMark, NoMark);
}

const JournalServices& GetJournalServices() { return gServices; }
