// WindowCommands: windows of the running process (153) and for a table's form (675), the process's
// input and output forms (54, 55) and a form run as a dialog (40). Printing a form's area (5) and
// its page set-up (299) are form printing's.
#pragma once

void RegisterWindowCommands();
