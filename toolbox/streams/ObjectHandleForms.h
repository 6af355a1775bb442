// ObjectHandleForms: what VObject::LoadFromHandle, VObject::SaveToHandle and VObject::LoadFromPtr
// do (toolbox/values/ObjectStreamServices.h): the object read or written through a handle stream
// or a memory-block stream, opened and closed around it; the read or write error, else the close's.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VObject;

int32_t LoadObjectFromHandle(VObject& object, TbHandle handle, int32_t tag);
int32_t SaveObjectToHandle(const VObject& object, TbHandle* variable, int32_t tag);
int32_t LoadObjectFromPtr(VObject& object, const void* data, int32_t size, int32_t tag);
