/*
 * Hands out integer tokens for area call-backs and resolves each one only for the dialog context
 * it was registered for. Registration, lookup and removal share one table inside LiveDialogTables.
 * The default call-back finds its dialog through the token's binding, has it make the panel,
 * passes events on to that panel and deletes it on close.
 */
#include "toolbox/dialogs/AreaCallbacks.h"

#include <cstdint>
#include <map>
#include <string>

#include "platform/porting/TbEvents.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/views/VPlugIn.h"

namespace {

constexpr int16_t kAreaViewWanted = 602;  // as the init event: the area's view is made now

AreaCallbackTable& Table() { return LiveDialogTables().areaCallbacks; }

}  // namespace

int32_t RegisterAreaCallback(AreaCallback callback, DialogContext* context) {
  AreaCallbackTable& table = Table();
  // Positive and never 0; a wrap skips the tokens still held.
  do {
    table.last = table.last == INT32_MAX ? 1 : table.last + 1;
  } while (table.bindings.count(table.last));
  table.bindings[table.last] = AreaBinding{callback ? callback : DefaultAreaCallback, context, nullptr};
  return table.last;
}

AreaBinding* FindAreaCallback(int32_t token, const DialogContext* context) {
  auto& bindings = Table().bindings;
  auto found = bindings.find(token);
  return found != bindings.end() && context && found->second.context == context ? &found->second : nullptr;
}

void ForgetAreaCallbacks(const DialogContext* context) {
  std::erase_if(Table().bindings, [&](const auto& entry) { return entry.second.context == context; });
}

void DefaultAreaCallback(VPlugIn** panelSlot, AreaCallData* data, int32_t token, TbEventRecord* event) {
  if (!panelSlot || !data || !event) return;
  auto& bindings = Table().bindings;
  auto found = bindings.find(token);
  const AreaBinding* binding = found != bindings.end() ? &found->second : nullptr;
  VDialQ9* dialog = binding ? VDialQ9::GetBoundObject(binding->context) : nullptr;
  // An already filled slot is left alone, so an init event followed by 602 makes one view, not
  // two.
  if ((event->what == kAreaInitEvent || event->what == kAreaViewWanted) && dialog && !*panelSlot) {
    // The area's name is length-prefixed: byte 0 is the count and the characters follow.
    const std::string name = data->name ? std::string(reinterpret_cast<const char*>(data->name + 1), data->name[0])
                                        : std::string();
    *panelSlot = dialog->CreateAreaView(name, data);
    dialog->AddPlugIn(*panelSlot);
  }
  VPlugIn* panel = *panelSlot;
  if (!panel) return;
  panel->HandleAreaEvent(*data);
  // On close the slot is emptied and the dialog drops the panel before the delete, so neither
  // keeps a pointer to freed memory.
  if (event->what != kAreaCloseEvent) return;
  *panelSlot = nullptr;
  if (dialog) dialog->RemovePlugIn(panel);
  delete panel;
}

uint32_t KeyAnswerOfKeylessArea(const TbEventRecord& event) {
  // The low byte of the message is the character code: 9 is Tab, 13 is Return.
  const uint8_t key = uint8_t(event.message & 0xFF);
  if (key != 9 && key != 13) return kAreaAnswerNotHandled;
  return (event.modifiers & kTbShiftKey) ? kAreaAnswerTabPrevious : kAreaAnswerTabNext;
}
