// EventRecording: a form context whose entry keeps the events its objects raise, in their order, as
// the event codes (or what describe makes of them; an empty text is left out). The load and focus
// events of opening a form are left out.
#pragma once

#include <functional>
#include <string>

#include "forms/runtime/FormEntry.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/VFormContext.h"

class EventTextEntry : public FormEntryCells {
 public:
  int32_t SendFormEvent(VFormObject* object, int16_t event, int16_t) override {
    if (!object || event == kEventGettingFocus || event == kEventLosingFocus || event == kEventLoad) return 0;
    const std::string text = describe ? describe(object, event) : std::to_string(event);
    if (!text.empty()) events += (events.empty() ? "" : " ") + text;
    return 0;
  }
  bool InEntry() const override { return true; }
  void RequestEnd(int16_t) override {}
  // The events since the last call.
  std::string Take() {
    std::string out;
    out.swap(events);
    return out;
  }

  std::function<std::string(VFormObject*, int16_t)> describe;
  std::string events;
};

class RecordingContext : public VFormContext {
 public:
  FormEntry* GetEntryContext() override { return &entry; }
  EventTextEntry entry;
};
