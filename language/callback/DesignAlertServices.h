// DesignAlertServices: the alert that a design object is held by another user belongs to the
// structure editor, which installs it; the call-back shows it for plug-ins (selector 415). Without
// the editor (the server) nothing shows.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct DesignAlertServices {
  // The object's name, its resource type and number: the alert of who holds it, modal.
  void (*alertObjectAlreadyEdited)(const unsigned char* objectName, uint32_t type, int16_t id);
};
template <>
const DesignAlertServices ServiceHook<DesignAlertServices>::kStandard;
