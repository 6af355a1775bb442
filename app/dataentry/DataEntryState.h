// DataEntryState: what data entry keeps while the program runs: each table's criteria remembered by
// the user environment's query editor, the folders the document selection remembers by number, and
// the processes in a transaction that a linked record's creation started.
// Nothing of it is stored.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "app/dataentry/QueryEditor.h"

struct DataEntryState {
  std::map<int16_t, RememberedCriteria> rememberedQueries;  // by table
  std::map<int32_t, std::string> documentFolders;         // by the selection's key
  std::set<int16_t> automaticTransactions;  // processes whose open transaction data entry started
};

DataEntryState& CurrentDataEntryState();
// Every record back to its first value.
void ResetDataEntryState();
