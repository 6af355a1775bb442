// SetCommands: sets and named selections: made from the selection, a record, an array or a
// document, combined, tested, counted, copied, used, and turned back into arrays and documents.
#pragma once

void RegisterSetCommands();
