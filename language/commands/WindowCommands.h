// WindowCommands: windows of the running process (153) and for a table's form (675), the process's
// input and output forms (54, 55), a form run as a dialog (40), and the form printing commands
// (5, 299), which report that no print driver can be opened.
#pragma once

void RegisterWindowCommands();
