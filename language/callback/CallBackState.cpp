// CallBackState: the one record of the call-back's own program values.
#include "language/callback/CallBackState.h"

CallBackState& TheCallBackState() {
  static CallBackState state;
  return state;
}

void ResetCallBackState() { TheCallBackState() = CallBackState{}; }
