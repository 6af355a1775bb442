// VScrap: a container of data of four-character kinds: the clipboard (VClipScrap) or the data of
// a drag.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class VScrap : public VObject {
 public:
  virtual int32_t CountAvailableKinds() = 0;
  virtual bool HasKind(TbTypeCode kind) = 0;
  virtual TbHandle GetData(TbTypeCode kind) = 0;  // a new block of the memory manager, or null
  virtual int32_t GetDataSize(TbTypeCode kind) = 0;  // 0 or below when absent
  virtual bool PutData(TbTypeCode kind, const void* data, int32_t length) = 0;
};
