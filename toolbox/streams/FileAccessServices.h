// FileAccessServices: whether a file can be written, asked before a pseudo-resource file is
// opened, so that a file on a read-only medium or without write permission is opened for reading
// instead of failing. The language core installs its check at start-up.
#pragma once

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct FileAccessServices {
  bool (*isFileReadOnly)(const TbFileSpec* spec);
};

// Without the language core: read-only when the porting layer cannot open the file for writing.
template <>
const FileAccessServices ServiceHook<FileAccessServices>::kStandard;

inline bool FileCannotBeWritten(const TbFileSpec* spec) { return Installed<FileAccessServices>().isFileReadOnly(spec); }
