// ResourceListeners: the registry exists from the first registration on. The messages of a process
// are kept under its number together with the process's serial, so that a number given to a new
// process never receives what was meant for the one that had it before.
#include "toolbox/dialogs/ResourceListeners.h"

#include <map>
#include <memory>
#include <vector>

#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/system/ProcessTable.h"

namespace {

constexpr size_t kGrowStep = 4;  // entries added at a time to either list

// The registry of listeners, and the messages pending for one process.
using VResListenerArray = std::vector<ResourceListenerEntry>;
using IPResMessageArray = std::vector<ResourceMessage>;

std::unique_ptr<VResListenerArray>& Registry() { return CurrentDialogsState().listeners; }
std::map<int16_t, ProcessResourceMessages>& Messages() { return LiveDialogTables().listenerMessages; }

template <typename T>
void AppendInSteps(std::vector<T>& list, const T& value) {
  if (list.size() == list.capacity()) list.reserve(list.size() + kGrowStep);
  list.push_back(value);
}

bool ProcessIsEnding(int16_t process) {
  const ProcessEntry* e = ProcessTableEntry(process);
  return !e || e->endMark || (!e->alive && !e->fiber);
}

int32_t SerialOf(int16_t process) {
  const ProcessEntry* e = ProcessTableEntry(process);
  return e ? e->serial : 0;
}

}  // namespace

int32_t RegisterResourceListener(TbTypeCode type, ResourceListenerProc listener) {
  if (!Registry()) Registry() = std::make_unique<VResListenerArray>();
  VResListenerArray& entries = *Registry();
  for (size_t n = 0; n < entries.size(); ++n) {
    if (entries[n].type == type && entries[n].listener == listener) {
      entries[n].process = CurrentProcessNumber();
      return int32_t(n);
    }
  }
  AppendInSteps(entries, ResourceListenerEntry{type, listener, CurrentProcessNumber()});
  return int32_t(entries.size() - 1);
}

void UnregisterResourceListener(TbTypeCode type, ResourceListenerProc listener) {
  if (!Registry()) return;
  VResListenerArray& entries = *Registry();
  for (size_t n = entries.size(); n-- > 0;) {
    if (entries[n].type == type && entries[n].listener == listener) {
      entries.erase(entries.begin() + std::ptrdiff_t(n));
      return;
    }
  }
}

void NotifyResourceListeners(TbTypeCode type, int16_t id, int16_t change) {
  if (!Registry()) return;
  // Posting never changes the registry, but a copy keeps the walk sound whatever a later post does.
  const VResListenerArray entries = *Registry();
  for (auto e = entries.rbegin(); e != entries.rend(); ++e)
    if (e->type == type) PostResourceMessage(e->process, e->listener, type, id, change);
}

void PostResourceMessage(int16_t process, ResourceListenerProc listener, TbTypeCode type, int16_t id,
                         int16_t change) {
  if (process < 1 || process > ProcessCount() || ProcessIsEnding(process) || !listener) return;
  ProcessResourceMessages& box = Messages()[process];
  const int32_t serial = SerialOf(process);
  if (box.serial != serial) {
    box.messages.clear();
    box.serial = serial;
  }
  AppendInSteps(box.messages, ResourceMessage{listener, type, id, change});
}

void DeliverResourceMessages() {
  const int16_t process = CurrentProcessNumber();
  // The box is looked up afresh after every call: a listener may post, register or end things.
  for (;;) {
    auto found = Messages().find(process);
    if (found == Messages().end()) return;
    if (found->second.serial != SerialOf(process) || found->second.messages.empty()) {
      Messages().erase(found);
      return;
    }
    const ResourceMessage m = found->second.messages.front();
    found->second.messages.erase(found->second.messages.begin());
    m.listener(m.type, m.id, m.change);
  }
}

void DisposeProcessResourceMessages() { DisposeResourceMessagesOfProcess(CurrentProcessNumber()); }

void DisposeResourceMessagesOfProcess(int16_t process) {
  Messages().erase(process);
  if (!Registry()) return;
  VResListenerArray& entries = *Registry();
  for (size_t n = entries.size(); n-- > 0;)
    if (entries[n].process == process) entries.erase(entries.begin() + std::ptrdiff_t(n));
}

int32_t CountResourceListeners() { return Registry() ? int32_t(Registry()->size()) : 0; }

int32_t CountResourceMessages(int16_t process) {
  auto found = Messages().find(process);
  return found == Messages().end() || found->second.serial != SerialOf(process)
             ? 0
             : int32_t(found->second.messages.size());
}
