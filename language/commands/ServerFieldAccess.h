// ServerFieldAccess: field references of methods resolved on the server: against the structure's
// descriptors and the running process's current records in the data engine, a field of a subtable
// in the current subrecord of its subtable field; values read and written in the raw forms of the
// record form. Installed as the language core's record access when the server starts.
#pragma once

void InstallServerFieldAccess();
