// RecordCommands: the current record and selection commands (new, store, reload, move through the
// selection, whole table, remove, release, narrow, truncate, jump, stack, copy as new, table access,
// and the entry and list forms).
#pragma once

void RegisterRecordCommands();
