#include "app/dataentry/DataEntryState.h"

DataEntryState& CurrentDataEntryState() {
  static DataEntryState state;
  return state;
}

void ResetDataEntryState() { CurrentDataEntryState() = DataEntryState{}; }
