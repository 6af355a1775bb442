// ResourceListenerServices: the notice the pseudo-resource files give the window framework when they
// add, change or remove a resource, so that the listeners of that type hear of it in their own
// language process. Without the framework nobody listens and the notice is dropped.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct ResourceListenerServices {
  // change: kResourceWatchChanged, kResourceWatchAdded or kResourceWatchRemoved (ResourceWatchers.h).
  void (*notify)(TbTypeCode type, int16_t id, int16_t change);
};
template <>
const ResourceListenerServices ServiceHook<ResourceListenerServices>::kStandard;

inline void NotifyResourceListenerServices(TbTypeCode type, int16_t id, int16_t change) {
  Installed<ResourceListenerServices>().notify(type, id, change);
}
