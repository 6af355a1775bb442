// FileAccessChecks: whether a file can be written, asked before it is opened, so that a file on a
// read-only medium or without write permission is opened for reading instead of failing.
#pragma once

#include "platform/porting/TbTypes.h"

// True when the file cannot be opened for reading and writing, or when its first byte cannot be
// read and written back in place. A file of 0 bytes counts as writable.
bool IsFileReadOnly(const TbFileSpec* spec);
