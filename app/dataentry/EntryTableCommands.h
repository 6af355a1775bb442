// EntryTableCommands: a command from the menus that walks a table's selection (printing, labels,
// importing, exporting, a quick report, a query or a formula) runs in the process that chose it. When
// that process is entering a record of the same table, the command loads the selection's records over
// the one on the form: the entry's changes are saved first when the user agrees to, and the entry is
// put back on its record, at its place in the selection, once the command is over.
#pragma once

#include <cstdint>
#include <string>

class RecordEntryContext;

// The entry's typed text taken, then, when its record changed, the question "Save the changes to this
// record before <doing>?" asked and the record saved. False when the text is refused, the user keeps
// the changes unsaved, or the save is refused (the entry goes on as typed). A saved entry is ended,
// for its caller to go on from, unless `goOn` resumes it on its record.
bool SaveEntryIfAgreed(RecordEntryContext& entry, const std::string& doing, bool goOn);
// False when the command must not run: the typed text is refused, the user keeps the changes unsaved,
// or the save is refused. True at once when the process enters no record of the table. The question
// is asked as "Save the changes to this record before <doing>?".
bool EntryAllowsTableCommand(int16_t table, const std::string& doing);
// The entry on the table shown on its record again (as stored now); when a query left that record out
// of the selection, on the selection's first record.
void EntryResumesAfterTableCommand(int16_t table);
// After any command of the menus ran in the entry's process: when it left the entry's form in front
// and another record of the entry's table current (a list it showed, a query, a method's load), or
// none, the entry goes back to its own record as above. A command that left the entry's record current leaves it as it is, typed
// changes and all.
void EntryFollowsMenuCommand();
