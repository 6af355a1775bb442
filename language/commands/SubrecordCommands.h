// SubrecordCommands: the subrecords of a subtable field of the current record: moving through the
// subselection, appending, sorting, applying a statement to each and querying them.
#pragma once

void RegisterSubrecordCommands();
