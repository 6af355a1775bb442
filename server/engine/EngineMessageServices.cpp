/*
 * Supplies a default that does nothing for each message service, so engine code can call through
 * the hook without testing for null.
 */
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

}  // namespace

// A service added to the struct needs its entry here: a member left out would be a null pointer.
template <>
const EngineMessageServices ServiceHook<EngineMessageServices>::kStandard = {
    .showEngineError = NoEngineError,
    .showDatabaseMessage = NoDatabaseMessage,
    .showAttentionAlert = NoAlert,
    .showRecordInUseDialog = NoDialog,
    .progressOpen = NoGaugeOpen,
    .progressSet = NoGaugeSet,
    .progressClose = NoGaugeClose,
    .logEvent = NoEvent,
};
