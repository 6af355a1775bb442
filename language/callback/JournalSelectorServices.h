// JournalSelectorServices: the server's journal as the call-back's selectors 137 (described), 142
// (an existing journal opened by name) and 152 (a new one made) reach it, served by the server shell,
// which installs this. Standard: there is no journal, and none can be opened (-1).
#pragma once

#include <string>

#include "toolbox/values/ServiceHook.h"

struct JournalSelectorServices {
  // The open journal's full path; false when no journal is open.
  bool (*journalPath)(std::string* path);
  // The journal of that name in the database's folder opened (existing) or made (new) and used from
  // then on; 0, or the error (a name that leaves the folder or names a file of the database is refused).
  int16_t (*openJournalNamed)(const std::string& name, bool create);
};
template <>
const JournalSelectorServices ServiceHook<JournalSelectorServices>::kStandard;
