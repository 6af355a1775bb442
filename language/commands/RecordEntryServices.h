// RecordEntryServices: the commands that enter a new record or change the current one run the
// table's input form through this table, which data entry installs above the language. Without
// it there is no form to enter into, and the commands raise "not available"; the spell check of the
// area being entered finds none.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

#include "toolbox/values/ServiceHook.h"

struct RecordEntryServices {
  // Runs the table's input form on the record (kNewRecord for a new one) until the entry ends:
  // 1 accepted, 0 cancelled or refused, -1 when no entry form can run.
  int16_t (*enterRecord)(int16_t table, int32_t record, bool modifiable);
  // Checks the spelling of the area the running process's entry is typing in; false when it has none.
  bool (*spellCheckEntryArea)();
  // Whether the running process shows its entries to a browser rather than on a screen (a process
  // without an interface, even on the server, may then run them).
  bool (*entriesForBrowser)();
  // Shows the table's selection in its output form as a list (a single record in the input form
  // unless the list is forced), modifiable or only displayed, until it ends: 1 accepted, 0
  // cancelled, -1 when no form can show it. The value (0 to 2) and the flag are the command's.
  int16_t (*listSelection)(int16_t table, bool modify, bool forceList, bool inputScrollBars, int32_t value,
                           uint8_t flag) = nullptr;
  // Runs the subtable's form of that name on one subrecord of a subtable field of the table's
  // current record, which the form edits in place, until the entry ends: 1 accepted, 0 cancelled,
  // -1 when the subtable has no such form or its access group refuses the user (who is told).
  int16_t (*enterSubrecord)(int16_t table, TbHandle subtable, TbHandle subrecord, const std::string& formName) = nullptr;
};
template <>
const RecordEntryServices ServiceHook<RecordEntryServices>::kStandard;
