// RecordEntryLoop: what an entry does when its context ended: a cancel drops the record (the delete
// action deletes it from a modifiable entry), an accept saves it and, for the accept-and-move
// actions, goes on with the next, previous, first or last record of the selection. A refused save
// keeps the entry open on the record as typed.
#pragma once

#include "app/dataentry/RecordEntryContext.h"

// Acts on the ended context; true when the entry is over, false when it goes on (a refused save, a
// move to another record, a delete refused in an entry that only displays).
bool FinishEntryStep(RecordEntryContext& context);
