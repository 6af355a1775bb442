/*
 * Passes length and position requests for open files to the porting layer, with GetFileLength able
 * to measure by moving the mark instead.
 */
#include "toolbox/streams/FileLengths.h"

#include "platform/porting/TbFiles.h"

TbOSErr GetFileLength(int16_t refNum, int32_t* length) {
  if (!FileLengthBySeeking) return TbGetEOF(refNum, length);
  int32_t saved = 0;
  if (TbOSErr err = TbGetFPos(refNum, &saved)) return err;
  TbOSErr err = TbSetFPos(refNum, kTbFsFromLEOF, 0);
  if (err == 0) err = TbGetFPos(refNum, length);
  // The mark goes back even when measuring failed, and a measuring error is answered before one
  // from going back.
  TbOSErr back = TbSetFPos(refNum, kTbFsFromStart, saved);
  return err != 0 ? err : back;
}

TbOSErr SetFileLength(int16_t refNum, int32_t length) { return TbSetEOF(refNum, length); }

TbOSErr GetFilePosition(int16_t refNum, int32_t* position) { return TbGetFPos(refNum, position); }

TbOSErr SeekFile(int16_t refNum, int16_t mode, int32_t offset) { return TbSetFPos(refNum, mode, offset); }
