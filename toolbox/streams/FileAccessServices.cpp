/*
 * Probes writability by opening the data fork for reading and writing, then closing it; any open
 * error counts as read-only.
 */
#include "toolbox/streams/FileAccessServices.h"

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"

namespace {

bool NotOpenForWriting(const TbFileSpec* spec) {
  int16_t refNum = 0;
  if (TbOpenDataFork(spec, kTbFsRdWrPerm, &refNum) != kTbNoErr) return true;
  TbCloseFile(refNum);
  return false;
}

}  // namespace

template <>
const FileAccessServices ServiceHook<FileAccessServices>::kStandard = {.isFileReadOnly = NotOpenForWriting};
