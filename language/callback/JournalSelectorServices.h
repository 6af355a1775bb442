// JournalSelectorServices: the server's journal as the call-back's selectors 137 (described), 142
// (an existing journal opened by name), 152 (a new one made), 106 (an operation logged) and 107/108
// (the hold of data changes) reach it, served by the server shell, which installs this. Standard:
// there is no journal, none can be opened and nothing logged (-1), and nothing is held.
#pragma once

#include <string>

#include "toolbox/values/ServiceHook.h"

struct JournalSelectorServices {
  // The open journal's full path; false when no journal is open.
  bool (*journalPath)(std::string* path);
  // The journal of that name in the database's folder opened (existing) or made (new) and used from
  // then on; 0, or the error (a name that leaves the folder or names a file of the database is refused).
  int16_t (*openJournalNamed)(const std::string& name, bool create);
  // One record operation (1 new, 2 deleted, 3 modified) of a table with its packed record: 0 (also
  // when no journal is open) or the journal's error.
  int16_t (*logOperation)(uint8_t kind, int16_t table, int32_t record, const void* data, int32_t length);
  // The other processes' data changes held back (on) or let go.
  void (*holdDataChanges)(bool on);
};
template <>
const JournalSelectorServices ServiceHook<JournalSelectorServices>::kStandard;
