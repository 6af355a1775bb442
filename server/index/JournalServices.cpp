#include "server/index/JournalServices.h"

namespace {

bool No() { return false; }
int16_t NotWritten(int16_t, int16_t, int32_t, const void*, int32_t) { return 0; }
void NoActions(bool) {}
void NoMark() {}

JournalServices gServices{No, No, No, NotWritten, NoActions, NoMark};

}  // namespace

void InstallJournalServices(const JournalServices& services) {
  gServices.isOn = services.isOn ? services.isOn : No;
  gServices.isBusy = services.isBusy ? services.isBusy : No;
  gServices.isSwitching = services.isSwitching ? services.isSwitching : No;
  gServices.writeOperation = services.writeOperation ? services.writeOperation : NotWritten;
  gServices.flushProcessActions = services.flushProcessActions ? services.flushProcessActions : NoActions;
  gServices.releaseDataChangeMark = services.releaseDataChangeMark ? services.releaseDataChangeMark : NoMark;
}

const JournalServices& GetJournalServices() { return gServices; }
