// ClientComponents: the components of the database a client opens, loaded after the method list by
// the call-back's component manager above this folder, which the application shell installs
// (without it a client loads none and every resource is its structure's own).
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct ClientComponentServices {
  // 0, or the error that stops the opening (its alert shown).
  int16_t (*loadComponents)();
  void (*closeComponents)();
};
template <>
const ClientComponentServices ServiceHook<ClientComponentServices>::kStandard;
