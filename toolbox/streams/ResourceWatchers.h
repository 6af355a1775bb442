// ResourceWatchers: the list of resource watchers that the pseudo-resource files tell of every
// change, kept here for them and filled by the window framework. Whoever shows a design resource
// registers for its type and is told when a pseudo-resource of that type is changed, added or
// removed, the last registered first. The same notice goes to the window framework's resource
// listeners (ResourceListenerServices).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

enum : int16_t {
  kResourceWatchChanged = 1,
  kResourceWatchAdded = 2,
  kResourceWatchRemoved = 3,
};

// Called with the kind, the watcher's value, the routine's own data, the type and the id.
using ResourceWatchProc = void (*)(int16_t kind, int16_t value, void* data, TbTypeCode type, int16_t id);

bool AddResourceWatcher(TbTypeCode type, ResourceWatchProc routine, void* data, int16_t value);
void RemoveResourceWatcher(TbTypeCode type, ResourceWatchProc routine, void* data);

void NotifyResourceWatchers(TbTypeCode type, int16_t id, int16_t kind);
