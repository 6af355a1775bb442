#include "app/dataentry/EntryShellServices.h"

namespace {

bool NoPreferences() { return false; }

}  // namespace

template <>
const EntryShellServices ServiceHook<EntryShellServices>::kStandard{NoPreferences};
