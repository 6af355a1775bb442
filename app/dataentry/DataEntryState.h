// DataEntryState: what data entry keeps while the program runs: each table's criteria remembered by
// the user environment's query editor, the folders the document selection remembers by number, the
// processes in a transaction that a linked record's creation started, the entries, their windows
// and the prefetchers running now, and the entry's shortcut keys. Nothing of it is stored. Its reset
// is registered with the program's state resets.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/dataentry/EntryShortcutKeys.h"
#include "app/dataentry/QueryEditor.h"
#include "platform/porting/TbWindows.h"

class RecordEntryContext;
class VDBPrefetcher;

struct DataEntryState {
  std::map<int16_t, RememberedCriteria> rememberedQueries;  // by table
  std::map<int32_t, std::string> documentFolders;         // by the selection's key
  std::set<int16_t> automaticTransactions;  // processes whose open transaction data entry started
  // Entries in the order they were made: a nested entry comes after the one it was opened from.
  std::vector<RecordEntryContext*> runningEntries;
  std::vector<TbWindowPtr> entryWindows;                   // windows an entry is shown in now
  std::map<int16_t, VDBPrefetcher*> prefetchers;           // by process
  // The keys that accept, cancel and add a subrecord, and the structure they were read from.
  ShortcutKeys shortcutKeys;
  bool shortcutKeysRead = false;
  int16_t shortcutKeysFile = 0;
  // Counts the selections subforms make of their rows: a subform that finds it where its own left it
  // knows no other subform selected since.
  uint64_t subformSelections = 0;
};

DataEntryState& CurrentDataEntryState();
// Every record back to its first value.
void ResetDataEntryState();
