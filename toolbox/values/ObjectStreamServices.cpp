/*
 * Fills the standard service table with functions that ignore their arguments and return
 * kNotSupported, so a caller gets an error code instead of meeting a null function pointer.
 */
#include "toolbox/values/ObjectStreamServices.h"

#include "toolbox/values/ValueCodes.h"

namespace {

int32_t NoLoadFromHandle(VObject&, TbHandle, int32_t) { return kNotSupported; }
int32_t NoSaveToHandle(const VObject&, TbHandle*, int32_t) { return kNotSupported; }
int32_t NoLoadFromPtr(VObject&, const void*, int32_t, int32_t) { return kNotSupported; }

}  // namespace

template <>
const ObjectStreamServices ServiceHook<ObjectStreamServices>::kStandard = {
    .loadFromHandle = NoLoadFromHandle,
    .saveToHandle = NoSaveToHandle,
    .loadFromPtr = NoLoadFromPtr,
};
