// VHandleStreamVIT: the record stream of interface objects over the bytes of a memory handle,
// kept in a byte array. It reads anywhere but writes only at the end; ReadObjectFromHandle and
// WriteObjectToHandle keep a streamable object in a handle this way.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VStreamVIT.h"
#include "toolbox/values/VTypedArrays.h"
#include "toolbox/values/ValueCodes.h"

class VHandleStreamVIT : public VStreamVIT {
 public:
  VHandleStreamVIT() : fData(kHandleStreamGrowStep) {}

  // Past the end the bytes that remain are delivered and -39 answered.
  int32_t ReadBytes(void* buffer, int32_t count) override;
  // -1 anywhere but at the end, -108 when the bytes find no room.
  int32_t WriteBytes(const void* buffer, int32_t count) override;
  int64_t GetRemaining() override;

  int32_t AttachHandle(TbHandle handle);   // takes ownership; position 0
  int32_t DetachHandle(TbHandle* handle);  // hands the bytes out; starts over empty

 private:
  static constexpr int16_t kHandleStreamGrowStep = 100;

  VDataArray fData;
};

// The caller keeps its handle.
int32_t ReadObjectFromHandle(VStreamableObject& object, TbHandle handle);
// The caller owns the new handle.
int32_t WriteObjectToHandle(const VStreamableObject& object, TbHandle* handle);
