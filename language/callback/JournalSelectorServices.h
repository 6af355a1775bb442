// JournalSelectorServices: the server's journal as the call-back's selector 137 describes it to the
// toolbox and plug-ins, served by the server shell, which installs this. Standard: there is no
// journal.
#pragma once

#include <string>

#include "toolbox/values/ServiceHook.h"

struct JournalSelectorServices {
  // The open journal's full path; false when no journal is open.
  bool (*journalPath)(std::string* path);
};
template <>
const JournalSelectorServices ServiceHook<JournalSelectorServices>::kStandard;
