/*
 * Fills the standard service table with functions that do no work, so a caller can use each member
 * without testing it for null; a request's null handle is then explained by error -10002.
 */
#include "toolbox/streams/PseudoResRemoteServices.h"

namespace {

constexpr int16_t kNoConnection = -10002;

TbHandle NoRequest(int16_t, const void*, int32_t, int16_t, int16_t) { return nullptr; }
int16_t NoConnection() { return kNoConnection; }
int16_t NoBytes(void*, int32_t) { return kNoConnection; }
bool SameOrder() { return false; }
uint32_t NoExchange() { return 0; }
void NoOtherProcess() {}

}  // namespace

template <>
const PseudoResRemoteServices ServiceHook<PseudoResRemoteServices>::kStandard = {
    .sendRequest = NoRequest,
    .lastRequestError = NoConnection,
    .receiveFromServer = NoBytes,
    .serverOrderDiffers = SameOrder,
    .lastExchangeTick = NoExchange,
    .yield = NoOtherProcess,
};
