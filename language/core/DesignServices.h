// DesignServices: what the structure cache's notifications need of the design environment above the
// language core (the method editor's and the structure editor's objects and their displays): an
// object of the structure looked up by its id, its resource refreshed, its display or its table's
// refreshed, the shared lists refreshed, the notifications for registered objects passed on, and the
// designated interface process. The design environment is to install them; a field left null keeps its
// default. Without it no object is known, nothing is displayed and no interface process is designated.
#pragma once

#include <string>

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct StructureNotification;

struct DesignServices {
  bool (*objectKnown)(int32_t object) = nullptr;
  void (*refreshObjectResource)(int32_t object, TbTypeCode type, int16_t id) = nullptr;
  void (*refreshObjectDisplay)(int32_t object) = nullptr;
  void (*refreshTableDisplay)(int32_t object) = nullptr;
  // Kind 4 sub-kind 1 and kind 5: the structure's shared resources refreshed (and displayed).
  void (*refreshSharedList)() = nullptr;
  void (*refreshSharedResource)() = nullptr;
  void (*refreshMethodListDisplay)() = nullptr;
  // Kinds 6 and 7: to the explorer's item model and the open design window.
  void (*passOnNotification)(const StructureNotification& notification) = nullptr;
  // The process that shows the design displays; 0 when none is designated.
  int16_t (*interfaceProcess)() = nullptr;
  // The design process, which the compiler tells of its results; 0 while none runs.
  int16_t (*designProcess)() = nullptr;
  // A project method the language made (a compiler method) listed: the explorer and its groups follow.
  void (*projectMethodAdded)(int16_t methodNumber) = nullptr;
  // A project method renamed; false, the name given back as it was, when the name is refused.
  bool (*renameProjectMethod)(int16_t methodNumber, std::string* name) = nullptr;
};
template <>
const DesignServices ServiceHook<DesignServices>::kStandard;
