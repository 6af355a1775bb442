// FileAccessChecks: whether a file can be written, asked before it is opened, so that a file on a
// read-only medium or without write permission is opened for reading instead of failing.
#pragma once

#include "platform/porting/TbTypes.h"

// True when the file cannot be opened for reading and writing (missing, without write permission,
// on a read-only volume, or held for writing through another path). A file of 0 bytes counts as
// writable.
bool IsFileReadOnly(const TbFileSpec* spec);
