#include "server/engine/EngineMessageServices.h"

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

template <typename T>
void Take(T& slot, T given, T fallback) {
  slot = given ? given : fallback;
}

}  // namespace

void InstallEngineMessageServices(const EngineMessageServices& s) {
  Take(gServices.showEngineError, s.showEngineError, NoEngineError);
  Take(gServices.showDatabaseMessage, s.showDatabaseMessage, NoDatabaseMessage);
  Take(gServices.showAttentionAlert, s.showAttentionAlert, NoAlert);
  Take(gServices.showRecordInUseDialog, s.showRecordInUseDialog, NoDialog);
  Take(gServices.progressOpen, s.progressOpen, NoGaugeOpen);
  Take(gServices.progressSet, s.progressSet, NoGaugeSet);
  Take(gServices.progressClose, s.progressClose, NoGaugeClose);
  Take(gServices.logEvent, s.logEvent, NoEvent);
}

const EngineMessageServices& GetEngineMessageServices() { return gServices; }
