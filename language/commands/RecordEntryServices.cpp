#include "language/commands/RecordEntryServices.h"

namespace {

int16_t NoEntryForms(int16_t, int32_t, bool) { return -1; }
bool NoEntryArea() { return false; }
bool NoBrowser() { return false; }

}  // namespace

// listSelection and enterSubrecord stay null here, so test them before calling.
template <>
const RecordEntryServices ServiceHook<RecordEntryServices>::kStandard{
    .enterRecord = NoEntryForms,
    .spellCheckEntryArea = NoEntryArea,
    .entriesForBrowser = NoBrowser,
};
