#include "server/engine/EngineMessageServices.h"

#include "server/index/ServiceSlots.h"

namespace {

void NoEngineError(int16_t, int16_t) {}
void NoDatabaseMessage(int16_t, int16_t, int16_t, int32_t) {}
void NoAlert(const unsigned char*) {}
void NoDialog(const unsigned char*, int16_t) {}
void NoGaugeOpen(int16_t) {}
void NoGaugeSet(int32_t, int32_t) {}
void NoGaugeClose() {}
void NoEvent(uint32_t, int32_t) {}

EngineMessageServices gServices{NoEngineError, NoDatabaseMessage, NoAlert,     NoDialog,
                                NoGaugeOpen,   NoGaugeSet,        NoGaugeClose, NoEvent};


}  // namespace

void InstallEngineMessageServices(const EngineMessageServices& s) {
  TakeService(gServices.showEngineError, s.showEngineError, NoEngineError);
  TakeService(gServices.showDatabaseMessage, s.showDatabaseMessage, NoDatabaseMessage);
  TakeService(gServices.showAttentionAlert, s.showAttentionAlert, NoAlert);
  TakeService(gServices.showRecordInUseDialog, s.showRecordInUseDialog, NoDialog);
  TakeService(gServices.progressOpen, s.progressOpen, NoGaugeOpen);
  TakeService(gServices.progressSet, s.progressSet, NoGaugeSet);
  TakeService(gServices.progressClose, s.progressClose, NoGaugeClose);
  TakeService(gServices.logEvent, s.logEvent, NoEvent);
}

const EngineMessageServices& GetEngineMessageServices() { return gServices; }
