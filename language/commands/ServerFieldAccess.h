// ServerFieldAccess: field references of methods resolved against the structure's descriptors and
// the running process's current records (the data engine's on the server, the client's record
// buffers on a client), a field of a subtable in the current subrecord of its subtable field;
// values read and written in the raw forms of the record form. InstallCommandsHooks installs them as
// the language core's record access when either program starts.
#pragma once

#include "language/core/RecordAccessServices.h"

RecordAccessServices ServerFieldAccessServices();
