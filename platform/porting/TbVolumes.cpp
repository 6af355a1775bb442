/*
 * Answers volume queries for a system whose one volume is the root, without asking the file system
 * anything.
 */
#include "platform/porting/TbVolumes.h"

#include <cstring>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"

TbOSErr TbFileParamCall(int16_t vRefNum, int16_t index, TbVolumeDescriptor* descriptor) {
  if (!descriptor) return kTbParamErr;
  // The descriptor is emptied before the checks, so an unknown volume leaves no old path behind.
  descriptor->kind = kTbVolumeNone;
  descriptor->text[0] = 0;
  if (index != -1 || (vRefNum != kTbVolumeRefNum && vRefNum != 0)) return kTbNsvErr;
  descriptor->kind = kTbVolumeRootPath;
  descriptor->text[0] = kTbPathSeparator;
  descriptor->text[1] = 0;
  return kTbNoErr;
}

TbOSErr TbGetIndexedVolumeInfo(int16_t index, unsigned char* name, int16_t* vRefNum) {
  if (index != 1) return kTbNsvErr;
  if (name) {
    name[0] = 1;
    name[1] = uint8_t(kTbPathSeparator);
  }
  if (vRefNum) *vRefNum = kTbVolumeRefNum;
  return kTbNoErr;
}
