// TbVolumes: what the layer knows of a volume, as its file-system call answers. The system has
// one volume, the root of the file system: its descriptor holds the root path (kind 1). Windows
// drive and network volumes (kind 2, by name) have no counterpart here but keep their kind.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

enum : int16_t {
  kTbVolumeNone = 0,      // no descriptor
  kTbVolumeRootPath = 1,  // the descriptor holds the volume's root path
  kTbVolumeByName = 2,    // a drive or network volume known by its name
};

struct TbVolumeDescriptor {
  int16_t kind;
  char text[1024];  // the root path (kind 1) or the name (kind 2), zero-terminated
};

// index -1: by reference number. Answers kTbNoErr, or an error with kind kTbVolumeNone.
TbOSErr TbFileParamCall(int16_t vRefNum, int16_t index, TbVolumeDescriptor* descriptor);

// The index-th volume (from 1): its name (length-prefixed, may be null) and reference number.
// The one volume is the root, named "/"; any other index answers kTbNsvErr.
TbOSErr TbGetIndexedVolumeInfo(int16_t index, unsigned char* name, int16_t* vRefNum);
