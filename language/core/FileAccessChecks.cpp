// FileAccessChecks: the test writes the first byte back as it was, so the file's contents never
// change; the test file is closed again at once.
#include "language/core/FileAccessChecks.h"

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"

bool IsFileReadOnly(const TbFileSpec* spec) {
  int16_t refNum = 0;
  if (TbOpenDataFork(spec, kTbFsRdWrPerm, &refNum) != kTbNoErr) return true;
  bool readOnly = false;
  uint8_t first = 0;
  int32_t count = 1;
  const TbOSErr read = TbFSRead(refNum, &count, &first);
  if (read == kTbNoErr && count == 1) {
    count = 1;
    readOnly = TbSetFPos(refNum, kTbFsFromStart, 0) != kTbNoErr || TbFSWrite(refNum, &count, &first) != kTbNoErr;
  } else if (read != kTbEofErr) {
    readOnly = true;
  }
  TbCloseFile(refNum);
  return readOnly;
}
