// ResourceWatchers: a plain vector, made with the first watcher. A watcher may unregister, or
// register another, while it is being told: the walk runs over a copy of the list. The listeners of
// the window framework, which hear of the change later in their own processes, are told first.
#include "toolbox/streams/ResourceWatchers.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "toolbox/streams/ResourceListenerServices.h"
#include "toolbox/streams/StreamsState.h"

namespace {

using Watcher = ResourceWatcher;

std::unique_ptr<std::vector<Watcher>>& Watchers() { return CurrentStreamsState().watchers; }

}  // namespace

bool AddResourceWatcher(TbTypeCode type, ResourceWatchProc routine, void* data, int16_t value) {
  if (!routine) return false;
  auto& list = Watchers();
  if (!list) list = std::make_unique<std::vector<Watcher>>();
  list->push_back(Watcher{type, routine, data, value});
  return true;
}

void RemoveResourceWatcher(TbTypeCode type, ResourceWatchProc routine, void* data) {
  auto& list = Watchers();
  if (!list) return;
  std::erase_if(*list, [&](const Watcher& w) { return w.type == type && w.routine == routine && w.data == data; });
}

void NotifyResourceWatchers(TbTypeCode type, int16_t id, int16_t kind) {
  NotifyResourceListenerServices(type, id, kind);
  const auto& list = Watchers();
  if (!list) return;
  const std::vector<Watcher> copy = *list;
  for (auto w = copy.rbegin(); w != copy.rend(); ++w) {
    if (w->type == type) w->routine(kind, w->value, w->data, type, id);
  }
}
