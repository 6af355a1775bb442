// FileAccessChecks: the system is asked by opening the file for reading and writing, under the
// porting layer's rules for files already open, and closing it again; nothing is written, so a
// file that another program holds is never touched.
#include "language/core/FileAccessChecks.h"

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"

bool IsFileReadOnly(const TbFileSpec* spec) {
  int16_t refNum = 0;
  if (TbOpenDataFork(spec, kTbFsRdWrPerm, &refNum) != kTbNoErr) return true;
  TbCloseFile(refNum);
  return false;
}
